// SPDX-License-Identifier: GPL-3.0-or-later
#include "audiodevicesink.h"
#include "instantspeechengine.h"
#include "iprogressjob.h"
#include "longtext.h"
#include "mainwindowfixture.h"
#include "pacedpcmdevice.h"
#include "playlog.h"
#include "realspeech.h"
#include "speecherror.h"
#include "speechjob.h"
#include "testfiles.h"
#include "tradiogroup.h"
#include "tspfilestream.h"
#include "tspvoice.h"
#include "voicelistview.h"
#include "wavefilewriter.h"
#include "waves.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <vector>

#include <sys/mount.h>

#include <sys/resource.h>

using namespace announcer;

namespace {

const QString Tip = u"提示|"_qs;

//! The real window, real speech, fake dialogs and desktop, on a program
//! folder ("Prog/") whose catalogue lists the speech output folder; the
//! schedule clock runs on a simulated time and timer.
struct Fixture : MainWindowFixture {
    QString outFolder;
    std::unique_ptr<TFrmMain> window;

    Fixture() {
        exePath = root.path() + u"/Prog/"_qs;
        outFolder = exePath + u"tool/自定义/"_qs;
        WriteFile(exePath + u"lumo.ini"_qs, u"[自定义]\r\nmine=.\\tool\\自定义\\\r\n"_qs.toUtf8());
        speechEngine = []() -> ISpeechEngine& { return RealSpeech(); };
        time = std::make_shared<FakeTimeSource>(
            QDateTime(QDate(2013, 10, 15), QTime(8, 29, 58, 300), Qt::UTC));
        show = false;
        window = Make();
    }

    [[nodiscard]] qsizetype listed() const { return window->lv1->catalogue().Items.size(); }

    //! The clock's next tick, on time.
    void tick() {
        time->current = time->current.addMSecs(timer->interval);
        timer->Fire();
    }
};

//! Renders a second of a tone into its real wave file, then fails, as an
//! engine that meets text it cannot read.
class FailingSpeechEngine final : public InstantSpeechEngine {
public:
    void post(Request request) override {
        std::vector<std::int16_t> tone(22050);
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = std::int16_t(i % 50 < 25 ? 8000 : -8000);
        request.sink->begin(22050, request.job);
        request.sink->write(tone);
        request.sink->end(
            [job = request.job] { job->finish(u"语音合成引擎无法朗读这段文字。"_qs); });
    }
    [[nodiscard]] std::shared_ptr<IWaveFile> createWaveFile(const QString& fileName,
                                                            const IWaveFile::Format& f) override {
        return std::make_shared<WaveFileWriter>(fileName, sampleRate(), f);
    }
};

//! Limits the size of the files this process writes while it lives (SIGXFSZ
//! ignored, so a write past it fails as on a full disk).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
        : m_handler{std::signal(SIGXFSZ, SIG_IGN)} {
        getrlimit(RLIMIT_FSIZE, &m_was);
        rlimit small = m_was;
        small.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_was);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    [[nodiscard]] bool IsSet() const { return m_set; }

private:
    rlimit m_was{};
    void (*m_handler)(int);
    bool m_set{false};
};

//! A small tmpfs at path (a folder, with its separator), to fill up;
//! unmounted when it goes. None for an empty path.
//! Needs the right to mount (root in the test machine's namespace).
class FullDisk {
public:
    explicit FullDisk(const QString& path)
        : m_path{QFile::encodeName(path)} {
        if (path.isEmpty() || !QDir().mkpath(path) ||
            mount("tmpfs", m_path.constData(), "tmpfs", 0, "size=64k,nr_inodes=64") != 0)
            return;
        m_mounted = true;
    }
    //! Writes a file that takes up every byte left.
    void Fill() const {
        if (!m_mounted)
            return;
        QFile filler(QFile::decodeName(m_path) + u"filler"_qs);
        if (filler.open(QIODevice::WriteOnly))
            while (filler.write(QByteArray(4096, 'x')) > 0 && filler.flush()) {
            }
    }
    ~FullDisk() {
        if (m_mounted)
            umount(m_path.constData());
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    [[nodiscard]] bool IsMounted() const { return m_mounted; }

private:
    QByteArray m_path;
    bool m_mounted{false};
};

} // namespace

