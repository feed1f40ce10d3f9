// A real run of the schedule clock: the real timer on the real event loop,
// against a "timer.ini" that has an entry for every second of the run. For
// every due entry it records how late after the boundary of its second it
// reached PlayFile, and counts the due seconds that never played.
//
//   schedule_realrun [minutes=5] [--whole-day]
// --whole-day writes an entry for every second of the day (86,400 sections)
// instead of only the seconds of the run.

#include "inifile.h"
#include "tqtclocktimer.h"
#include "tscheduleclock.h"
#include "tsystemtimesource.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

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
        qint64 lateMs;
    };
    QList<Play> plays;
    auto now = std::make_shared<TSystemTimeSource>();
    TScheduleClock clock(now, std::make_unique<TQtClockTimer>());
    qint64 ticks = 0;
    clock.SetOnTimer([&] {
        ++ticks;
        clock.Tick(ini, u':', [&](const QString& p) {
            const QDateTime at = QDateTime::currentDateTime();
            const QTime second = QTime::fromString(p.mid(7, 8), u"HH:mm:ss"_qs);
            const int day = 24 * 3600 * 1000;
            plays.append({p, (second.msecsTo(at.time()) + day) % day});
        });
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

    QList<qint64> late;
    for (const Play& p : plays)
        late << p.lateMs;
    std::sort(late.begin(), late.end());
    auto pct = [&](double q) {
        return late.isEmpty()
                   ? -1
                   : late[std::min<qsizetype>(late.size() - 1, qsizetype(q * late.size()))];
    };
    std::printf(
        "ticks %lld, due seconds checked %d, played %lld, missed %d, played more than once %d\n",
        ticks, due, qint64(plays.size()), missed, repeated);
    std::printf("lateness after the second's boundary (ms): min %lld, median %lld, p90 %lld, "
                "p99 %lld, worst %lld\n",
                late.isEmpty() ? -1 : late.first(), pct(0.5), pct(0.9), pct(0.99),
                late.isEmpty() ? -1 : late.last());
    return missed == 0 ? 0 : 2;
}
