// SPDX-License-Identifier: GPL-3.0-or-later
// The application core without any widget: its commands over a recording
// media engine, a recording desktop, a speech engine that writes real wave
// files at once, and a clock the test sets; what it reports through its
// signals and the play log.
#include "announcecore.h"
#include "announcementqueue.h"
#include "fakedesktop.h"
#include "fakemediaengine.h"
#include "instantspeechengine.h"
#include "iprogressjob.h"
#include "ispeechsavewindow.h"
#include "paths.h"
#include "playlog.h"
#include "schedulefakes.h"
#include "schedulerule.h"
#include "speecherror.h"
#include "testfiles.h"
#include "tspfilestream.h"
#include "wavefilewriter.h"

#include <QAbstractFileIconProvider>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>
#include <vector>

using namespace announcer;

namespace {

using State = ICommandTarget::State;
using Error = CommandResult::Error;

//! Speaks a tenth of a second of a tone into every sink at once, so a save
//! writes a real wave file; throws on Post once `broken`.
class WritingSpeechEngine final : public InstantSpeechEngine {
public:
    void post(Request request) override {
        if (broken)
            throw ESpeechError(u"语音合成引擎没有启动。"_qs);
        ++posted;
        for (const Part& part : request.parts)
            said.emplace_back(part.voice, part.text);
        if (!request.sink) {
            request.job->finish({});
            return;
        }
        std::vector<std::int16_t> tone(2205);
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = std::int16_t(i % 50 < 25 ? 8000 : -8000);
        request.sink->begin(sampleRate(), request.job);
        request.sink->write(tone);
        request.sink->end([job = request.job] { job->finish({}); });
    }
    [[nodiscard]] std::shared_ptr<IWaveFile> createWaveFile(const QString& fileName,
                                                            const IWaveFile::Format& f) override {
        return std::make_shared<WaveFileWriter>(fileName, sampleRate(), f);
    }
    bool broken{false};
    //! Each part's voice and text, in order.
    std::vector<std::pair<std::string, QString>> said;
};

//! The window's side of a save, answered from the test's replies; every
//! step it is asked for is kept, in order.
class RecordingSaveWindow final : public ISpeechSaveWindow {
public:
    void showInfo(const QString& text) override { steps << u"info "_qs + text; }
    QString getSaveFileName(const QString& folder, const QString& filter,
                            const QString& offered) override {
        steps << u"dialog %1|%2|%3"_qs.arg(folder, filter, offered);
        return names.isEmpty() ? QString() : names.takeFirst();
    }
    bool confirmReplace(const QString& file) override {
        steps << u"replace "_qs + file;
        return !replies.isEmpty() && replies.takeFirst();
    }
    bool runProgress(const QString& title, const QString&, IProgressJob& job) override {
        steps << u"progress "_qs + title;
        if (duringProgress)
            duringProgress();
        if (cancel) {
            job.cancel();
            return false;
        }
        return job.finished();
    }
    void loadVoiceList() override { steps << u"reload"_qs; }

    QStringList steps;
    QStringList names;
    QList<bool> replies;
    bool cancel{false};
    std::function<void()> duringProgress;
};

//! A core on a program folder of its own, over fakes.
struct Core {
    QTemporaryDir root;
    QString exePath = root.path() + u'/';
    std::shared_ptr<FakeDesktop> desktop = std::make_shared<FakeDesktop>();
    std::shared_ptr<FakeTimeSource> time =
        std::make_shared<FakeTimeSource>(QDateTime(QDate(2013, 10, 15), QTime(8, 30, 0), Qt::UTC));
    WritingSpeechEngine speech;
    FakeMediaEngine* engine{};
    std::unique_ptr<AnnounceCore> core;

    Core() {
        AnnounceCoreParts parts;
        parts.exePath = exePath;
        parts.desktop = desktop;
        auto fake = std::make_unique<FakeMediaEngine>();
        engine = fake.get();
        parts.mediaEngine = std::move(fake);
        parts.speechEngine = [this]() -> ISpeechEngine& { return speech; };
        parts.timeSource = time;
        core = std::make_unique<AnnounceCore>(std::move(parts));
    }

