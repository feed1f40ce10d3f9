// SPDX-License-Identifier: GPL-3.0-or-later
// A day in fast-forward: the real window's schedule clock over the 86,400
// seconds of a day and one more, on a real "timer.ini" looked at on disk at
// every tick, with a player that only records and a clock that jumps to each armed
// timer event. The timer fires a little early or late now and then, and
// stalls for seconds at times, as a loaded computer's does.
//
// Every entry whose file exists plays once, at its second or, after a stall,
// within the clock's catch-up of it; entries without a file and sections that
// are no time text never reach the player. The memory and the
// open files of the process are reported at the start and the end of the day.
//
// ANNOUNCER_DAY_SPACING sets the seconds between entries: 120 by default; 1
// puts an entry on every second of the day.

#include "mainwindowfixture.h"
#include "scheduleclock.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QTreeView>

#include <map>

using namespace announcer;

namespace {

constexpr int SecondsPerDay = 24 * 60 * 60;

QString TimeText(int second) {
    return QTime::fromMSecsSinceStartOfDay(second * 1000).toString(u"HH:mm:ss"_qs);
}

//! The process's resident memory in kB (VmRSS) and its open file descriptors.
struct Usage {
    qint64 residentKb{-1};
    qsizetype openFiles{-1};

    static Usage Now() {
        Usage usage;
        QFile status(u"/proc/self/status"_qs);
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : status.readAll().split('\n')) {
                if (line.startsWith("VmRSS:"))
                    usage.residentKb = line.mid(6).trimmed().split(' ').value(0).toLongLong();
            }
        }
        usage.openFiles = QDir(u"/proc/self/fd"_qs)
                              .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                              .size();
        return usage;
    }
};

} // namespace

class TestSimulatedDay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyEntryPlaysOnceInADay() {
        const int spacing = qEnvironmentVariableIsSet("ANNOUNCER_DAY_SPACING")
                                ? std::max(1, qEnvironmentVariableIntValue("ANNOUNCER_DAY_SPACING"))
                                : 120;
        // Late on the eve of the day: the clock starts in the eve's last second.
        const QDate day(2025, 6, 15);
        MainWindowFixture f;
        f.show = false;
        f.time = std::make_shared<FakeTimeSource>(
            QDateTime(day.addDays(-1), QTime(23, 59, 59, 400), Qt::UTC));

        // One entry every `spacing` seconds from 00:00:00 on, and at the day's
        // last second; a second entry in every tenth section. Every tenth
        // entry names a file that is not there. Hand-written sections that
        // are no time text come first.
        QDir().mkpath(f.exePath + u"片段"_qs);
        QByteArray text = "[8:30:00]\nhand=" + QFile::encodeName(f.exePath) +
                          "片段/hand.wav\n[08:30]\nshort=" + QFile::encodeName(f.exePath) +
                          "片段/hand.wav\n";
        WriteFile(f.exePath + u"片段/hand.wav"_qs, "RIFF");
        // The entries whose file exists: path -> second of the day.
        std::map<QString, int> secondOf;
        int entries = 0;
        QList<int> seconds;
        for (int s = 0; s < SecondsPerDay; s += spacing)
            seconds << s;
        if (seconds.last() != SecondsPerDay - 1)
            seconds << SecondsPerDay - 1;
        for (const int s : std::as_const(seconds)) {
            text += '[' + TimeText(s).toUtf8() + "]\n";
            const int keys = seconds.indexOf(s) % 10 == 3 ? 2 : 1;
            for (int k = 0; k < keys; ++k) {
                const QString path = f.exePath + u"片段/欢迎光临-%1-%2.wav"_qs.arg(s).arg(k);
                if (++entries % 10 != 0) {
                    WriteFile(path, "RIFF");
                    secondOf[path] = s;
                }
                text += "250615:" + QByteArray::number(s * 10 + k) + '=' + path.toUtf8() + '\n';
            }
        }
        WriteFile(f.exePath + u"timer.ini"_qs, text);

        auto window = f.Make();
        QCOMPARE(window->lv2->model()->rowCount(), entries + 2);
        const Usage start = Usage::Now();

        // Each armed event fires 0 to 40 ms after its time, 1 in 50 up to
        // 9 ms early, 1 in 400 stalls 1 to 4.5 s (within the clock's catch-up).
        QRandomGenerator random(20250615);
        const QDateTime end(day.addDays(1), QTime(0, 0, 1, 500), Qt::UTC);
        int ticks = 0;
        QStringList wrong;
        qint64 latest = 0; // ms after its second that an entry played, at most
        // Plays by entry and date: an entry plays every day, so the last
        // seconds' catch-up may play the first entries of the next day too.
        std::map<std::pair<QString, QDate>, int> plays;
        while (f.time->current < end) {
            QVERIFY(f.timer->active);
            int delay = f.timer->interval;
            const quint32 dice = random.bounded(400);
            if (dice == 0)
                delay += 1000 + int(random.bounded(3500));
            else if (dice < 8)
                delay -= 1 + int(random.bounded(9));
            else
                delay += int(random.bounded(41));
            f.time->current = f.time->current.addMSecs(std::max(1, delay));
            f.timer->Fire();
            ++ticks;
            for (const QString& call : std::as_const(f.engine->calls)) {
                if (!call.startsWith(u"Open "_qs))
                    continue;
                const auto entry = secondOf.find(call.mid(5));
                if (entry == secondOf.end()) {
                    wrong << call + u" at "_qs + f.time->current.toString(Qt::ISODateWithMs);
                    continue;
                }
                // The entry's second on the day it played: the last one begun.
                QDateTime due(f.time->current.date(),
                              QTime::fromMSecsSinceStartOfDay(entry->second * 1000), Qt::UTC);
                if (due > f.time->current)
                    due = due.addDays(-1);
                ++plays[{entry->first, due.date()}];
                const qint64 late = due.msecsTo(f.time->current);
                latest = std::max(latest, late);
                if (late < 0 || late > ScheduleClock::CatchUpLimit * 1000)
                    wrong << call + u" at "_qs + f.time->current.toString(Qt::ISODateWithMs);
            }
            f.engine->calls.clear();
        }
        const Usage finish = Usage::Now();
        window.reset();

        qInfo("%d ticks over %d entries (%zu with a file), played up to %lld ms after their "
              "second; resident memory %lld kB at the start, %lld kB at the end; "
              "open files %lld, then %lld",
              ticks, entries, secondOf.size(), latest, start.residentKb, finish.residentKb,
              qlonglong(start.openFiles), qlonglong(finish.openFiles));
        QVERIFY(f.errors.isEmpty());
        for (const auto& [path, second] : secondOf) {
            if (plays[{path, day}] != 1)
                wrong << u"%1 played %2 times"_qs.arg(path).arg(plays[{path, day}]);
        }
        for (const auto& [played, count] : plays) {
            if (count != 1)
                wrong << u"%1 played %2 times on %3"_qs.arg(played.first)
                             .arg(count)
                             .arg(played.second.toString(Qt::ISODate));
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 10).join(u'\n')));
        QCOMPARE(finish.openFiles, start.openFiles);
    }
};

QTEST_MAIN(TestSimulatedDay)
#include "test_simulated_day.moc"
