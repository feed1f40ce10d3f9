// The schedule clock's tick and the start-up read of the schedule list on a
// large "timer.ini": every tick reads the section names of the file, and a due
// second also reads that section's keys and values.

#include "inifile.h"
#include "schedulefakes.h"
#include "schedulestore.h"
#include "tscheduleclock.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

using namespace announcer;

namespace {

QString timeText(int second) {
    return QTime(0, 0).addSecs(second).toString(u"HH:mm:ss"_qs);
}

//! A schedule of `entries` entries, `perSection` to a second, the sections at
//! the first seconds of the day (00:00:00 on); made once per shape.
const QString& scheduleFile(int entries, int perSection) {
    static QTemporaryDir dir;
    static std::map<std::pair<int, int>, QString> made;
    const auto shape = std::make_pair(entries, perSection);
    if (const auto it = made.find(shape); it != made.end())
        return it->second;
    const QString path = dir.filePath(u"timer-%1-%2.ini"_qs.arg(entries).arg(perSection));
    QString text;
    for (int n = 0; n < entries; ++n) {
        if (n % perSection == 0)
            text += u'[' + timeText(n / perSection) + u"]\r\n"_qs;
        // Keys are unique within their section, as the editor keeps them.
        text += u"131015:%1=D:\\voice\\欢迎光临%1.wav\r\n"_qs.arg(n, 8, 10, QChar(u'0'));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(text.toUtf8());
    return made[shape] = path;
}

//! One tick per iteration, the clock advancing a second each time, starting
//! at `firstSecond` of the day: 0 for due seconds, 43200 for seconds without
//! a section.
void tick(benchmark::State& state, int firstSecond) {
    const int entries = int(state.range(0));
    const int perSection = int(state.range(1));
    const TIniFile ini(scheduleFile(entries, perSection));
    auto now = std::make_shared<FakeTimeSource>();
    const QDateTime start(QDate(2013, 10, 15), QTime(0, 0).addSecs(firstSecond).addMSecs(10),
                          Qt::UTC);
    now->now = start.addSecs(-1);
    TScheduleClock clock(now, std::make_unique<FakeClockTimer>());
    clock.SetEnabled(true);
    const int sections = entries / perSection;
    qint64 played = 0;
    qint64 n = 0;
    for (auto _ : state) {
        // Stay within the sections: a new day starts after the last one.
        now->now = start.addDays(n / sections).addSecs(n % sections);
        ++n;
        clock.Tick(ini, u':', [&](const QString& path) {
            benchmark::DoNotOptimize(path);
            ++played;
        });
    }
    state.counters["played/tick"] = double(played) / double(state.iterations());
}

void BM_TickDueSecond(benchmark::State& state) {
    tick(state, 0);
}
void BM_TickIdleSecond(benchmark::State& state) {
    tick(state, 43200);
}

//! The start-up read of every entry (LoadTimerList): one ReadString per key,
//! each reading the file afresh.
void BM_ReadEntries(benchmark::State& state) {
    const TIniFile ini(scheduleFile(int(state.range(0)), 1));
    for (auto _ : state)
        benchmark::DoNotOptimize(ScheduleStore::ReadEntries(ini));
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_TickIdleSecond)
    ->Args({100, 1})
    ->Args({10000, 1})
    ->Args({10000, 10})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickDueSecond)
    ->Args({100, 1})
    ->Args({10000, 1})
    ->Args({10000, 10})
    ->Args({10000, 1000})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadEntries)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