    //! Writes the catalogue and builds it.
    void catalogue(const QByteArray& lumo) {
        WriteFile(exePath + u"lumo.ini"_qs, lumo);
        core->loadCatalogue(QIcon(), std::make_unique<QAbstractFileIconProvider>());
    }

    //! The play log's lines, oldest first, without their time.
    [[nodiscard]] QStringList logged() const {
        QStringList lines;
        for (const PlayLogLine& line : core->playLog().readAll())
            lines.prepend(line.toText().section(u'\t', 1));
        return lines;
    }
};

} // namespace

class TestAnnounceCore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every part is required.
    void refusesMissingParts() {
        AnnounceCoreParts parts;
        parts.exePath = u"/tmp/"_qs;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, AnnounceCore{std::move(parts)});
    }

    // The catalogue is built by the core and announced; its entries come in
    // the list's order, and a command by caption finds the first sound entry.
    void catalogueAndEntryCommands() {
        Core c;
        WriteFile(c.exePath + u"a.wav"_qs, "RIFF");
        WriteFile(c.exePath + u"b.wav"_qs, "RIFF");
        QSignalSpy changed(c.core.get(), &AnnounceCore::catalogueChanged);
        c.catalogue("[欢迎]\n欢迎=.\\a.wav\n[其他]\n欢迎=.\\b.wav\n主页=http://example.com/\n");
        QCOMPARE(changed.size(), 1);
        QCOMPARE(c.core->catalogue()->Items.size(), 3);
        QCOMPARE(c.core->entries(),
                 (QList<ICommandTarget::Entry>{{u"欢迎"_qs, u"欢迎"_qs, true},
                                               {u"其他"_qs, u"欢迎"_qs, true},
                                               {u"其他"_qs, u"主页"_qs, false}}));

        struct Case {
            QString group, caption;
            Error error;
            QString plays;
        };
        for (const Case& k : {Case{{}, u"欢迎"_qs, Error::None, u"a.wav"_qs},
                              Case{u"其他"_qs, u"欢迎"_qs, Error::None, u"b.wav"_qs},
                              Case{{}, u"主页"_qs, Error::NotASound, {}},
                              Case{{}, u"无"_qs, Error::UnknownEntry, {}},
                              Case{u"欢迎"_qs, u"主页"_qs, Error::UnknownEntry, {}}}) {
            c.engine->calls.clear();
            const CommandResult result = c.core->playEntry(k.group, k.caption, PlayOrigin::Hotkey);
            QCOMPARE(result.error, k.error);
            if (k.plays.isEmpty())
                QVERIFY(c.engine->calls.isEmpty());
            else
                QCOMPARE(QFileInfo(c.engine->media()).fileName(), k.plays);
        }
        // No way in from outside opens a web address.
        QVERIFY(c.desktop->calls.isEmpty());
        QCOMPARE(c.core->nowPlaying().title, u"欢迎"_qs);
        // The first play was cut by the second, which still plays.
        QCOMPARE(c.logged(),
                 QStringList{u"快捷键\t被打断（0.0秒）\t"_qs + c.exePath + u"a.wav"_qs});
    }

    // The remote page plays an entry by its place in the list: of two clips
    // with one caption in a group, the one asked for; an entry that is no
    // clip, or a place outside the list, plays nothing. Its plays and speech
    // are logged with the phone's address, and its text is spoken in the
    // language asked for, a tag typed into it read as text.
    void entryByPlaceWithPeer() {
        Core c;
        WriteFile(c.exePath + u"dir/a/提醒.wav"_qs, "RIFF");
        WriteFile(c.exePath + u"dir/b/提醒.wav"_qs, "RIFF");
        c.catalogue("[全部]\n文件夹=.\\dir\\\n主页=http://example.com/\n");
        QCOMPARE(c.core->entries(),
                 (QList<ICommandTarget::Entry>{{u"全部"_qs, u"提醒"_qs, true},
                                               {u"全部"_qs, u"提醒"_qs, true},
                                               {u"全部"_qs, u"主页"_qs, false}}));
        const PlaySource phone{PlayOrigin::Remote, u"192.168.1.23"_qs};
        QVERIFY(c.core->playEntryAt(1, phone).ok());
        const QString played = c.exePath + u"dir/b/提醒.wav"_qs;
        QCOMPARE(Paths::toFileSystem(c.engine->media()), played);
        c.engine->calls.clear();
        QCOMPARE(c.core->playEntryAt(2, phone).error, Error::NotASound);
        QCOMPARE(c.core->playEntryAt(3, phone).error, Error::UnknownEntry);
        QCOMPARE(c.core->playEntryAt(-1, phone).error, Error::UnknownEntry);
        QVERIFY(c.engine->calls.isEmpty());
        QVERIFY(c.desktop->calls.isEmpty());
        c.engine->Finish();

        const QString tagged = u"<LANG LANGID=\"409\">请到前台"_qs;
        QVERIFY(c.core->say(tagged, ICommandTarget::Language::Chinese, phone).ok());
        QCOMPARE(c.speech.said.size(), std::size_t(1));
        QCOMPARE(c.speech.said[0].first, c.speech.voiceFor(0x804)->name);
        QCOMPARE(c.speech.said[0].second, tagged);
        QCOMPARE(c.logged(), (QStringList{u"遥控 192.168.1.23\t已播放\t"_qs + played,
                                          u"遥控 192.168.1.23（语音）\t已播放\t"_qs + tagged}));
    }

    // A double-click's item plays a clip (a missing one is logged as such)
    // and hands anything else to the desktop; a file asked for by path must
    // be there, and nothing is logged when it is not.
    void itemsAndFiles() {
        Core c;
        const QString clip = c.exePath + u"欢迎.wav"_qs;
        WriteFile(clip, "RIFF");
        VoiceItem item;
        item.Target = c.exePath + u"缺.WAV"_qs;
        c.core->playItem(item, PlayOrigin::VoiceList);
        QVERIFY(c.engine->calls.isEmpty());
        item.Target = u"http://example.com/"_qs;
        item.WorkingFolder = u"http:"_qs;
        c.core->playItem(item, PlayOrigin::VoiceList);
        QCOMPARE(c.desktop->calls.size(), 1);
        QCOMPARE(c.desktop->calls[0].target, item.Target);

        QCOMPARE(c.core->playFile(c.exePath + u"无.wav"_qs, PlayOrigin::CommandLine).error,
                 Error::FileMissing);
        QCOMPARE(c.core->playFile(c.exePath, PlayOrigin::CommandLine).error, Error::FileMissing);
        QCOMPARE(c.core->playFile(u"relative.wav"_qs, PlayOrigin::CommandLine).error,
                 Error::BadRequest);
        QVERIFY(c.core->playFile(clip, PlayOrigin::CommandLine).ok());
        QCOMPARE(c.engine->calls, (QStringList{u"Close"_qs, u"Open "_qs + clip, u"Play"_qs}));
        c.engine->Finish();
        QCOMPARE(c.logged(), (QStringList{u"双击\t文件不存在\t"_qs + c.exePath + u"缺.WAV"_qs,
                                          u"命令行\t已播放\t"_qs + clip}));
    }

    // The schedule's plays go through the same path: a late one that is
    // heard to its end is logged as played late at its own second, and the
    // entries that do not play are logged with why.
    void scheduleLogs() {
        Core c;
        const QString clip = c.exePath + u"整点.wav"_qs;
        WriteFile(clip, "RIFF");
        const QDateTime due(QDate(2013, 10, 15), QTime(8, 29, 59), Qt::UTC);
        c.core->playLogged(clip, PlayOrigin::Schedule, due, true);
        c.engine->Finish();
        c.core->logUnplayed(clip, due.addSecs(-1), PlayOutcome::Missed);
        c.core->logUnplayed(clip, due.addSecs(-2), PlayOutcome::RestDay);
        QStringList lines;
        for (const PlayLogLine& line : c.core->playLog().readAll())
            lines << line.toText();
        QCOMPARE(lines, (QStringList{u"2013-10-15 08:29:59\t定时\t延迟播放\t"_qs + clip,
                                     u"2013-10-15 08:29:58\t定时\t错过\t"_qs + clip,
                                     u"2013-10-15 08:29:57\t定时\t休息日\t"_qs + clip}));
    }

    // The chime and the times: each part plays once the one before has
    // ended, each is a line of its own, and a part begun after the entry's
    // second carries the second it began.
    void chimeAndTimes() {
        Core c;
        const QString chime = c.exePath + u"叮咚.wav"_qs;
        const QString clip = c.exePath + u"整点.wav"_qs;
        WriteFile(chime, "RIFF");
        WriteFile(clip, "RIFF");
        c.core->setChime({true, chime, false});
        ScheduleRule rule;
        rule.chime = true;
        rule.times = 2;
        const QDateTime due = c.time->current;
        c.core->playScheduled(clip, due, false, rule);
        QCOMPARE(c.engine->media(), chime);
        c.time->current = due.addSecs(2);
        c.engine->Finish();
        QCOMPARE(c.engine->media(), chime); // the next part once the engine's signals are over
        QTRY_COMPARE(c.engine->media(), clip);
        c.time->current = due.addSecs(5);
        c.engine->Finish();
        QTRY_COMPARE(c.engine->calls.count(u"Open "_qs + clip), 2);
        c.engine->Finish();
        QCoreApplication::processEvents();
        QCOMPARE(c.engine->calls.count(u"Open "_qs + clip), 2);
        QVERIFY(!c.core->announcements().busy());
        QStringList lines;
        for (const PlayLogLine& line : c.core->playLog().readAll())
            lines.prepend(line.toText());
        QCOMPARE(lines, (QStringList{u"2013-10-15 08:30:00\t定时（提示音）\t已播放\t"_qs + chime,
                                     u"2013-10-15 08:30:02\t定时\t已播放\t"_qs + clip,
                                     u"2013-10-15 08:30:05\t定时（第2遍）\t已播放\t"_qs + clip}));

        // The chime plays before every entry when set so, before none when off.
        ScheduleRule plain;
        QCOMPARE((ChimeSetting{true, chime, true}).chimeFor(plain), chime);
        QCOMPARE((ChimeSetting{true, chime, false}).chimeFor(plain), QString());
        QCOMPARE((ChimeSetting{false, chime, true}).chimeFor(rule), QString());
        QCOMPARE((ChimeSetting{true, {}, true}).chimeFor(rule), QString());
    }

    // Cutting and waiting, step by step: what the engine opens and what the
    // log says. A queued entry waits for a clip playing and for the entries
    // before it; an entry that cuts jumps ahead; a clip played by hand ends
    // the entry playing but not those waiting; a paused clip is not waited
    // for; stop all ends everything.
    void queueAndCut() {
        Core c;
        QStringList files;
        for (const char* name : {"手.wav", "甲.wav", "乙.wav", "丙.wav", "叮.wav"}) {
            files << c.exePath + QString::fromUtf8(name);
            WriteFile(files.last(), "RIFF");
        }
        const QString &hand = files[0], &a = files[1], &b = files[2], &cut = files[3],
                      &chime = files[4];
        const auto opened = [&c] { return QFileInfo(c.engine->media()).fileName(); };
        ScheduleRule queued;
        queued.queue = true;
        const ScheduleRule cuts;
        const QDateTime due = c.time->current;

        // Two entries of one second that cut: the first is cut at once, as ever.
        c.core->playScheduled(a, due, false, cuts);
        c.core->playScheduled(b, due, false, cuts);
        QCOMPARE(opened(), u"乙.wav"_qs);
        c.engine->Finish();
        QCoreApplication::processEvents();

        // Queued behind a clip played by hand, then behind the first of them.
        c.core->playFile(hand, PlayOrigin::CommandLine);
        c.core->playScheduled(a, due, false, queued);
        c.core->playScheduled(b, due, false, queued);
        QCOMPARE(opened(), u"手.wav"_qs);
        QCOMPARE(c.core->announcements().waiting(), 2);
        c.engine->Finish();
        QTRY_COMPARE(opened(), u"甲.wav"_qs);
        // One that cuts takes the place of the first, and the second follows it.
        c.core->playScheduled(cut, due, false, cuts);
        QCOMPARE(opened(), u"丙.wav"_qs);
        c.engine->Finish();
        QTRY_COMPARE(opened(), u"乙.wav"_qs);
        c.engine->Finish();
        QCoreApplication::processEvents();
        QVERIFY(!c.core->announcements().busy());

        // A hand play ends the entry's parts left; the entry waiting plays after it.
        ScheduleRule thrice;
        thrice.times = 3;
        c.core->playScheduled(a, due, false, thrice);
        c.core->playScheduled(b, due, false, queued);
        c.core->playFile(hand, PlayOrigin::CommandLine);
        c.engine->Finish();
        QTRY_COMPARE(opened(), u"乙.wav"_qs);
        c.engine->Finish();
        QCoreApplication::processEvents();
        QCOMPARE(c.engine->calls.count(u"Open "_qs + a), 3); // once here

        // A paused clip is not waited for.
        c.core->playFile(hand, PlayOrigin::CommandLine);
        QCOMPARE(c.core->pause().error, Error::None);
        c.core->playScheduled(a, due, false, queued);
        QCOMPARE(opened(), u"甲.wav"_qs);
        c.engine->Finish();
        QCoreApplication::processEvents();

        // Stop all: the chime playing and the entries waiting end.
        c.core->setChime({true, chime, true});
        c.core->playScheduled(a, due, false, cuts);
        c.core->playScheduled(b, due, false, queued);
        QCOMPARE(opened(), u"叮.wav"_qs);
        c.core->stopAll(PlayOrigin::MediaControl);
        QCoreApplication::processEvents();
        QVERIFY(!c.core->announcements().busy());
        QCOMPARE(opened(), u"叮.wav"_qs);

        QCOMPARE(c.logged(), (QStringList{
                                 u"定时\t被打断（0.0秒）\t"_qs + a,
                                 u"定时\t已播放\t"_qs + b,
                                 u"命令行\t已播放\t"_qs + hand,
                                 u"定时\t被打断（0.0秒）\t"_qs + a,
                                 u"定时\t已播放\t"_qs + cut,
                                 u"定时\t已播放\t"_qs + b,
                                 u"定时\t被打断（0.0秒）\t"_qs + a,
                                 u"命令行\t已播放\t"_qs + hand,
                                 u"定时\t已播放\t"_qs + b,
                                 u"命令行\t被打断（0.0秒）\t"_qs + hand,
                                 u"定时\t已播放\t"_qs + a,
                                 u"定时\t已停止（0.0秒）\t"_qs + a,
                                 u"定时\t已停止（0.0秒）\t"_qs + b,
                                 u"定时（提示音）\t已停止（0.0秒）\t"_qs + chime,
                             }));
    }

    // An entry whose file is gone plays nothing, not even its chime, and
    // what plays goes on; a chime that is gone is logged, and the entry plays.
    void missingFiles() {
        Core c;
        const QString chime = c.exePath + u"叮.wav"_qs;
        const QString clip = c.exePath + u"甲.wav"_qs;
        const QString hand = c.exePath + u"手.wav"_qs;
        WriteFile(clip, "RIFF");
        WriteFile(hand, "RIFF");
        c.core->setChime({true, chime, true});
        c.core->playFile(hand, PlayOrigin::CommandLine);
        c.core->playScheduled(c.exePath + u"缺.wav"_qs, c.time->current, false, {});
        QCOMPARE(QFileInfo(c.engine->media()).fileName(), u"手.wav"_qs);
        QCOMPARE(c.engine->playState(), IMediaEngine::State::Playing);
        c.core->playScheduled(clip, c.time->current, false, {});
        QCOMPARE(c.engine->media(), clip);
        c.engine->Finish();
        QCOMPARE(c.logged(), (QStringList{u"定时\t文件不存在\t"_qs + c.exePath + u"缺.wav"_qs,
                                          u"定时（提示音）\t文件不存在\t"_qs + chime,
                                          u"命令行\t被打断（0.0秒）\t"_qs + hand,
                                          u"定时\t已播放\t"_qs + clip}));
    }

    // What plays, as the signals tell it: the clip's state, pause and
    // resume, a stop, and a play again after the stop (a play of its own).
    void nowPlayingPauseResumeStop() {
        Core c;
        const QString clip = c.exePath + u"长.wav"_qs;
        WriteFile(clip, "RIFF");
        QSignalSpy changed(c.core.get(), &ICommandTarget::nowPlayingChanged);
        QCOMPARE(c.core->nowPlaying(), ICommandTarget::NowPlaying{});
        QCOMPARE(c.core->pause().error, Error::NothingPlaying);
        QCOMPARE(c.core->resume(PlayOrigin::MediaControl).error, Error::NothingPlaying);

        QVERIFY(c.core->playFile(clip, PlayOrigin::CommandLine).ok());
        QVERIFY(!changed.isEmpty());
        c.engine->Progress(1.5, 10);
        ICommandTarget::NowPlaying now = c.core->nowPlaying();
        QCOMPARE(now.state, State::Playing);
        QCOMPARE(now.file, clip);
        QCOMPARE(now.title, u"长.wav"_qs);
        QCOMPARE(now.length, 10.0);
        QCOMPARE(now.position, 1.5);

        changed.clear();
        QVERIFY(c.core->togglePause(PlayOrigin::MediaControl).ok());
        QCOMPARE(c.core->nowPlaying().state, State::Paused);
        QVERIFY(!changed.isEmpty());
        QVERIFY(c.core->resume(PlayOrigin::MediaControl).ok());
        QCOMPARE(c.core->nowPlaying().state, State::Playing);
        c.core->stopAll(PlayOrigin::Hotkey);
        QCOMPARE(c.core->nowPlaying().state, State::Stopped);
        QCOMPARE(c.core->pause().error, Error::NothingPlaying);
        // With nothing playing, a stop reaches no engine.
        const QStringList calls = c.engine->calls;
        c.core->stopAll(PlayOrigin::Hotkey);
        QCOMPARE(c.engine->calls, calls);

        QVERIFY(c.core->resume(PlayOrigin::MediaControl).ok());
        QCOMPARE(c.core->nowPlaying().state, State::Playing);
        c.core->finishPlayLog();
        QCOMPARE(c.logged(), (QStringList{u"命令行\t已停止（1.5秒）\t"_qs + clip,
                                          u"媒体控制\t已停止（0.0秒）\t"_qs + clip}));
    }

    // Speech: a preview is logged with what was said (marked as speech when
    // it comes from elsewhere), is what plays while heard, and stops with
    // stop all; a command's text is checked first and the engine's failure
    // is its answer. A show asks for the window.
    void speechAndShow() {
        Core c;
        c.core->speak(u"星禾网吧\r\n欢迎你！"_qs, ICommandTarget::Language::Chinese,
                      PlayOrigin::Speech);
        QVERIFY(
            c.core->say(u"请到前台"_qs, ICommandTarget::Language::English, PlayOrigin::CommandLine)
                .ok());
        QCOMPARE(c.speech.posted.load(), 2);
        QCOMPARE(c.logged(), (QStringList{u"语音\t已播放\t星禾网吧 欢迎你！"_qs,
                                          u"命令行（语音）\t已播放\t请到前台"_qs}));
        QCOMPARE(
            c.core->say(u"  "_qs, ICommandTarget::Language::Chinese, PlayOrigin::CommandLine).error,
            Error::TextEmpty);
        QCOMPARE(c.core
                     ->say(QString(2001, u'字'), ICommandTarget::Language::Chinese,
                           PlayOrigin::CommandLine)
                     .error,
                 Error::TextTooLong);
        c.speech.broken = true;
        const CommandResult failed =
            c.core->say(u"请到前台"_qs, ICommandTarget::Language::Chinese, PlayOrigin::Hotkey);
        QCOMPARE(failed.error, Error::Failed);
        QCOMPARE(failed.message, u"语音合成引擎没有启动。"_qs);
        QVERIFY_THROWS_EXCEPTION(
            ESpeechError,
            c.core->speak(u"你好"_qs, ICommandTarget::Language::Chinese, PlayOrigin::Speech));
        QCOMPARE(c.logged().size(), 2);

        QSignalSpy shown(c.core.get(), &AnnounceCore::showWindowRequested);
        c.core->show();
        QCOMPARE(shown.size(), 1);
    }

    // A save asks the window its questions in their order: the estimate,
    // the dialog in the output folder (made first), a replace question for
    // a file that is there (no: the dialog again, offering the name chosen),
    // the progress, the success box, and the voice list rebuilt for a file
    // in the program folder. The name chosen is offered at the next save;
    // while the save is written, speech from outside is refused.
    void saveAsksInOrder() {
        Core c;
        const QString folder = c.exePath + u"tool/自定义"_qs;
        const QString kept = folder + u"/已有"_qs;
        const QString chosen = folder + u"/新"_qs;
        QVERIFY(QDir().mkpath(folder));
        WriteFile(kept + u".wav"_qs, "earlier");
        RecordingSaveWindow window;
        window.names << kept << chosen;
        window.replies << false;
        CommandResult saidMeanwhile;
        window.duringProgress = [&] {
            saidMeanwhile =
                c.core->say(u"你好"_qs, ICommandTarget::Language::Chinese, PlayOrigin::CommandLine);
        };
        c.core->saveSpeech(u"你好.\r\n"_qs, window);
        const QString dialog = u"dialog "_qs + folder + u"|Wave files(*.wav)|*.wav|"_qs;
        QCOMPARE(
            window.steps,
            (QStringList{u"info 转换可能要花0秒（≈0分）钟,转换时请耐心等待！"_qs, dialog,
                         u"replace "_qs + kept + u".wav"_qs, dialog + kept, u"progress 正在转换"_qs,
                         u"info 文本已成功转换为声音文件,并存放在"_qs + chosen + u".wav"_qs,
                         u"reload"_qs}));
        QCOMPARE(saidMeanwhile.error, Error::Failed);
        QCOMPARE(ReadFile(kept + u".wav"_qs), QByteArray("earlier"));
        QVERIFY(QFileInfo(chosen + u".wav"_qs).size() > 44);
        QCOMPARE(c.core->saveFileName(), chosen);
        QVERIFY(!c.core->fileStream()->isOpen());

        // Elsewhere: no rebuild. Cancelled in the progress: no file, no box.
        const QTemporaryDir other;
        const QString elsewhere = other.path() + u"/x"_qs;
        window.steps.clear();
        window.names << elsewhere;
        c.core->saveSpeech(u"你好"_qs, window);
        QCOMPARE(window.steps.size(), 4);
        QVERIFY(window.steps[1].endsWith(u'|' + chosen));
        QVERIFY(window.steps.last().startsWith(u"info 文本已成功"_qs));
        window.steps.clear();
        window.names << chosen + u"2"_qs;
        window.cancel = true;
        c.core->saveSpeech(u"你好"_qs, window);
        QCOMPARE(window.steps.last(), u"progress 正在转换"_qs);
        QVERIFY(!QFile::exists(chosen + u"2.wav"_qs));
        // Cancelled in the dialog: the estimate and the dialog, nothing more.
        window.steps.clear();
        window.cancel = false;
        c.core->saveSpeech(u"你好"_qs, window);
        QCOMPARE(window.steps.size(), 2);
        QCOMPARE(c.core->saveFileName(), chosen + u"2"_qs);
        // Saves log nothing: they are not heard.
        QCOMPARE(c.logged(), QStringList{});
    }
};

QTEST_MAIN(TestAnnounceCore)
#include "test_announcecore.moc"
