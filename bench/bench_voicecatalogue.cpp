// SPDX-License-Identifier: GPL-3.0-or-later
// The voice catalogue on a generated program folder: 50 sections naming
// 1,000 folders of 20 audio files each (20,000 files; trees of 100,000 and
// 200,000 files as well), timed side by side with find(1) walking the same tree, and the
// memory of a process that shows the built list in the view.
//
// A million clips (1,000 folders of 1,000), made once per run (about half a
// minute; set ANNOUNCER_BENCH_MILLION to a folder to keep them there from
// one run to the next): catalogued by their 1,000 folders, and by a key of
// their own each (1,000 sections of 1,000 keys), to the list built and to
// the list drawn in the view, beside find(1) over the same tree.
#include "qtbenchmain.h"
#include "voicecataloguebuilder.h"
#include "voicelistview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <memory>
#include <unistd.h>

using namespace announcer;

namespace {

constexpr int Sections = 50;
constexpr int Folders = 1000;

//! A program folder with "lumo.ini" and Folders folders of files/Folders clips.
class Tree {
public:
    explicit Tree(int files) {
        const QString exe = m_dir.path() + u'/';
        const int perFolder = files / Folders;
        const char* exts[] = {".wav", ".MP3", ".wma", ".Wav"};
        QByteArray ini;
        for (int s = 0; s < Sections; ++s) {
            ini += "[分组" + QByteArray::number(s) + "]\r\n";
            for (int f = s; f < Folders; f += Sections) {
                const QByteArray folder =
                    "lib/s" + QByteArray::number(s) + "/f" + QByteArray::number(f);
                QDir().mkpath(exe + QString::fromUtf8(folder));
                ini += "k" + QByteArray::number(f) + "=.\\" + folder + "\\\r\n";
                for (int i = 0; i < perFolder; ++i) {
                    QFile clip(exe + QString::fromUtf8(folder) + u"/语音 "_qs + QString::number(i) +
                               QString::fromLatin1(exts[i % 4]));
                    if (!clip.open(QIODevice::WriteOnly))
                        std::abort();
                }
            }
        }
        QFile file(exe + u"lumo.ini"_qs);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(ini);
        m_exePath = exe;
    }
    [[nodiscard]] const QString& ExePath() const { return m_exePath; }
    //! A program folder with the same "lumo.ini" and none of the folders.
    [[nodiscard]] QString CatalogueOnly() {
        if (m_catalogueOnly.isEmpty()) {
            m_catalogueOnly = m_exePath + u"catalogue-only/"_qs;
            QDir().mkpath(m_catalogueOnly);
            QFile::copy(m_exePath + u"lumo.ini"_qs, m_catalogueOnly + u"lumo.ini"_qs);
        }
        return m_catalogueOnly;
    }

private:
    QTemporaryDir m_dir;
    QString m_exePath;
    QString m_catalogueOnly;
};

//! 1,000 folders of 1,000 clips each under lib/, and program folders beside
//! it whose catalogues name the same clips: "tree/" by their folders (one key
//! per folder, a section each), "keys/" by a key per clip (a section of 1,000
//! keys per folder), and "keys-100k/" the first 100 folders' clips so.
class MillionTree {
public:
    static constexpr int FolderCount = 1000;
    static constexpr int PerFolder = 1000;

