// SPDX-License-Identifier: GPL-3.0-or-later
// TIniFile on schedule files: the clock reads the sections and the values of
// the current second every tick; the editor writes one key per change.

#include "inifile.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <utility>

using namespace announcer;

namespace {

QString TimeText(int second) {
    return QStringLiteral("%1:%2:%3")
        .arg(second / 3600, 2, 10, QChar(u'0'))
        .arg(second / 60 % 60, 2, 10, QChar(u'0'))
        .arg(second % 60, 2, 10, QChar(u'0'));
}

QString Stamp(int n) {
    return QStringLiteral("1310%1:1430%2")
        .arg(n % 100, 2, 10, QChar(u'0'))
        .arg(n, 4, 10, QChar(u'0'));
}

struct Schedule {
    QString path;
    QString lastSection;
    QString lastKey;
};

//! A schedule file of `entries` keys, `perSection` keys per time, in UTF-8
//! (encoding 0), GB18030 (1) or UTF-16LE with a BOM (2); made once per shape.
const Schedule& ScheduleFile(int entries, int perSection, int encoding) {
    static QTemporaryDir dir;
    static std::map<std::tuple<int, int, int>, Schedule> made;
    const auto shape = std::make_tuple(entries, perSection, encoding);
    if (const auto it = made.find(shape); it != made.end())
        return it->second;
    Schedule schedule;
    schedule.path = dir.filePath(
        QStringLiteral("timer-%1-%2-%3.ini").arg(entries).arg(perSection).arg(encoding));
    QString text;
    for (int n = 0; n < entries; ++n) {
        if (n % perSection == 0) {
            schedule.lastSection = TimeText(n / perSection * 7 % 86400);
            text += u'[' + schedule.lastSection + u"]\r\n"_qs;
        }
        schedule.lastKey = Stamp(n);
        text +=
            schedule.lastKey + u"=/home/x/voice/欢迎光临"_qs + QString::number(n) + u".wav\r\n"_qs;
    }
    QFile file(schedule.path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(schedule.path));
    const char* const names[] = {"UTF-8", "GB18030", "UTF-16LE"};
    QStringEncoder encoder(names[encoding], encoding == 2 ? QStringConverter::Flag::WriteBom
                                                          : QStringConverter::Flag::Default);
    file.write(encoder.encode(text));
    return made.emplace(shape, std::move(schedule)).first->second;
}

// Arguments: keys per section, encoding as for ScheduleFile.
void Shapes(benchmark::internal::Benchmark* b) {
    for (const int perSection : {1, 10})
        for (const int encoding : {0, 1, 2})
            b->Args({perSection, encoding});
}

void BM_ReadSections(benchmark::State& state) {
    const Schedule& s = ScheduleFile(10000, int(state.range(0)), int(state.range(1)));
    const TIniFile ini(s.path);
    QStringList sections;
    for (auto _ : state) {
        ini.ReadSections(sections);
        benchmark::DoNotOptimize(sections.size());
    }
    state.counters["sections"] = double(sections.size());
}
BENCHMARK(BM_ReadSections)->Apply(Shapes)->Unit(benchmark::kMillisecond);

void BM_ReadSection(benchmark::State& state) {
    const Schedule& s = ScheduleFile(10000, int(state.range(0)), int(state.range(1)));
    const TIniFile ini(s.path);
    QStringList keys;
    for (auto _ : state) {
        ini.ReadSection(s.lastSection, keys);
        benchmark::DoNotOptimize(keys.size());
    }
}
BENCHMARK(BM_ReadSection)->Apply(Shapes)->Unit(benchmark::kMillisecond);

// The key of the file's last section: the whole file is scanned.
void BM_ReadString(benchmark::State& state) {
    const Schedule& s = ScheduleFile(10000, int(state.range(0)), int(state.range(1)));
    const TIniFile ini(s.path);
    for (auto _ : state) {
        const QString value = ini.ReadString(s.lastSection, s.lastKey, QString());
        if (value.isEmpty())
            state.SkipWithError("key not found");
        benchmark::DoNotOptimize(value.size());
    }
}
BENCHMARK(BM_ReadString)->Apply(Shapes)->Unit(benchmark::kMillisecond);

//! A catalogue of `count` distinct names, in Chinese (chinese set) or ASCII,
//! UTF-8: either `count` sections of one key each (asSections set), or one
//! section of `count` keys. Made once per shape.
const QString& NameFile(int count, bool chinese, bool asSections) {
    static QTemporaryDir dir;
    static std::map<std::tuple<int, bool, bool>, QString> made;
    const auto shape = std::make_tuple(count, chinese, asSections);
    if (const auto it = made.find(shape); it != made.end())
        return it->second;
    const QString path = dir.filePath(
        QStringLiteral("names-%1-%2-%3.ini").arg(count).arg(int(chinese)).arg(int(asSections)));
    const auto name = [chinese](int n) {
        if (!chinese)
            return QStringLiteral("voice entry %1").arg(n, 5, 10, QChar(u'0'));
        // Three characters of the CJK block spell n; "语音" in front as in a real catalogue.
        QString text = u"语音"_qs;
        for (int i = 0; i < 3; ++i, n /= 200)
            text += QChar(char16_t(0x4E00 + n % 200));
        return text;
    };
    QString text = asSections ? QString() : u"[分组]\r\n"_qs;
    for (int n = 0; n < count; ++n) {
        if (asSections)
            text += u'[' + name(n) + u"]\r\nk=/home/x/voice/a.wav\r\n"_qs;
        else
            text += name(n) + u"=/home/x/voice/a.wav\r\n"_qs;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        qFatal("cannot write %s", qPrintable(path));
    return made.emplace(shape, path).first->second;
}

// 20,000 names listed: argument 0 ASCII, 1 Chinese.
void BM_ReadSectionsNames(benchmark::State& state) {
    const TIniFile ini(NameFile(20000, state.range(0) != 0, true));
    QStringList sections;
    for (auto _ : state) {
        ini.ReadSections(sections);
        benchmark::DoNotOptimize(sections.size());
    }
    state.counters["names"] = double(sections.size());
}
BENCHMARK(BM_ReadSectionsNames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadSectionNames(benchmark::State& state) {
    const TIniFile ini(NameFile(20000, state.range(0) != 0, false));
    QStringList keys;
    for (auto _ : state) {
        ini.ReadSection(u"分组"_qs, keys);
        benchmark::DoNotOptimize(keys.size());
    }
    state.counters["names"] = double(keys.size());
}
BENCHMARK(BM_ReadSectionNames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A value changed in place in a 1,000-entry file, flushed to disk every time.
void BM_WriteString(benchmark::State& state) {
    const Schedule& s = ScheduleFile(1000, 2, int(state.range(0)));
    TIniFile ini(s.path);
    int n = 0;
    for (auto _ : state)
        ini.WriteString(TimeText(250 * 7), Stamp(500),
                        QStringLiteral("/home/x/voice/再见%1.mp3").arg(++n % 2));
}
BENCHMARK(BM_WriteString)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
