// SPDX-License-Identifier: GPL-3.0-or-later
// A save of a long text through the real window, speech engine and progress
// box, while the real schedule clock plays an entry every second; beside it,
// the espeak-ng command-line program plus sox making the same 32 kHz 8-bit
// mono wave from the same text.
//
//   speech_save [runs=3] [characters=20000]
//
// Prints each run's save time for both, their medians and ratio, and for the
// window: the longest gap between two entries played (one is due every
// second, so that is the longest gap between clock ticks), the worst lateness
// after an entry's second, and the entries due during the saves that never
// played.

#include "announcecore.h"
#include "fakedesktop.h"
#include "fakemediaengine.h"
#include "longtext.h"
#include "qtclocktimer.h"
#include "qtdialogs.h"
#include "realspeech.h"
#include "speechtexts.h"
#include "systemtimesource.h"
#include "tfrmmain.h"
#include "timetext.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <sndfile.h>

#include <algorithm>
#include <cstdio>

using namespace announcer;

namespace {

//! The real progress box; the two information boxes and the save dialog
//! answer at once, as a user who clicks straight through.
class BenchDialogs final : public IDialogs {
public:
    void ShowInfo(QWidget*, const QString&, const QString&) override {}
    bool ask(QWidget*, const QString&, const QString&, const QString&) override { return true; }
    QString getOpenFileName(QWidget*, const QString&, const QString&) override { return {}; }
    QString getSaveFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return saveAs;
    }
    bool confirmReplace(QWidget*, const QString&) override { return true; }
    bool runProgress(QWidget* owner, const QString& title, const QString& label,
                     IProgressJob& job) override {
        return m_qt.runProgress(owner, title, label, job);
    }

    QString saveAs;

private:
    QtDialogs m_qt;
};

double Median(QList<double> v) {
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double WaveSeconds(const QString& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!f)
        return -1;
    sf_close(f);
    return double(info.frames) / info.samplerate;
}