    MillionTree() {
        const QString kept = qEnvironmentVariable("ANNOUNCER_BENCH_MILLION");
        m_root = kept.isEmpty() ? m_dir.path() : kept;
        if (!QFile::exists(m_root + u"/keys/lumo.ini"_qs))
            Make();
    }
    //! The program folder whose catalogue names the folders (0), every clip
    //! (1) or the first 100,000 clips (2) by a key each.
    [[nodiscard]] QString ExePath(std::int64_t kind) const {
        return m_root + (kind == 0 ? u"/tree/"_qs : kind == 1 ? u"/keys/"_qs : u"/keys-100k/"_qs);
    }
    [[nodiscard]] QString Clips() const { return m_root + u"/lib"_qs; }

private:
    void Make() {
        QByteArray tree;
        QByteArray keys;
        QByteArray someKeys;
        for (int f = 0; f < FolderCount; ++f) {
            const QByteArray folder = "lib\\s" + QByteArray::number(f);
            const QByteArray native = QFile::encodeName(m_root) + "/lib/s" + QByteArray::number(f);
            QDir().mkpath(QFile::decodeName(native));
            const QByteArray section = "[分组" + QByteArray::number(f) + "]\r\n";
            tree += section + "k" + QByteArray::number(f) + "=.\\..\\" + folder + "\\\r\n";
            keys += section;
            for (int i = 0; i < PerFolder; ++i) {
                const QByteArray name = "语音 " + QByteArray::number(i);
                const QByteArray path = native + '/' + name + ".wav";
                const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                if (fd < 0)
                    std::abort();
                ::close(fd);
                keys += name + "=.\\..\\" + folder + "\\" + name + ".wav\r\n";
            }
            if (f == 99)
                someKeys = keys;
        }
        for (const auto& [name, text] :
             {std::pair{"tree", &tree}, std::pair{"keys-100k", &someKeys},
              std::pair{"keys", &keys}}) {
            const QString exe = m_root + u'/' + QLatin1StringView(name);
            QDir().mkpath(exe);
            QFile file(exe + u"/lumo.ini"_qs);
            if (!file.open(QIODevice::WriteOnly) || file.write(*text) != text->size())
                std::abort();
        }
    }

    QTemporaryDir m_dir;
    QString m_root;
};

MillionTree& Million() {
    static MillionTree tree;
    return tree;
}

Tree& TreeOf(int files) {
    static std::map<int, std::unique_ptr<Tree>> trees;
    auto& tree = trees[files];
    if (!tree)
        tree = std::make_unique<Tree>(files);
    return *tree;
}

QIcon ProgramIcon() {
    QPixmap picture(32, 32);
    picture.fill(Qt::darkGreen);
    return QIcon(picture);
}

//! A builder over the program folder exe with the desktop's icons, as the window makes it.
VoiceCatalogueBuilder Builder(const QString& exe) {
    return VoiceCatalogueBuilder(exe, ProgramIcon(), std::make_unique<QFileIconProvider>());
}

//! A figure of /proc/self/status in KiB ("VmRSS", "VmHWM"), -1 when unknown.
long StatusKiB(const QByteArray& field) {
    QFile status(u"/proc/self/status"_qs);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLong();
    }
    return -1;
}

//! The catalogue of the program folder exe built, again and again.
void BuildLoop(benchmark::State& state, const QString& exe) {
    VoiceCatalogueBuilder builder = Builder(exe);
    qsizetype items = 0;
    for (auto _ : state) {
        VoiceCatalogue c = builder.build();
        items = c.Items.size();
        benchmark::DoNotOptimize(c);
    }
    state.counters["entries"] = double(items);
    state.counters["entries/s"] = benchmark::Counter(double(items), benchmark::Counter::kIsRate);
}

void BM_BuildCatalogue(benchmark::State& state) {
    BuildLoop(state, TreeOf(int(state.range(0))).ExePath());
}

//! The same catalogue file with every folder missing: the share of the build
//! that reading "lumo.ini" takes.
void BM_ReadCatalogueFile(benchmark::State& state) {
    Tree& tree = TreeOf(int(state.range(0)));
    VoiceCatalogueBuilder builder = Builder(tree.CatalogueOnly());
    for (auto _ : state)
        benchmark::DoNotOptimize(builder.build());
}

//! find(1) walking folder and printing every name, read back in full.
void FindWalk(benchmark::State& state, const QString& folder) {
    const QByteArray command = "find '" + QFile::encodeName(folder) + "'";
    qsizetype lines = 0;
    for (auto _ : state) {
        FILE* pipe = ::popen(command.constData(), "r");
        if (!pipe) {
            state.SkipWithError("find could not start");
            return;
        }
        char buffer[65536];
        lines = 0;
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            lines += std::count(buffer, buffer + n, '\n');
        ::pclose(pipe);
    }
    state.counters["names"] = double(lines);
}

