// SPDX-License-Identifier: GPL-3.0-or-later
// A real run of the schedule clock: the real timer on the real event loop,
// against a "timer.ini" that has an entry for every second of the run, ticked
// as the window ticks it. For every due entry it records how late after the
// boundary of its second it was handed to the player, and counts the due
// seconds that never played or played twice.
//
//   schedule_realrun [minutes=5] [--whole-day]
// --whole-day writes an entry for every second of the day (86,400 sections)
// instead of only the seconds of the run.

#include "inifile.h"
#include "qtclocktimer.h"
#include "scheduleclock.h"
#include "systemtimesource.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace announcer;

namespace {

QString timeText(const QTime& t) {
    return t.toString(u"HH:mm:ss"_qs);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool wholeDay = args.contains(u"--whole-day"_qs);
    double minutes = 5;
    for (const QString& a : args.mid(1))
        if (!a.startsWith(u"--"_qs))
            minutes = a.toDouble();
    const int runSeconds = int(minutes * 60);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"timer.ini"_qs);
    const QDateTime start = QDateTime::currentDateTime();
    {
        QString text;
        const int count = wholeDay ? 86400 : runSeconds + 10;
        const QTime first = wholeDay ? QTime(0, 0) : start.time();
        for (int i = 0; i < count; ++i) {
            const QString t = timeText(first.addSecs(i));
            text += u'[' + t + u"]\r\n131015:14303045=/voice/"_qs + t + u".wav\r\n"_qs;
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(text.toUtf8());
    }
    const TIniFile ini(path);

    struct Play {
        QString path;
        double lateMs;
    };
    QList<Play> plays;
    auto now = std::make_shared<SystemTimeSource>();
    ScheduleClock clock(now, std::make_unique<QtClockTimer>());
    qint64 ticks = 0;
    clock.setOnTimer([&] {
        ++ticks;
        clock.tick(ini, nullptr, u':',
                   [&](const ScheduleEntry& e, const QDateTime& due, bool, const ScheduleRule&) {
                       timespec real{};
                       clock_gettime(CLOCK_REALTIME, &real);
                       const double at = double(real.tv_sec) * 1e3 + double(real.tv_nsec) / 1e6;
                       plays.append({e.Path, at - double(due.toMSecsSinceEpoch())});
                   },
                   {});
    });
    clock.SetEnabled(true);
    const QDateTime enabledAt = QDateTime::currentDateTime();
    std::printf("running %d s from %s, %s\n", runSeconds,
                qPrintable(enabledAt.toString(u"HH:mm:ss.zzz"_qs)),
                wholeDay ? "86400 sections" : "one section per second of the run");
    std::fflush(stdout);
    QTimer::singleShot(runSeconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    clock.SetEnabled(false);
    const QDateTime stoppedAt = QDateTime::currentDateTime();

    // Due: every second after the one in progress at start, up to the last
    // whole second before the stop.
    QHash<QString, int> seen;
    for (const Play& p : plays)
        ++seen[p.path];
    int missed = 0, due = 0, repeated = 0;
    const QTime from = enabledAt.time().addSecs(1);
    const qint64 span = enabledAt.secsTo(stoppedAt) - 1;
    for (qint64 i = 0; i < span; ++i) {
        const QString p = u"/voice/"_qs + timeText(from.addSecs(int(i))) + u".wav"_qs;
        ++due;
        if (!seen.contains(p))
            ++missed;
    }
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        repeated += it.value() > 1;

    QList<double> late;
    for (const Play& p : plays)
        late << p.lateMs;
    std::sort(late.begin(), late.end());
    auto pct = [&](double q) {
        return late.isEmpty()
                   ? -1.0
                   : late[std::min<qsizetype>(late.size() - 1, qsizetype(q * late.size()))];
    };
    std::printf(
        "ticks %lld, due seconds checked %d, played %lld, missed %d, played more than once %d\n",
        ticks, due, qint64(plays.size()), missed, repeated);
    std::printf("lateness after the second's boundary (ms): min %.3f, median %.3f, p95 %.3f, "
                "p99 %.3f, worst %.3f\n",
                late.isEmpty() ? -1 : late.first(), pct(0.5), pct(0.95), pct(0.99),
                late.isEmpty() ? -1 : late.last());
    return missed == 0 ? 0 : 2;
}