class TestTFrmMainSpeech : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A save into the program folder: estimate box, the folder created, the
    // dialog in it, a 32 kHz 8-bit wave at F + ".wav", the success box, and
    // the voice list rebuilt so that it shows the new file.
    void saveIntoProgramFolder() {
        Fixture f;
        QCOMPARE(f.listed(), 0);
        QVERIFY(!QDir(f.outFolder).exists());
        const QString chosen = f.outFolder + u"欢迎"_qs;
        f.dialogs->saveReplies << chosen;
        f.window->btn6Click();

        QCOMPARE(f.dialogs->saveRequests,
                 QStringList{f.exePath + u"tool/自定义|Wave files(*.wav)|*.wav|"_qs});
        QCOMPARE(
            f.dialogs->infos,
            (QStringList{Tip + u"转换可能要花0秒（≈0分）钟,转换时请耐心等待！"_qs,
                         Tip + u"文本已成功转换为声音文件,并存放在"_qs + chosen + u".wav"_qs}));
        const WaveInfo w = ReadWave(chosen + u".wav"_qs);
        QCOMPARE(w.rate, 32000);
        QCOMPARE(w.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
        QVERIFY2(w.seconds > 1.0, qPrintable(QString::number(w.seconds)));
        QCOMPARE(f.listed(), 1);
        QVERIFY(f.errors.isEmpty());
    }

    // Cancel: the estimate box was shown and the folder created; no file,
    // no second box, nothing remembered.
    void cancel() {
        Fixture f;
        f.window->btn6Click();
        QCOMPARE(f.dialogs->infos.size(), 1);
        QVERIFY(QDir(f.outFolder).exists());
        QVERIFY(QDir(f.outFolder).isEmpty());
        QCOMPARE(f.core->saveFileName(), QString());
        QVERIFY(!f.core->fileStream() || !f.core->fileStream()->isOpen());
    }

    // F outside the program folder, or the program folder in other letter
    // case: the file is written but the list is not rebuilt. A chosen name
    // that ends in ".wav" is written as it stands, not as "a.wav.wav"; the
    // last name is offered again; the second save reuses the voice and the
    // stream.
    void elsewhereCaseAndReuse() {
        Fixture f;
        WriteFile(f.outFolder + u"已有.wav"_qs);

        const QString elsewhere = f.root.path() + u"/other/a.wav"_qs;
        const QString otherCase = f.root.path() + u"/prog/b"_qs;
        QDir().mkpath(f.root.path() + u"/other"_qs);
        QDir().mkpath(f.root.path() + u"/prog"_qs);
        f.dialogs->saveReplies << elsewhere << otherCase;
        f.window->mmo1->setPlainText(u"Price 3.5.\n价格"_qs);
        f.window->rg2->setItemIndex(1);

        f.window->btn6Click();
        TSpVoice* voice = &f.core->voice();
        TSpFileStream* stream = f.core->fileStream();
        QVERIFY(stream);
        f.window->btn6Click();
        QCOMPARE(&f.core->voice(), voice);
        QCOMPARE(f.core->fileStream(), stream);

        QVERIFY(ReadWave(elsewhere).seconds > 0.5);
        QVERIFY(!QFile::exists(elsewhere + u".wav"_qs));
        QVERIFY(ReadWave(otherCase + u".wav"_qs).seconds > 0.5);
        QCOMPARE(f.listed(), 0); // 已有.wav would show after a rebuild
        QCOMPARE(f.dialogs->saveRequests.size(), 2);
        QVERIFY(f.dialogs->saveRequests[1].endsWith(u'|' + elsewhere));
        QCOMPARE(f.core->saveFileName(), otherCase);
        QCOMPARE(f.dialogs->infos.size(), 4);
        QCOMPARE(f.dialogs->infos[1], Tip + u"文本已成功转换为声音文件,并存放在"_qs + elsewhere);
        QVERIFY(f.dialogs->infos[3].endsWith(otherCase + u".wav"_qs));
    }

    // A file that cannot be created ends the save with the platform's error:
    // no success box, no rebuild; a preview afterwards still works.
    void saveFailsThenPreview() {
        Fixture f;
        f.dialogs->saveReplies << f.exePath + u"missing-folder/x"_qs;
        QVERIFY_THROWS_EXCEPTION(ESpeechError, f.window->btn6Click());
        QCOMPARE(f.dialogs->infos.size(), 1);
        QCOMPARE(f.listed(), 0);

        f.window->btn5Click();
        const QList<PlayLogLine> logged = f.core->playLog().readAll();
        QVERIFY(!logged.isEmpty() && logged.first().origin == PlayOrigin::Speech);
        QVERIFY(f.core->voice().WaitUntilDone(60000));
    }

    // Preview in either language plays on the default output (silent on a
    // machine without a sound card), also after a save, without touching
    // the saved file.
    void previewAfterSave() {
        Fixture f;
        f.window->btn5Click();
        f.window->rg2->setItemIndex(1);
        f.window->mmo1->setPlainText(u"Hello. <b>not markup</b>"_qs);
        f.window->btn5Click();
        QVERIFY(f.core->voice().WaitUntilDone(60000));

        const QString chosen = f.outFolder + u"s"_qs;
        f.dialogs->saveReplies << chosen;
        f.window->btn6Click();
        const qint64 size = QFileInfo(chosen + u".wav"_qs).size();
        QVERIFY(size > 1000);
        f.window->btn5Click();
        QVERIFY(f.core->voice().WaitUntilDone(60000));
        QCOMPARE(QFileInfo(chosen + u".wav"_qs).size(), size);
    }

    // While a long text renders, the window's event loop runs behind the
    // progress box: every entry that comes due plays at its second.
    void clockPlaysOnTimeDuringLongSave() {
        Fixture f;
        QString schedule;
        for (int s = 0; s < 10; ++s) {
            const QString clip = f.exePath + u"clip%1.wav"_qs.arg(s);
            WriteFile(clip, "RIFF");
            schedule += u"[08:30:%1]\r\ne=%2\r\n"_qs.arg(s, 2, 10, QChar(u'0')).arg(clip);
        }
        WriteFile(f.exePath + u"timer.ini"_qs, schedule.toUtf8());
        f.window->mmo1->setPlainText(LongChineseText(3000));
        const QString chosen = f.outFolder + u"长文"_qs;
        f.dialogs->saveReplies << chosen;

        QStringList heard;
        bool renderingAtLastTick = false;
        f.dialogs->onProgress = [&](IProgressJob& job) {
            if (f.time->current.time() >= QTime(8, 30, 10))
                return;
            const qsizetype before = f.engine->calls.size();
            f.tick();
            for (const QString& call : f.engine->calls.mid(before))
                if (call.startsWith(u"Open "_qs))
                    heard << f.time->current.toString(u"HH:mm:ss"_qs) + u' ' +
                                 QFileInfo(call.mid(5)).fileName();
            renderingAtLastTick = !job.finished();
        };
        f.window->btn6Click();

        QStringList expected;
        for (int s = 0; s < 10; ++s)
            expected << u"08:30:%1 clip%2.wav"_qs.arg(s, 2, 10, QChar(u'0')).arg(s);
        QCOMPARE(heard, expected);
        QVERIFY(renderingAtLastTick);
        QCOMPARE(f.dialogs->progressShown,
                 QStringList{u"正在转换|正在把文本转换为声音文件，已转换 %1 / %2 字。"_qs});
        QCOMPARE(f.dialogs->infos.size(), 2);
        QVERIFY(f.dialogs->infos[1].endsWith(chosen + u".wav"_qs));
        QVERIFY(f.errors.isEmpty());

        // A complete 32 kHz 8-bit mono wave, as long as espeak-ng's own
        // program makes the same text.
        const WaveInfo w = ReadWave(chosen + u".wav"_qs);
        QCOMPARE(w.rate, 32000);
        QCOMPARE(w.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
        WriteFile(f.root.filePath(u"text.txt"_qs), LongChineseText(3000).toUtf8());
        QProcess espeak;
        espeak.start(u"espeak-ng"_qs,
                     {u"-v"_qs, u"cmn-latn-pinyin"_qs, u"-w"_qs, f.root.filePath(u"cli.wav"_qs),
                      u"-f"_qs, f.root.filePath(u"text.txt"_qs)});
        QVERIFY(espeak.waitForFinished(120000));
        const double cli = ReadWave(f.root.filePath(u"cli.wav"_qs)).seconds;
        QVERIFY2(cli > 60 && qAbs(w.seconds - cli) < 0.01 * cli,
                 qPrintable(QStringLiteral("%1 s, espeak-ng %2 s").arg(w.seconds).arg(cli)));
    }

    // A save started while a long preview is still being heard is written
    // at once: it does not wait for the preview to end.
    void saveDoesNotWaitForPlayingPreview() {
        Fixture f;
        auto* device = new PacedPcmDevice(1.0);
        f.core->voice().setAudioOutput(
            std::make_shared<AudioDeviceSink>(std::shared_ptr<PcmOutput>(device)));
        QString english;
        for (int i = 0; i < 40; ++i) // over a minute of speech
            english += u"The café opens at nine and closes at midnight, every day. "_qs;
        f.window->rg2->setItemIndex(1);
        f.window->mmo1->setPlainText(english);
        f.window->btn5Click();
        QTRY_VERIFY(device->written > 0);

        f.window->rg2->setItemIndex(0);
        f.window->mmo1->setPlainText(u"星禾网吧欢迎你！"_qs);
        const QString chosen = f.outFolder + u"欢迎"_qs;
        f.dialogs->saveReplies << chosen;
        f.window->btn6Click();
        QCOMPARE(f.dialogs->infos.size(), 2);
        QVERIFY(ReadWave(chosen + u".wav"_qs).seconds > 1.0);
        QVERIFY2(device->written < 22050 * 30, qPrintable(QString::number(device->written)));
    }

    // 取消 in the progress box: the rendering stops, the partial file is
    // removed and a file of that name from before stays as it was; no
    // success box, no rebuild. The next save works as usual.
    void cancelledSaveLeavesNoFile() {
        Fixture f;
        f.window->mmo1->setPlainText(LongChineseText(3000));
        const QString chosen = f.outFolder + u"取消"_qs;
        const QString kept = f.outFolder + u"已有"_qs;
        WriteFile(kept + u".wav"_qs, "earlier");
        f.dialogs->saveReplies << chosen << kept << chosen;
        f.dialogs->cancelWhen = [](const IProgressJob& job) { return job.done() > 0; };
        f.window->btn6Click();
        f.window->btn6Click();
        QCOMPARE(QDir(f.outFolder).entryList(QDir::Files), QStringList{u"已有.wav"_qs});
        QFile earlier(kept + u".wav"_qs);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier"));
        QCOMPARE(f.dialogs->infos.size(), 2);
        QCOMPARE(f.listed(), 0);
        QVERIFY(!f.core->fileStream()->isOpen());
        QVERIFY(f.errors.isEmpty());

        f.dialogs->cancelWhen = {};
        f.window->mmo1->setPlainText(u"你好"_qs);
        f.window->btn6Click();
        QVERIFY(ReadWave(chosen + u".wav"_qs).seconds > 0.2);
        QCOMPARE(f.dialogs->infos.size(), 4);
        QCOMPARE(f.listed(), 2);
    }

    // A file that fills up while it is written (here: the process may not
    // write files past 16 KiB) ends the save with the platform's error: no
    // success box, no rebuild, no partial file.
    void writeFailureIsReported() {
        Fixture f;
        f.window->mmo1->setPlainText(LongChineseText(200));
        const QString chosen = f.outFolder + u"满"_qs;
        f.dialogs->saveReplies << chosen;
        QDir().mkpath(f.outFolder);
        rlimit was{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &was), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = was;
        small.rlim_cur = 16 * 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        bool raised = false;
        QString message;
        try {
            f.window->btn6Click();
        } catch (const ESpeechError& e) {
            raised = true;
            message = e.message();
        }
        setrlimit(RLIMIT_FSIZE, &was);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(raised);
        QVERIFY2(message.contains(chosen + u".wav"_qs), qPrintable(message));
        QCOMPARE(f.dialogs->infos.size(), 1);
        QCOMPARE(f.listed(), 0);
        QVERIFY(!f.core->fileStream()->isOpen());
        QCOMPARE(QDir(f.outFolder).entryList(QDir::Files), QStringList{});
    }

    // A save that would write over an existing file asks first, naming the
    // file it would write ("x" and "x.wav" both write x.wav); 否 brings the
    // dialog back with the name chosen, and the earlier file stays byte for
    // byte. After 是 it still stays until the new wave is whole, then the
    // new one takes its name in one step.
    void replacesOnlyWhenAsked() {
        Fixture f;
        const QString name = f.outFolder + u"欢迎"_qs;
        const QString wave = name + u".wav"_qs;
        const QByteArray earlier = "RIFF a recording of the manager's own voice";
        WriteFile(wave, earlier);
        const auto files = [&] { return QDir(f.outFolder).entryList(QDir::Files); };

        // 否, then cancel in the dialog that came back: nothing written.
        f.dialogs->saveReplies << name;
        f.dialogs->replaceReplies << false;
        f.window->btn6Click();
        QCOMPARE(f.dialogs->replaceQuestions, QStringList{wave});
        QCOMPARE(f.dialogs->saveRequests.size(), 2);
        QVERIFY(f.dialogs->saveRequests[1].endsWith(u'|' + name));
        QCOMPARE(ReadFile(wave), earlier);
        QCOMPARE(files(), QStringList{u"欢迎.wav"_qs});
        QCOMPARE(f.dialogs->infos.size(), 1); // the estimate only
        QCOMPARE(f.core->saveFileName(), QString());

        // The file itself chosen, 否, then a new name: no question for it.
        f.dialogs->saveReplies << wave << f.outFolder + u"新"_qs;
        f.dialogs->replaceReplies << false;
        f.window->btn6Click();
        QCOMPARE(f.dialogs->replaceQuestions, (QStringList{wave, wave}));
        QCOMPARE(ReadFile(wave), earlier);
        QVERIFY(ReadWave(f.outFolder + u"新.wav"_qs).seconds > 1.0);
        QCOMPARE(f.core->saveFileName(), f.outFolder + u"新"_qs);

        // 是: the earlier file is there while the question is up and while the
        // new wave is written beside it.
        QByteArray seenAsked, seenWriting;
        f.dialogs->onReplaceQuestion = [&](const QString&) { seenAsked = ReadFile(wave); };
        f.dialogs->onProgress = [&](IProgressJob&) {
            if (seenWriting.isEmpty() && QFile::exists(wave + u".part"_qs))
                seenWriting = ReadFile(wave);
        };
        f.window->mmo1->setPlainText(LongChineseText(300));
        f.dialogs->saveReplies << name;
        f.dialogs->replaceReplies << true;
        f.window->btn6Click();
        QCOMPARE(f.dialogs->replaceQuestions.size(), 3);
        QCOMPARE(seenAsked, earlier);
        QCOMPARE(seenWriting, earlier);
        const WaveInfo w = ReadWave(wave);
        QCOMPARE(w.rate, 32000);
        QVERIFY2(w.seconds > 10, qPrintable(QString::number(w.seconds)));
        QCOMPARE(files(), (QStringList{u"新.wav"_qs, u"欢迎.wav"_qs}));
        QVERIFY(f.dialogs->infos.last().endsWith(wave));
        QVERIFY(f.errors.isEmpty());
    }

    // A save that fails, at once (a full disk, a file size limit of 0) or
    // when the engine fails after writing some of the wave, leaves no
    // ".wav.part" and the file it would have replaced as it was.
    void failedSaveLeavesNothingHalfMade() {
        const QByteArray earlier = "RIFF the clip from before";
        enum class Fault { SizeLimitZero, FullDisk, EngineFails };
        for (const Fault fault : {Fault::SizeLimitZero, Fault::FullDisk, Fault::EngineFails}) {
            Fixture f;
            if (fault == Fault::EngineFails) {
                f.speechEngine = []() -> ISpeechEngine& {
                    static FailingSpeechEngine failing;
                    return failing;
                };
                f.window = f.Make();
            }
            const QString folder =
                fault == Fault::FullDisk ? f.root.path() + u"/满/"_qs : f.outFolder;
            const FullDisk disk(fault == Fault::FullDisk ? folder : QString());
            if (fault == Fault::FullDisk && !disk.IsMounted()) {
                qInfo("No tmpfs can be mounted here: the full disk is left out");
                continue;
            }
            const QString wave = folder + u"已有.wav"_qs;
            QVERIFY(QDir().mkpath(folder));
            WriteFile(wave, earlier);
            disk.Fill();
            const QStringList before = QDir(folder).entryList(QDir::Files);
            f.dialogs->saveReplies << wave;
            QString message;
            {
                const FileSizeLimit limit(fault == Fault::SizeLimitZero ? 0 : RLIM_INFINITY);
                QVERIFY(limit.IsSet());
                try {
                    f.window->btn6Click();
                } catch (const ESpeechError& e) {
                    message = e.message();
                }
            }
            const QString what = QString::number(int(fault)) + u": "_qs + message;
            QVERIFY2(!message.isEmpty(), qPrintable(what));
            QCOMPARE(f.dialogs->replaceQuestions, QStringList{wave});
            QCOMPARE(QDir(folder).entryList(QDir::Files), before);
            QCOMPARE(ReadFile(wave), earlier);
            QVERIFY(!f.core->fileStream()->isOpen());
            QCOMPARE(f.dialogs->infos.size(), 1);
        }
    }

    // A program named sndrec32 is started by its bare name, shown normally,
    // and nothing else opens; where none starts, the program's own recorder
    // is asked for (here there is none: its error is raised).
    void recorder() {
        Fixture f;
        f.window->btn7Click();
        const FakeDesktop::Call call{u"sndrec32"_qs, {}, {}, IDesktop::ShowMode::Normal};
        QCOMPARE(f.desktop->calls, QList<FakeDesktop::Call>{call});
        QCOMPARE(f.dialogs->infos, QStringList{});
        QVERIFY(f.window->findChildren<QDialog*>().isEmpty());

        f.desktop->accept = false;
        QVERIFY_THROWS_EXCEPTION(Exception, f.window->btn7Click());
        QCOMPARE(f.desktop->calls.size(), 2);
        QVERIFY(f.window->findChildren<QDialog*>().isEmpty());
    }
};

QTEST_MAIN(TestTFrmMainSpeech)
#include "test_tfrmmain_speech.moc"