//! find(1) walking the same folders.
void BM_FindWalk(benchmark::State& state) {
    FindWalk(state, TreeOf(int(state.range(0))).ExePath() + u"lib"_qs);
}

//! Builds the list and shows it in the view (offscreen); reports the resident
//! memory of the process before and after.
void BM_ShowInView(benchmark::State& state) {
    Tree& tree = TreeOf(int(state.range(0)));
    auto view = std::make_unique<VoiceListView>();
    view->resize(680, 580);
    view->show();
    QApplication::processEvents();
    const long before = StatusKiB("VmRSS");
    for (auto _ : state) {
        view->loadCatalogue(
            std::make_shared<const VoiceCatalogue>(Builder(tree.ExePath()).build()));
        view->doItemsLayout();
        view->viewport()->repaint();
        QApplication::processEvents();
    }
    const long after = StatusKiB("VmRSS");
    state.counters["rss_MiB"] = double(after) / 1024.0;
    state.counters["peak_MiB"] = double(StatusKiB("VmHWM")) / 1024.0;
    state.counters["list_MiB"] = double(after - before) / 1024.0;
    state.counters["entries"] = double(view->catalogue().Items.size());
}

//! A built list handed to the view, laid out and drawn: the window's share
//! of a rebuild, beside the scan's (BM_BuildCatalogue).
void BM_LoadIntoView(benchmark::State& state) {
    Tree& tree = TreeOf(int(state.range(0)));
    const VoiceCatalogue built = Builder(tree.ExePath()).build();
    auto view = std::make_unique<VoiceListView>();
    view->resize(680, 580);
    view->show();
    QApplication::processEvents();
    for (auto _ : state) {
        view->loadCatalogue(std::make_shared<const VoiceCatalogue>(built));
        view->doItemsLayout();
        view->viewport()->repaint();
        QApplication::processEvents();
    }
    state.counters["entries"] = double(view->catalogue().Items.size());
}

//! find(1) walking the million clips.
void BM_FindWalkMillion(benchmark::State& state) {
    FindWalk(state, Million().Clips());
}

//! The million clips built into a list: catalogued by folder (0) or by a
//! key each (1); and the first 100,000 by a key each (2).
void BM_BuildMillion(benchmark::State& state) {
    BuildLoop(state, Million().ExePath(state.range(0)));
}

//! The million clips from the catalogue to the list drawn in a view: the
//! build, the view's model and its first layout batch and paint, as the
//! window's start meets them.
void BM_ShowMillion(benchmark::State& state) {
    const QString exe = Million().ExePath(state.range(0));
    qsizetype items = 0;
    for (auto _ : state) {
        auto view = std::make_unique<VoiceListView>();
        view->resize(680, 580);
        view->loadCatalogue(std::make_shared<const VoiceCatalogue>(Builder(exe).build()));
        view->show();
        view->viewport()->repaint();
        QApplication::processEvents();
        items = view->catalogue().Items.size();
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    state.counters["entries"] = double(items);
}

} // namespace

BENCHMARK(BM_FindWalk)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildCatalogue)->Arg(20000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadIntoView)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCatalogueFile)->Arg(20000)->Unit(benchmark::kMillisecond);
// One iteration: the memory of one list on show. Run each size in a process
// of its own (--benchmark_filter=ShowInView/20000) for a clean figure.
BENCHMARK(BM_ShowInView)->Arg(20000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
// The million clips: by folder (0), by a key each (1), and the first 100,000
// by a key each (2).
BENCHMARK(BM_FindWalkMillion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildMillion)->Arg(0)->Arg(1)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowMillion)->Arg(0)->Arg(1)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv);
}
