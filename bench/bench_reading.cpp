// SPDX-License-Identifier: GPL-3.0-or-later
// The reading front end's cost: a 100-character notice, as a preview reads
// it, and texts of 1,000 to 20,000 characters, as a save reads them, to show
// that the time grows with the length and no faster. The user lexicon's
// check for a change, which every preview and save makes, beside it.
#include "readingfrontend.h"
#include "readinglexicon.h"
#include "userlexicon.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace announcer;

namespace {

// A notice of 100 characters with numbers, times, money, English and polyphones.
const QString Notice =
    u"欢迎光临朔岚网吧！会员充值满100元送20元，活动截止到2027年1月2日。12号机的客人，"
    "您的余额不足，请尽快到前台充值。本店WiFi密码是88888888，下午2:30重新启动，谢谢合作，祝您愉快。"_qs;

std::shared_ptr<const ReadingLexicon> lexicon() {
    static const auto l = ReadingLexicon::open(QStringLiteral(LEXICON));
    return l;
}

void noticeOf100(benchmark::State& state) {
    const ReadingFrontEnd frontEnd(lexicon(), std::make_shared<UserLexicon>());
    const QString text = Notice.left(100);
    for (auto _ : state)
        benchmark::DoNotOptimize(frontEnd.read(text));
    state.SetLabel(std::to_string(text.size()) + " characters");
}
BENCHMARK(noticeOf100)->Unit(benchmark::kMicrosecond);

void longText(benchmark::State& state) {
    const ReadingFrontEnd frontEnd(lexicon(), std::make_shared<UserLexicon>());
    QString text;
    while (text.size() < state.range(0))
        text += Notice;
    text.truncate(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(frontEnd.read(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(longText)->Arg(1000)->Arg(5000)->Arg(20000)->Complexity()->Unit(benchmark::kMillisecond);

void userLexiconUnchanged(benchmark::State& state) {
    QTemporaryDir dir;
    QFile file(QDir(dir.path()).filePath(u"reading.ini"_qs));
    file.open(QIODevice::WriteOnly);
    for (int i = 0; i < 200; ++i)
        file.write(QStringLiteral("星禾%1=xing1 he2 yi1\n").arg(QChar(u'一' + i)).toUtf8());
    file.close();
    benchmark::DoNotOptimize(UserLexicon::forDataFolder(dir.path()));
    for (auto _ : state)
        benchmark::DoNotOptimize(UserLexicon::forDataFolder(dir.path()));
    state.SetLabel("200 entries");
}
BENCHMARK(userLexiconUnchanged)->Unit(benchmark::kMicrosecond);

// The first front end of a process: the lexicon file opened and mapped.
void firstOpen(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadingLexicon::open(QStringLiteral(LEXICON)));
}
BENCHMARK(firstOpen)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