//! Runs a program with the event loop running, so the clock ticks on meanwhile.
bool Run(const QString& program, const QStringList& args) {
    QProcess p;
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&p, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    p.start(program, args);
    loop.exec();
    if (p.error() != QProcess::UnknownError || p.exitStatus() != QProcess::NormalExit ||
        p.exitCode() != 0) {
        std::printf("%s failed: %s\n", qPrintable(program),
                    qPrintable(QString::fromLocal8Bit(p.readAllStandardError())));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = args.size() > 1 ? std::max(1, args[1].toInt()) : 3;
    const int characters = args.size() > 2 ? std::max(1, args[2].toInt()) : 20000;

    QTemporaryDir dir;
    const QString exePath = dir.path() + u'/';
    const QString memo = LongChineseText(characters).left(characters);

    // An entry every second for the next hour, each with a clip of its own.
    const QChar separator = TimeText::timeSeparator();
    const QTime start = QTime::currentTime();
    {
        QDir().mkpath(exePath + u"clips"_qs);
        QString schedule;
        for (int i = 0; i < 3600; ++i) {
            const QString t = TimeText::formatTimeText(start.addSecs(i), separator);
            const QString clip =
                exePath + u"clips/"_qs + QString(t).replace(separator, u'-') + u".wav"_qs;
            QFile(clip).open(QIODevice::WriteOnly);
            schedule += u'[' + t + u"]\r\ne="_qs + clip + u"\r\n"_qs;
        }
        QFile ini(exePath + u"timer.ini"_qs);
        if (!ini.open(QIODevice::WriteOnly))
            return 1;
        ini.write(schedule.toUtf8());
    }

    auto dialogs = std::make_shared<BenchDialogs>();
    auto engine = std::make_unique<FakeMediaEngine>();
    struct Play {
        qint64 atMs; // since the epoch
        QTime second;
    };
    QList<Play> plays;
    QObject::connect(engine.get(), &IMediaEngine::mediaChanged, [&](const QString& path) {
        if (path.isEmpty())
            return;
        const QString name = QFileInfo(path).completeBaseName().replace(u'-', separator);
        plays.append({QDateTime::currentMSecsSinceEpoch(), TimeText::strToTime(name, separator)});
    });
    const auto desktop = std::make_shared<FakeDesktop>();
    const auto timeSource = std::make_shared<SystemTimeSource>();
    AnnounceCoreParts coreParts;
    coreParts.exePath = exePath;
    coreParts.desktop = desktop;
    coreParts.mediaEngine = std::move(engine);
    coreParts.speechEngine = []() -> ISpeechEngine& { return RealSpeech(); };
    coreParts.timeSource = timeSource;
    MainWindowParts parts;
    parts.desktop = desktop;
    parts.dialogs = dialogs;
    parts.core = std::make_shared<AnnounceCore>(std::move(coreParts));
    parts.timeSource = timeSource;
    parts.clockTimer = std::make_unique<QtClockTimer>();
    // The save never records: the recorder button's own recorder is not had.
    parts.soundRecorders = [](QString& error) -> std::unique_ptr<ISoundRecorder> {
        error = u"This benchmark has no sound recorder."_qs;
        return nullptr;
    };
    TFrmMain window(std::move(parts));
    window.show();
    window.mmo1->setPlainText(memo);

    // The command line's input: the text the save speaks, without its tag.
    const QString textFile = dir.filePath(u"text.txt"_qs);
    {
        QFile f(textFile);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(SpeechTexts::saveText(SpeechTexts::memoText(memo))
                    .mid(SpeechTexts::ChineseTag.size())
                    .toUtf8());
    }

    std::printf("%d characters, %d runs\n", characters, runs);
    QList<double> ours, cli;
    qint64 longestGap = 0, worstLate = 0;
    int missed = 0, due = 0;
    double oursSeconds = 0, cliSeconds = 0;
    for (int r = 0; r < runs; ++r) {
        dialogs->saveAs = dir.filePath(u"ours%1"_qs.arg(r));
        plays.clear();
        const qint64 from = QDateTime::currentMSecsSinceEpoch();
        QElapsedTimer t;
        t.start();
        window.btn6Click();
        const double saveSec = t.nsecsElapsed() / 1e9;
        const qint64 to = QDateTime::currentMSecsSinceEpoch();
        ours << saveSec;
        oursSeconds = WaveSeconds(dialogs->saveAs + u".wav"_qs);

        // Every second that began within the save had its entry due.
        qint64 gap = 0, late = 0, last = from;
        QSet<QTime> played;
        for (const Play& p : plays) {
            gap = std::max(gap, p.atMs - last);
            last = p.atMs;
            played.insert(p.second);
            const qint64 boundary = QDateTime(QDate::currentDate(), p.second).toMSecsSinceEpoch();
            late = std::max(late, p.atMs - boundary);
        }
        gap = std::max(gap, to - last);
        int runMissed = 0, runDue = 0;
        for (qint64 ms = (from / 1000 + 1) * 1000; ms + 1000 < to; ms += 1000) {
            ++runDue;
            if (!played.contains(QDateTime::fromMSecsSinceEpoch(ms).time()))
                ++runMissed;
        }
        longestGap = std::max(longestGap, gap);
        worstLate = std::max(worstLate, late);
        missed += runMissed;
        due += runDue;

        const QString tmp = dir.filePath(u"cli%1-22k.wav"_qs.arg(r));
        const QString out = dir.filePath(u"cli%1.wav"_qs.arg(r));
        t.restart();
        const bool ok =
            Run(u"espeak-ng"_qs, {u"-v"_qs, u"cmn-latn-pinyin"_qs, u"-a"_qs, u"75"_qs, u"-w"_qs,
                                  tmp, u"-f"_qs, textFile}) &&
            Run(u"sox"_qs, {tmp, u"-r"_qs, u"32000"_qs, u"-b"_qs, u"8"_qs, u"-c"_qs, u"1"_qs, out});
        const double cliSec = t.nsecsElapsed() / 1e9;
        if (!ok)
            return 1;
        cli << cliSec;
        cliSeconds = WaveSeconds(out);
        std::printf("run %d: window save %.2f s (tick gap max %lld ms, %d of %d due entries "
                    "missed), espeak-ng + sox %.2f s\n",
                    r + 1, saveSec, gap, runMissed, runDue, cliSec);
        std::fflush(stdout);
    }
    const double o = Median(ours), c = Median(cli);
    std::printf("median: window save %.2f s, espeak-ng + sox %.2f s, ratio %.2f\n", o, c, o / c);
    std::printf("wave length: window %.1f s, espeak-ng + sox %.1f s\n", oursSeconds, cliSeconds);
    std::printf("clock during the saves: longest gap between ticks %lld ms, worst lateness "
                "after an entry's second %lld ms, %d of %d due entries missed\n",
                longestGap, worstLate, missed, due);
    return missed == 0 ? 0 : 2;
}
