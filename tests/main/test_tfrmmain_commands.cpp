// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindowfixture.h"
#include "playlog.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace announcer;

namespace {

using State = ICommandTarget::State;
using Error = CommandResult::Error;

//! The play log's lines of the window's folder, oldest first.
QStringList logLines(const QString& exePath) {
    QStringList lines;
    // QDir sorts by name unless told otherwise, so the order is oldest first only while the file
    // names sort by age. The folder's path must end in a slash, as the names are appended to it
    // directly.
    for (const QString& name : QDir(exePath + u"log"_qs).entryList({u"playlog-*.txt"_qs})) {
        QFile file(exePath + u"log/"_qs + name);
        // A file that cannot be opened adds no lines. Skipping empty parts drops the one after a
        // final newline, so the list's size is the number of log lines.
        if (file.open(QIODevice::ReadOnly))
            lines += QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    return lines;
}

} // namespace

//! The commands from outside carried out by the core under the real window,
//! over fakes.
class TestTFrmMainCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commandsGoThroughTheWindow() {
        MainWindowFixture f;
        // Four bytes will do, as nothing decodes the clip: the engine under the window is a fake.
        WriteFile(f.exePath + u"a.wav"_qs, "RIFF");
        WriteFile(f.exePath + u"b.wav"_qs, "RIFF");
        // Two groups hold an entry of the same name with different files, so a play can show that
        // the group was heeded. The third entry is no sound.
        WriteFile(f.exePath + u"lumo.ini"_qs,
                  "[欢迎语音]\n欢迎=.\\a.wav\n[其他]\n欢迎=.\\b.wav\n主页=http://example.com/\n");
        auto window = f.Make();
        AnnounceCore& target = *f.core;
        // Connected before the first play, since a spy misses what was emitted earlier.
        QSignalSpy changed(&target, &ICommandTarget::nowPlayingChanged);

        QCOMPARE(target.entries(), (QList<ICommandTarget::Entry>{{u"欢迎语音"_qs, u"欢迎"_qs, true},
                                                                 {u"其他"_qs, u"欢迎"_qs, true},
                                                                 {u"其他"_qs, u"主页"_qs, false}}));
        // Only sounds: a web address is not handed to the desktop.
        QCOMPARE(target.playEntry({}, u"主页"_qs, PlayOrigin::CommandLine).error, Error::NotASound);
        QCOMPARE(target.playEntry({}, u"无"_qs, PlayOrigin::CommandLine).error,
                 Error::UnknownEntry);
        QVERIFY(f.desktop->calls.isEmpty());
        QCOMPARE(target.playFile(f.exePath + u"c.wav"_qs, PlayOrigin::CommandLine).error,
                 Error::FileMissing);
        // A folder exists on disk, yet it gets the same answer as a file that is not there.
        QCOMPARE(target.playFile(f.exePath, PlayOrigin::CommandLine).error, Error::FileMissing);

        QVERIFY(target.playEntry(u"其他"_qs, u"欢迎"_qs, PlayOrigin::CommandLine).ok());
        // The ini's path is relative and has backslashes, so slashes and dot segments are evened
        // out before comparing. a.wav here would mean the group was ignored.
        QCOMPARE(QDir::cleanPath(f.engine->media().replace(u'\\', u'/')), f.exePath + u"b.wav"_qs);
        QVERIFY(!changed.isEmpty());
        ICommandTarget::NowPlaying now = target.nowPlaying();
        QCOMPARE(now.state, State::Playing);
        QCOMPARE(now.title, u"欢迎"_qs);

        QVERIFY(target.pause().ok());
        QCOMPARE(target.nowPlaying().state, State::Paused);
        QVERIFY(target.togglePause(PlayOrigin::MediaControl).ok());
        QCOMPARE(target.nowPlaying().state, State::Playing);
        target.stopAll(PlayOrigin::Hotkey);
        QCOMPARE(target.nowPlaying().state, State::Stopped);
        QCOMPARE(target.pause().error, Error::NothingPlaying);
        // Play after a stop: the clip again, a play of its own.
        QVERIFY(target.resume(PlayOrigin::MediaControl).ok());
        QCOMPARE(target.nowPlaying().state, State::Playing);
        // The window's media key stops it.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_MediaStop);
        QCOMPARE(target.nowPlaying().state, State::Stopped);

        const QStringList lines = logLines(f.exePath);
        // One line for each play, not for each command: the first runs from playEntry to stopAll,
        // with the pause and its toggle inside it, the second from resume to the media key.
        QCOMPARE(lines.size(), 2);
        // The origin is that of the command that began the play: the command line, though a hotkey
        // stopped it.
        QVERIFY2(lines[0].contains(u"\t命令行\t已停止"_qs), qPrintable(lines[0]));
        QVERIFY2(lines[1].contains(u"\t媒体控制\t已停止"_qs), qPrintable(lines[1]));
    }

    //! A speech engine's error is the command's answer, not an error box.
    void speechErrorIsAnswered() {
        MainWindowFixture f;
        auto window = f.Make();
        AnnounceCore& target = *f.core;
        const CommandResult result =
            target.say(u"请到前台"_qs, ICommandTarget::Language::Chinese, PlayOrigin::CommandLine);
        QCOMPARE(result.error, Error::Failed);
        QVERIFY(result.message.contains(u"no speech engine"_qs));
        QVERIFY(f.errors.isEmpty());
        // The same window has no engine to speak with, yet the error is not Failed: the length is
        // refused ahead of the engine's own error.
        QCOMPARE(target
                     .say(QString(2001, u'字'), ICommandTarget::Language::Chinese,
                          PlayOrigin::CommandLine)
                     .error,
                 Error::TextTooLong);
    }
};

QTEST_MAIN(TestTFrmMainCommands)
#include "test_tfrmmain_commands.moc"
