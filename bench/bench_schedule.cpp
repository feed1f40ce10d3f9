// SPDX-License-Identifier: GPL-3.0-or-later
// The schedule clock's tick as the window runs it (ScheduleClock::Tick with
// the rules file, as tmr1Timer calls it, without the player and the play log)
// on a large "timer.ini": a second with a section (its entries handed to the
// player) and a second without one, the file unchanged from tick to tick; and
// the first tick after the file changed.

#include "inifile.h"
#include "scheduleclock.h"
#include "schedulefakes.h"
#include "schedulerules.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

#include <utime.h>

using namespace announcer;

namespace {

QString timeText(int second) {
    return QTime(0, 0).addSecs(second).toString(u"HH:mm:ss"_qs);
}

struct Shape {
    int entries;
    int sections;
    friend bool operator<(const Shape& a, const Shape& b) {
        return std::pair(a.entries, a.sections) < std::pair(b.entries, b.sections);
    }
};

//! A schedule of `entries` entries spread over `sections` sections at the
//! first seconds of the day (00:00:00 on), in file order, with a rules file
//! giving every tenth entry a weekday rule; made once per shape. Paths are
//! Chinese, as in a café's schedule.
const QString& scheduleFolder(Shape shape) {
    static QTemporaryDir dir;
    static std::map<Shape, QString> made;
    if (const auto it = made.find(shape); it != made.end())
        return it->second;
    const QString folder = dir.filePath(u"%1-%2"_qs.arg(shape.entries).arg(shape.sections));
    QDir().mkpath(folder);
    QByteArray text;
    QByteArray rules;
    text.reserve(qsizetype(shape.entries) * 72);
    int n = 0;
    for (int s = 0; s < shape.sections; ++s) {
        const QByteArray header = '[' + timeText(s).toLatin1() + "]\r\n";
        text += header;
        rules += header;
        const int end = int(qint64(shape.entries) * (s + 1) / shape.sections);
        for (; n < end; ++n) {
            // Keys are unique within their section, as the editor keeps them.
            const QByteArray key = "131015:" + QByteArray::number(n).rightJustified(8, '0');
            text += key + "=/home/前台/语音/通知/欢迎光临第" + QByteArray::number(n) + "号.wav\r\n";
            if (n % 10 == 0)
                rules += key + "=days:12345\r\n";
        }
    }
    const std::pair<QString, QByteArray> files[] = {{u"timer.ini"_qs, text},
                                                    {u"timer.rules.ini"_qs, rules}};
    for (const auto& [name, bytes] : files) {
        QFile file(folder + u'/' + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
    }
    return made[shape] = folder;
}

//! One tick per iteration, the clock a second on each time, starting at
//! the start of the day for due seconds (staying within the sections), or
//! 23:00:00 for the last hour, which the shapes leave without sections.
void tick(benchmark::State& state, bool due, bool touch) {
    const Shape shape{int(state.range(0)), int(state.range(1))};
    const QString folder = scheduleFolder(shape);
    const TIniFile ini(folder + u"/timer.ini"_qs);
    const ScheduleRules rules(folder + u"/timer.rules.ini"_qs);
    auto now = std::make_shared<FakeTimeSource>();
    const int firstSecond = due ? 0 : 23 * 3600;
    const int span = due ? shape.sections : 3600;
    // A Monday: the weekday rules play.
    const QDateTime start(QDate(2013, 10, 14), QTime(0, 0).addSecs(firstSecond), Qt::UTC);
    now->current = start.addSecs(-1);
    ScheduleClock clock(now, std::make_unique<FakeClockTimer>());
    clock.SetEnabled(true);
    qint64 played = 0;
    qint64 n = 0;
    const auto play = [&](const ScheduleEntry& entry, const QDateTime&, bool, const ScheduleRule&) {
        benchmark::DoNotOptimize(entry.Path.size());
        ++played;
    };
    // The first tick reads the files.
    clock.tick(ini, &rules, u':', play, {});
    for (auto _ : state) {
        if (touch) {
            // Another modification time: the file is read again.
            state.PauseTiming();
            const utimbuf times{n + 1, n + 1};
            ::utime(QFile::encodeName(ini.FileName()).constData(), &times);
            state.ResumeTiming();
        }
        now->current = start.addDays(n / span).addSecs(n % span);
        ++n;
        clock.tick(ini, &rules, u':', play, {});
    }
    state.counters["played/tick"] = double(played) / double(state.iterations() + 1);
}

void BM_TickDueSecond(benchmark::State& state) {
    tick(state, true, false);
}
void BM_TickIdleSecond(benchmark::State& state) {
    tick(state, false, false);
}
void BM_TickAfterAChange(benchmark::State& state) {
    tick(state, true, true);
}

} // namespace

// Entries and sections: 10,000 entries in as many seconds; 86,400 entries
// and a million entries over the first 23 hours of the day.
void shapes(benchmark::internal::Benchmark* b) {
    b->Args({10000, 10000})->Args({86400, 82800})->Args({1000000, 82800});
    b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_TickIdleSecond)->Apply(shapes);
BENCHMARK(BM_TickDueSecond)->Apply(shapes);
BENCHMARK(BM_TickAfterAChange)->Apply(shapes)->Iterations(20);

BENCHMARK_MAIN();
