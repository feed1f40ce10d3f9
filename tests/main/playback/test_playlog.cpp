// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakemediaengine.h"
#include "mediaengineproxy.h"
#include "playfile.h"
#include "playlog.h"
#include "playlogline.h"
#include "playlogtext.h"
#include "playtracker.h"
#include "testfiles.h"

#include <QDir>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <ctime>
#include <optional>

#include <sys/resource.h>

using namespace announcer;

namespace {

// Checks that plays are logged as tab-separated text lines and read back from them, and that the
// log survives month changes, clock jumps and failed writes. The first tests turn PlayLogLine
// values into text and back, or feed in text that must be refused. The next ones append lines to a
// PlayLog in a temporary folder and look at its files and at readAll, which gives the newest line
// first. The last ones run plays through a PlayTracker on a fake engine or a proxy, end them in
// different ways and compare the lines this leaves in the log. The helpers at the top change state
// of the whole process, namely the message handler, the logging rules and TZ, and put it back when
// they go out of scope.
QDateTime at(const QString& text) {
    return QDateTime::fromString(text, u"yyyy-MM-dd HH:mm:ss"_qs);
}

QStringList texts(const QList<PlayLogLine>& lines) {
    QStringList out;
    for (const PlayLogLine& line : lines)
        out << line.toText();
    return out;
}

//! The messages of announcer.playback while it lives.
class PlaybackMessages {
public:
    // A message handler is a plain function pointer, so the lambda can capture nothing and finds
    // its list through the static s_lines. That pointer has to be set before the handler is
    // installed. setFilterRules replaces the rules in force, so the info=false rule of
    // initTestCase stops applying here.
    PlaybackMessages() {
        s_lines = &m_lines;
        QLoggingCategory::setFilterRules(u"announcer.playback.info=true"_qs);
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext& context, const QString& text) {
                // Messages of other categories are dropped while this handler is installed, as
                // they are not passed on to the previous one.
                if (s_lines && QLatin1String(context.category) == "announcer.playback")
                    *s_lines << text;
            });
    }
    // The old handler comes back before s_lines is cleared and m_lines goes away, so no message is
    // written to a dead list. The filter rule is set again by its text, which must stay the same
    // as in initTestCase.
    ~PlaybackMessages() {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(u"announcer.*.info=false"_qs);
        s_lines = nullptr;
    }
    [[nodiscard]] const QStringList& Lines() const { return m_lines; }

private:
    // One pointer for the whole process, so only one PlaybackMessages may live at a time: a second
    // would take over the messages, and the first of the two to go would clear the pointer for
    // both.
    static inline QStringList* s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous{};
};

//! Sets the zone of local time while it lives.
class LocalZone {
public:
    // The members save the old TZ in the initialiser list, before the body overwrites it. tzset
    // makes the C library take up the new value.
    explicit LocalZone(const QByteArray& zone)
        : m_before{qgetenv("TZ")}
        , m_had{qEnvironmentVariableIsSet("TZ")} {
        qputenv("TZ", zone);
        tzset();
    }
    // qgetenv returns an empty array both for an unset TZ and for an empty one. m_had tells the
    // two apart, so a variable that was not there is removed again instead of being left behind
    // empty.
    ~LocalZone() {
        if (m_had)
            qputenv("TZ", m_before);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_before;
    bool m_had;
};

} // namespace

// Qt Test runs the private slots as tests. A slot named with _data fills the table for the slot of
// the same name, which then runs once per row. Tests that touch files make their own temporary
// folder, so no lines pass from one to the next.
class TestPlayLog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the tests and keeps the program's info messages out of the test output.
    // aFullDiskLeavesNoCutLine turns those of announcer.playback on again for its own length.
    void initTestCase() { QLoggingCategory::setFilterRules(u"announcer.*.info=false"_qs); }

    void lineTexts_data() {
        QTest::addColumn<int>("origin");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("late");
        QTest::addColumn<double>("heard");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        using O = PlayOutcome;
        // Adds one row and leaves out the date, which is the same for all of them. The origin goes
        // in as a bare number: 0 is written 定时, 1 双击 and 2 语音, so changing the order of PlayOrigin
        // breaks these rows.
        const auto row = [](const char* name, int origin, O outcome, const char* file,
                            const char* text, bool late = false, double heard = 0) {
            QTest::newRow(name) << origin << int(outcome) << late << heard
                                << QString::fromUtf8(file) << QString::fromUtf8(text);
        };
        row("schedule, played", 0, O::Played, "/v/a.wav", "定时\t已播放\t/v/a.wav");
        row("voice list, missing", 1, O::FileMissing, "D:\\v\\b.mp3",
            "双击\t文件不存在\tD:\\v\\b.mp3");
        row("speech, played", 2, O::Played, "明天上午十点停电", "语音\t已播放\t明天上午十点停电");
        row("undecodable", 0, O::Undecodable, "/x.wav", "定时\t无法播放\t/x.wav");
        row("late", 0, O::PlayedLate, "/x.wav", "定时\t延迟播放\t/x.wav");
        row("missed", 0, O::Missed, "/x.wav", "定时\t错过\t/x.wav");
        row("kept silent by an exception day", 0, O::RestDay, "/x.wav", "定时\t休息日\t/x.wav");
        // Below a minute the time heard has one decimal, so 1.2 gives 1.2秒 and the 59.94 of a
        // later row gives 59.9秒.
        row("cut", 1, O::Cut, "/x.wav", "双击\t被打断（1.2秒）\t/x.wav", false, 1.2);
        row("cut at once", 0, O::Cut, "/x.wav", "定时\t被打断（0.0秒）\t/x.wav");
        row("cut, begun late", 0, O::Cut, "/x.wav", "定时\t延迟播放，被打断（0.4秒）\t/x.wav", true,
            0.4);
        row("stopped", 1, O::Stopped, "/x.wav", "双击\t已停止（59.9秒）\t/x.wav", false, 59.94);
        // From a minute on, the time is written in whole minutes and two-digit seconds: 725.2 is
        // 12 × 60 + 5.2, hence 12分05秒.
        row("stopped after minutes", 1, O::Stopped, "/x.mp4", "双击\t已停止（12分05秒）\t/x.mp4",
            false, 725.2);
        row("no sound output", 0, O::NoSoundOutput, "/x.wav", "定时\t无声音输出\t/x.wav");
        row("no sound output, begun late", 0, O::NoSoundOutput, "/x.wav",
            "定时\t延迟播放，无声音输出\t/x.wav", true);
        // Tab and line break separate fields and lines in the log, so inside a name they would
        // split the line. Each becomes one space, and the line keeps its four fields.
        row("tabs and line breaks in a name become spaces", 1, O::Played, "/a\tb\nc\rd.wav",
            "双击\t已播放\t/a b c d.wav");
        // The file field is empty but its tab is still written, so the line has four fields and
        // can be read back.
        row("an empty path", 0, O::FileMissing, "", "定时\t文件不存在\t");
    }
    void lineTexts() {
        QFETCH(int, origin);
        QFETCH(int, outcome);
        QFETCH(bool, late);
        QFETCH(double, heard);
        QFETCH(QString, file);
        QFETCH(QString, text);
        PlayLogLine line{at(u"2026-12-16 22:00:00"_qs), static_cast<PlayOrigin>(origin),
                         static_cast<PlayOutcome>(outcome), file};
        line.late = late;
        line.heard = heard;
        QCOMPARE(line.toText(), u"2026-12-16 22:00:00\t"_qs + text);
        const auto back = PlayLogLine::fromText(line.toText());
        QVERIFY(back);
        // The texts are compared, not the whole lines, because writing loses detail: 59.94 seconds
        // are written as 59.9, and a tab in a name comes back as a space. Writing the line that
        // was read must give the same text again.
        QCOMPARE(back->toText(), line.toText());
        QCOMPARE(back->outcome, line.outcome);
        QCOMPARE(back->late, late);
    }

    //! The ways in from outside the window: a file each, and speech asked for
    //! from the command line, which says so beside its origin and is read
    //! back as speech, not a file. A phone's plays name its address.
    void originsFromOutside() {
        struct Case {
            PlayOrigin origin;
            bool spoken;
            const char* text;
            const char* peer = "";
        };
        for (const Case& c :
             {Case{PlayOrigin::CommandLine, false, "命令行\t已播放\t/v/a.wav"},
              Case{PlayOrigin::Hotkey, false, "快捷键\t已播放\t/v/a.wav"},
              Case{PlayOrigin::MediaControl, false, "媒体控制\t已播放\t/v/a.wav"},
              Case{PlayOrigin::CommandLine, true, "命令行（语音）\t已播放\t/v/a.wav"},
              Case{PlayOrigin::Remote, false, "遥控\t已播放\t/v/a.wav"},
              Case{PlayOrigin::Remote, false, "遥控 192.168.1.23\t已播放\t/v/a.wav",
                   "192.168.1.23"},
              Case{PlayOrigin::Remote, true, "遥控 fe80::1%wlan0（语音）\t已播放\t/v/a.wav",
                   "fe80::1%wlan0"}}) {
            PlayLogLine line{at(u"2026-12-16 22:00:00"_qs), c.origin, PlayOutcome::Played,
                             u"/v/a.wav"_qs};
            line.spoken = c.spoken;
            line.peer = QString::fromUtf8(c.peer);
            QCOMPARE(line.toText(), u"2026-12-16 22:00:00\t"_qs + QString::fromUtf8(c.text));
            const auto back = PlayLogLine::fromText(line.toText());
            QVERIFY2(back, c.text);
            // Nothing is rounded or replaced in these lines, so the line read back must equal the
            // original as a whole, the address and the speech mark included.
            QCOMPARE(*back, line);
            QCOMPARE(back->isSpeech(), c.spoken);
        }
        // Speech as an origin does not take the speech mark as well, so this line is refused.
        QVERIFY(!PlayLogLine::fromUtf8("2026-12-16 22:00:00\t语音（语音）\t已播放\ta"));
        // What is no address is not written as one, nor read as one.
        PlayLogLine odd{at(u"2026-12-16 22:00:00"_qs), PlayOrigin::Remote, PlayOutcome::Played,
                        u"/v/a.wav"_qs};
        // Brackets and a space inside an address could not be told from the marks that follow it.
        // The whole address is left out and the line is still written, with the bare origin 遥控.
        odd.peer = u"1.2.3.4（语音） x"_qs;
        QCOMPARE(odd.toText(), u"2026-12-16 22:00:00\t遥控\t已播放\t/v/a.wav"_qs);
        // Refused in turn: a space with no address after it, an address with a space inside, one
        // that is not an address at all, and an address behind an unknown origin.
        for (const char* text : {"2026-12-16 22:00:00\t遥控 \t已播放\ta",
                                 "2026-12-16 22:00:00\t遥控 1.2.3.4 5\t已播放\ta",
                                 "2026-12-16 22:00:00\t遥控 一\t已播放\ta",
                                 "2026-12-16 22:00:00\t别处 1.2.3.4\t已播放\ta"})
            QVERIFY2(!PlayLogLine::fromUtf8(text), text);
    }

    //! A scheduled entry's chime and its repeats say so beside the origin,
    //! and read back as such; nothing else carries those marks.
    void chimeAndRepeatLines() {
        // A pass of 0 writes no repeat mark, and the marks begin with the second pass as 第2遍. The
        // first pass has no written form, which is why 第1遍 is among the refused lines below.
        struct Case {
            bool chime;
            int pass;
            const char* text;
        };
        for (const Case& c : {Case{true, 0, "定时（提示音）\t已播放\t/v/叮.wav"},
                              Case{false, 2, "定时（第2遍）\t已播放\t/v/叮.wav"},
                              Case{false, 10, "定时（第10遍）\t已播放\t/v/叮.wav"}}) {
            PlayLogLine line{at(u"2026-12-16 22:00:00"_qs), PlayOrigin::Schedule,
                             PlayOutcome::Played, u"/v/叮.wav"_qs};
            line.chime = c.chime;
            line.pass = c.pass;
            QCOMPARE(line.toText(), u"2026-12-16 22:00:00\t"_qs + QString::fromUtf8(c.text));
            const auto back = PlayLogLine::fromText(line.toText());
            QVERIFY2(back, c.text);
            QCOMPARE(*back, line);
        }
        // The reader takes only what the writer produces. It refuses a chime mark on a double
        // click, pass 1, a leading zero, a missing or non-digit number, both marks together, and a
        // repeat on a command line play.
        for (const char* text : {"2026-12-16 22:00:00\t双击（提示音）\t已播放\ta",
                                 "2026-12-16 22:00:00\t定时（第1遍）\t已播放\ta",
                                 "2026-12-16 22:00:00\t定时（第02遍）\t已播放\ta",
                                 "2026-12-16 22:00:00\t定时（第遍）\t已播放\ta",
                                 "2026-12-16 22:00:00\t定时（第x遍）\t已播放\ta",
                                 "2026-12-16 22:00:00\t定时（第2遍）（提示音）\t已播放\ta",
                                 "2026-12-16 22:00:00\t命令行（第2遍）\t已播放\ta"})
            QVERIFY2(!PlayLogLine::fromUtf8(text), text);
    }

    void foreignLinesAreNotOurs() {
        // Each text breaks one rule of the format, among them: four fields exactly, a real date
        // with two-digit hours, known origins and outcomes, and a time heard with a cut but not
        // with a plain play. 60.0秒 and 1分60秒 are refused because 60 seconds are written as a full
        // minute. The late prefix goes with neither 已播放 nor 错过.
        for (const char* text :
             {"", "hello", "2026-12-16 22:00:00\t定时\t已播放",
              "2026-13-16 22:00:00\t定时\t已播放\t/a", "2026-12-16 22:00:00\t别处\t已播放\t/a",
              "2026-12-16 22:00:00\t定时\t好\t/a", "2026-12-16 22:00:00\t定时\t已播放\t/a\tb",
              "2026-12-16 2:00:00\t定时\t已播放\t/a", "2026-12-16 22:00:00 \t定时\t已播放\t/a",
              "2026-12-16 22:00:00\t定时\t被打断\t/a",
              "2026-12-16 22:00:00\t定时\t已播放（1.0秒）\t/a",
              "2026-12-16 22:00:00\t定时\t被打断（60.0秒）\t/a",
              "2026-12-16 22:00:00\t定时\t被打断（1分60秒）\t/a",
              "2026-12-16 22:00:00\t定时\t延迟播放，已播放\t/a",
              "2026-12-16 22:00:00\t定时\t延迟播放，错过\t/a",
              // cut inside a character, as a full disk left lines before
              "2026-12-16 22:00:00\t定时\t已播放\t/voice/\xe6\xac"})
            QVERIFY2(!PlayLogLine::fromUtf8(text), text);
        // Lines written on Windows read as well.
        QVERIFY(PlayLogLine::fromUtf8("2026-12-16 22:00:00\t定时\t已播放\t/a.wav\r"));
    }

    //! One file per month; a new month's first line removes the files of
    //! months more than a year before it, and only the log's own files.
    void rotation() {
        QTemporaryDir dir;
        PlayLog log(dir.filePath(u"log"_qs));
        // Fills November 2025 to November 2026, 13 files. They are written directly and not
        // through append, so no old month is removed while the folder is being set up.
        for (int m = 0; m < 13; ++m) {
            const QDate month = QDate(2025, 11, 1).addMonths(m);
            WriteFile(log.fileOf(month),
                      (month.toString(u"yyyy-MM-dd"_qs) + u" 08:00:00\t定时\t已播放\t/a.wav\n"_qs)
                          .toUtf8());
        }
        WriteFile(dir.filePath(u"log/notes.txt"_qs), "mine");
        // The name begins like a month's file but holds no month, so the clean-up must leave it
        // alone.
        WriteFile(dir.filePath(u"log/playlog-old.txt"_qs), "mine");
        log.append({at(u"2026-12-16 22:00:00"_qs), PlayOrigin::Schedule, PlayOutcome::Played,
                    u"/b.wav"_qs});
        log.append(
            {at(u"2026-12-16 22:00:01"_qs), PlayOrigin::Speech, PlayOutcome::Played, u"hi"_qs});
        QStringList names = QDir(log.folder()).entryList(QDir::Files, QDir::Name);
        // The month written and the eleven before it stay, January to December 2026, beside the
        // two files that are not the log's. November and December 2025 are gone.
        QCOMPARE(names.size(), 12 + 2);
        QVERIFY(!names.contains(u"playlog-2025-11.txt"_qs));
        QVERIFY(!names.contains(u"playlog-2025-12.txt"_qs));
        QVERIFY(names.contains(u"playlog-2026-01.txt"_qs));
        QVERIFY(names.contains(u"notes.txt"_qs));
        const QStringList lines = texts(log.readAll());
        // One line from each of the eleven older months still there, and the two just appended.
        QCOMPARE(lines.size(), 11 + 2);
        QCOMPARE(lines.first(), u"2026-12-16 22:00:01\t语音\t已播放\thi"_qs);
        QCOMPARE(lines.last(), u"2026-01-01 08:00:00\t定时\t已播放\t/a.wav"_qs);
    }

    //! A clock set back years writes its month beside twelve newer files:
    //! neither its lines nor the newer months are removed.
    void aClockSetBackKeepsItsMonth() {
        QTemporaryDir dir;
        PlayLog log(dir.filePath(u"log"_qs));
        // All twelve files hold the same line of January. That is enough here, because what is
        // kept or removed goes by the month in the file name.
        for (int m = 0; m < 12; ++m)
            WriteFile(log.fileOf(QDate(2026, 1, 1).addMonths(m)),
                      "2026-01-01 08:00:00\t定时\t已播放\t/a.wav\n");
        // The first append starts the file of January 2000 and the second finds it there. Were old
        // files removed by counting from the newest month, the line just written would be lost.
        for (const char* time : {"2000-01-01 00:00:05", "2000-01-01 00:00:07"})
            QVERIFY(log.append({at(QString::fromLatin1(time)), PlayOrigin::Schedule,
                                PlayOutcome::Played, u"/b.wav"_qs}));
        QCOMPARE(
            FileLines(log.fileOf(QDate(2000, 1, 1))),
            u"2000-01-01 00:00:05\t定时\t已播放\t/b.wav|2000-01-01 00:00:07\t定时\t已播放\t/b.wav"_qs);
        QCOMPARE(log.months().size(), 13);
        // The clock put right: the month of 2000, and January 2026, are more
        // than a year before the month written.
        QVERIFY(log.append({at(u"2027-01-02 09:00:00"_qs), PlayOrigin::Schedule,
                            PlayOutcome::Played, u"/b.wav"_qs}));
        QVERIFY(!QFile::exists(log.fileOf(QDate(2000, 1, 1))));
        // The 13 months and the new one make 14, less January 2000 and January 2026. What remains
        // runs from February 2026 to January 2027, and months() lists the newest first.
        QCOMPARE(log.months().size(), 12);
        QCOMPARE(log.months().first().month, QDate(2027, 1, 1));
        QCOMPARE(log.months().last().month, QDate(2026, 2, 1));
    }

    //! A log that cannot be written drops its line and stands in no one's way.
    void anUnwritableLogIsPassedOver() {
        QTemporaryDir dir;
        // A plain file takes the name of the folder, so neither the folder nor a month's file in
        // it can be made.
        WriteFile(dir.filePath(u"log"_qs), "a file where the folder should be");
        PlayLog log(dir.filePath(u"log"_qs));
        QVERIFY(!log.append({at(u"2026-12-16 22:00:00"_qs), PlayOrigin::Schedule,
                             PlayOutcome::Played, u"/b.wav"_qs}));
        QVERIFY(log.readAll().isEmpty());
        QCOMPARE(log.lostLines(), 1);
    }

    //! On a full disk (here: a file size limit) a line is written whole or
    //! not at all, and the next line that fits starts a line of its own; the
    //! lines lost are counted, with one message when the loss begins and one
    //! when it ends.
    void aFullDiskLeavesNoCutLine() {
        // Lowers the size limit for files so that a write stops partway, as on a full disk, then
        // lifts it and appends again. The messages and the lost count are checked on both sides of
        // the change.
        QTemporaryDir dir;
        PlayLog log(dir.filePath(u"log"_qs));
        QSignalSpy lost(&log, &PlayLog::lineLost);
        const auto line = [](const char* time) {
            return PlayLogLine{at(QString::fromLatin1(time)), PlayOrigin::Schedule,
                               PlayOutcome::Played, u"/voice/欢迎光临.wav"_qs};
        };
        QVERIFY(log.append(line("2026-12-16 22:00:00")));
        const QString path = log.fileOf(QDate(2026, 12, 16));
        const QByteArray before = ReadFile(path);
        PlaybackMessages messages;
        {
            // Going over the limit raises SIGXFSZ, which ends the process by default. With the
            // signal ignored, the write fails with an error that the log can handle.
            const auto previous = std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
            // Only the soft limit in the copy is lowered. The hard limit stays as it was, so the
            // process may raise the soft one again afterwards.
            rlimit small = limit;
            // The next line would stop inside "欢" (its 45th byte).
            small.rlim_cur = rlim_t(before.size() + 45);
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
            // The results are kept and checked only after the limit is lifted. A failing check
            // returns from the test at once and would leave the low limit in force for the tests
            // that follow.
            const bool first = log.append(line("2026-12-16 22:00:01"));
            const bool second = log.append(line("2026-12-16 22:00:02"));
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
            std::signal(SIGXFSZ, previous);
            QVERIFY(!first);
            QVERIFY(!second);
        }
        // The 45 bytes that still fitted must be gone again: the file is byte for byte what it was
        // before the two failed lines.
        QCOMPARE(ReadFile(path), before);
        QCOMPARE(log.lostLines(), 2);
        // The signal comes for each lost line, while the message comes once for the whole run of
        // losses and names the file.
        QCOMPARE(lost.size(), 2);
        QCOMPARE(messages.Lines().size(), 1);
        QVERIFY2(messages.Lines()[0].contains(path), qPrintable(messages.Lines()[0]));

        QVERIFY(log.append(line("2026-12-16 22:00:03")));
        QCOMPARE(messages.Lines().size(), 2);
        // The message at the end of the loss gives the number of lines lost. The spaces around the
        // 2 keep a digit of the path or of a time from passing for it.
        QVERIFY2(messages.Lines()[1].contains(u" 2 "_qs), qPrintable(messages.Lines()[1]));
        QCOMPARE(ReadFile(path), before + line("2026-12-16 22:00:03").toText().toUtf8() + '\n');

        // A file that an older writer left ending inside a line.
        WriteFile(path, before + "2026-12-16 22:00:04\t定时\t已播放\t/voice/\xe6\xac");
        // The file now ends without a line break. Appending straight onto it would join the new
        // line to the stump and lose both, so the new line must start on its own. The stump itself
        // is not read back.
        QVERIFY(log.append(line("2026-12-16 22:00:05")));
        QCOMPARE(texts(log.readAll()), QStringList({line("2026-12-16 22:00:05").toText(),
                                                    line("2026-12-16 22:00:00").toText()}));
    }

    //! A due second in the hour the change to summer time skips is logged
    //! at the moment the clocks went forward, a time that exists and reads
    //! back; other times are as they were.
    void summerTimeGap_data() {
        // The clocks skip from the start of the gap to its end, and any due time inside is logged
        // as that end. In Berlin 02:00 becomes 03:00, so 02:00:00, 02:30 and 02:59:59 are all
        // logged as 03:00:00.
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<QString>("logged");
        QTest::newRow("Berlin, in the gap")
            << QByteArray("Europe/Berlin") << QDateTime(QDate(2027, 3, 28), QTime(2, 30))
            << "2027-03-28 03:00:00";
        QTest::newRow("Berlin, its first second")
            << QByteArray("Europe/Berlin") << QDateTime(QDate(2027, 3, 28), QTime(2, 0))
            << "2027-03-28 03:00:00";
        QTest::newRow("Berlin, its last second")
            << QByteArray("Europe/Berlin") << QDateTime(QDate(2027, 3, 28), QTime(2, 59, 59))
            << "2027-03-28 03:00:00";
        QTest::newRow("Berlin, before it")
            << QByteArray("Europe/Berlin") << QDateTime(QDate(2027, 3, 28), QTime(1, 59, 59))
            << "2027-03-28 01:59:59";
        // An hour that comes twice does exist, so the time is logged unchanged.
        QTest::newRow("Berlin, the hour played twice in autumn")
            << QByteArray("Europe/Berlin") << QDateTime(QDate(2027, 10, 31), QTime(2, 30))
            << "2027-10-31 02:30:00";
        QTest::newRow("New York") << QByteArray("America/New_York")
                                  << QDateTime(QDate(2027, 3, 14), QTime(2, 15, 7))
                                  << "2027-03-14 03:00:00";
        // The clocks move by only half an hour here, from 02:00 to 02:30, so 02:10 is logged as
        // 02:30. A fixed step of one hour would fail this row.
        QTest::newRow("Lord Howe, half an hour")
            << QByteArray("Australia/Lord_Howe") << QDateTime(QDate(2027, 10, 3), QTime(2, 10))
            << "2027-10-03 02:30:00";
        QTest::newRow("Shanghai, no summer time")
            << QByteArray("Asia/Shanghai") << QDateTime(QDate(2027, 3, 28), QTime(2, 30))
            << "2027-03-28 02:30:00";
    }
    void summerTimeGap() {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, due);
        QFETCH(QString, logged);
        const LocalZone local(zone);
        // The table is filled before the zone is set, so the time is built anew from its date and
        // clock time. This has to come after LocalZone, or it would belong to the zone of the
        // machine.
        QDateTime time(due.date(), due.time());
        QTemporaryDir dir;
        PlayLog log(dir.filePath(u"log"_qs));
        QVERIFY(log.append({time, PlayOrigin::Schedule, PlayOutcome::Missed, u"/a.wav"_qs}));
        const QList<PlayLogLine> lines = log.readAll();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].toText(), logged + u"\t定时\t错过\t/a.wav"_qs);
        QVERIFY(lines[0].time.isValid());
    }

    //! The files of plays have "/" between their folders in the log; what
    //! speech said is kept as it was.
    void pathsUseSlashes() {
        QTemporaryDir dir;
        PlayLog log(dir.filePath(u"log"_qs));
        QSignalSpy written(&log, &PlayLog::lineAppended);
        const QDateTime time = at(u"2026-12-16 22:00:00"_qs);
        // Slashes of both kinds in one path: only the backslash changes, and the rest of the path
        // stays as given.
        log.append({time, PlayOrigin::VoiceList, PlayOutcome::Played, u"/data/voice\\a.wav"_qs});
        log.append({time, PlayOrigin::Schedule, PlayOutcome::Missed, u".\\tool\\b.mp3"_qs});
        // The same backslash in spoken text is part of what was said, so it must reach the file
        // unchanged.
        log.append({time, PlayOrigin::Speech, PlayOutcome::Played, u"a\\b"_qs});
        QCOMPARE(FileLines(log.fileOf(time.date())),
                 u"2026-12-16 22:00:00\t双击\t已播放\t/data/voice/a.wav|"
                 "2026-12-16 22:00:00\t定时\t错过\t./tool/b.mp3|"
                 "2026-12-16 22:00:00\t语音\t已播放\ta\\b"_qs);
        QCOMPARE(written.size(), 3);
        // The signal carries the line as it was written, with the slashes already changed, so a
        // listener shows the same text as the file.
        QCOMPARE(written[0][0].value<PlayLogLine>().file, u"/data/voice/a.wav"_qs);
    }

    // What the tracker logs for a play through PlayFile on the fake engine,
    // for each way a play ends.
    void tracker_data() {
        // The column "then" holds the steps after the start. tracker() looks at how it begins and
        // ends, so "pause cut" pauses and is then cut, and "stop long" stops after 75 seconds
        // instead of 1.5.
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("late");
        QTest::addColumn<QString>("then");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("played") << "good.wav" << false << "end"
                                << "已播放";
        QTest::newRow("played late") << "good.wav" << true << "end"
                                     << "延迟播放";
        QTest::newRow("no file") << "none.wav" << false << ""
                                 << "文件不存在";
        // An empty name gives the path of the temporary folder itself. It exists but is no file,
        // and is logged as 文件不存在.
        QTest::newRow("a folder") << "" << false << ""
                                  << "文件不存在";
        QTest::newRow("cannot be decoded") << "bad.wav" << false << ""
                                           << "无法播放";
        QTest::newRow("the engine refuses") << "refused.wav" << false << ""
                                            << "无法播放";
        QTest::newRow("cut by the next play") << "good.wav" << false << "cut"
                                              << "被打断（1.5秒）";
        QTest::newRow("begun late, cut") << "good.wav" << true << "cut"
                                         << "延迟播放，被打断（1.5秒）";
        QTest::newRow("paused, then cut") << "good.wav" << false << "pause cut"
                                          << "被打断（1.5秒）";
        QTest::newRow("stopped") << "good.wav" << false << "stop"
                                 << "已停止（1.5秒）";
        QTest::newRow("stopped after minutes") << "good.wav" << false << "stop long"
                                               << "已停止（1分15秒）";
        QTest::newRow("the program ends") << "good.wav" << false << "quit"
                                          << "已停止（1.5秒）";
        QTest::newRow("no sound output") << "silent.wav" << false << "end"
                                         << "无声音输出";
        QTest::newRow("no sound output, begun late") << "silent.wav" << true << "end"
                                                     << "延迟播放，无声音输出";
    }
    void tracker() {
        QFETCH(QString, file);
        QFETCH(bool, late);
        QFETCH(QString, then);
        QTemporaryDir dir;
        // The files only have to exist. The fake engine goes by path, through its undecodable and
        // silent lists, and not by what is in them.
        for (const char* name : {"good.wav", "bad.wav", "refused.wav", "silent.wav", "next.wav"})
            WriteFile(dir.filePath(QString::fromLatin1(name)), "RIFF");
        const QString path = dir.filePath(file);
        FakeMediaEngine engine;
        engine.undecodable = {dir.filePath(u"bad.wav"_qs)};
        engine.silent = {dir.filePath(u"silent.wav"_qs)};
        PlayLog log(dir.filePath(u"log"_qs));
        // Held in an optional so that the "quit" row can destroy the tracker while the engine and
        // the log live on.
        std::optional<PlayTracker> tracker(std::in_place, engine, log);
        const auto play = [&](const QString& p) {
            // Makes the engine's Open fail just before the play, so the error arises inside the
            // callback that the tracker runs.
            if (p.endsWith(u"refused.wav"_qs))
                engine.failing = {u"Open"_qs};
            PlayFile(engine, p);
        };
        bool refused = false;
        try {
            tracker->play({at(u"2026-12-16 22:00:00"_qs), PlayOrigin::Schedule,
                           late ? PlayOutcome::PlayedLate : PlayOutcome::Played, path},
                          play);
        } catch (const EMediaError&) {
            refused = true;
        }
        // The tracker logs the refused play and still lets the exception through to its caller. In
        // the other rows none may arrive.
        QCOMPARE(refused, file == u"refused.wav"_qs);
        // Sets how far the play has come: 75 seconds is logged as 1分15秒, and 1.5 as 1.5秒.
        engine.Progress(then.endsWith(u"long"_qs) ? 75 : 1.5, 80);
        if (then == u"end")
            engine.Finish();
        if (then.startsWith(u"pause"_qs))
            engine.pause();
        if (then.endsWith(u"cut"_qs))
            tracker->play({at(u"2026-12-16 22:00:09"_qs), PlayOrigin::VoiceList,
                           PlayOutcome::Played, dir.filePath(u"next.wav"_qs)},
                          play);
        if (then.startsWith(u"stop"_qs))
            engine.stop();
        // Destroying the tracker during a play logs that play as stopped, with the time heard so
        // far.
        if (then == u"quit")
            tracker.reset();
        // Nothing is logged twice, nor more when the engine goes on.
        engine.Finish();
        engine.Close();
        QFETCH(QString, outcome);
        QStringList lines = texts(log.readAll());
        // The newest line comes first, so the one for next.wav is taken off here. What is left
        // must be the single line of the play under test.
        if (then.endsWith(u"cut"_qs)) {
            QCOMPARE(lines.size(), 2);
            QCOMPARE(lines.takeFirst(),
                     u"2026-12-16 22:00:09\t双击\t已播放\t"_qs + dir.filePath(u"next.wav"_qs));
        }
        QCOMPARE(lines, QStringList{u"2026-12-16 22:00:00\t定时\t"_qs + outcome + u'\t' + path});
    }

    //! Several entries of one second: each is handed to the player and
    //! logged, in order, the next cutting the one before.
    void severalPlaysInARow() {
        QTemporaryDir dir;
        WriteFile(dir.filePath(u"a.wav"_qs), "RIFF");
        WriteFile(dir.filePath(u"b.wav"_qs), "RIFF");
        FakeMediaEngine engine;
        PlayLog log(dir.filePath(u"log"_qs));
        PlayTracker tracker(engine, log);
        // Both plays carry the same second, and the engine reports no progress between them. So
        // a.wav is cut after 0.0 seconds, and within that second the log lists b.wav, written
        // later, first.
        for (const char* name : {"a.wav", "b.wav"})
            tracker.play({at(u"2026-12-16 22:00:00"_qs), PlayOrigin::Schedule, PlayOutcome::Played,
                          dir.filePath(QString::fromLatin1(name))},
                         [&](const QString& p) { PlayFile(engine, p); });
        engine.Finish();
        QCOMPARE(engine.media(), dir.filePath(u"b.wav"_qs));
        QCOMPARE(texts(log.readAll()),
                 QStringList({u"2026-12-16 22:00:00\t定时\t已播放\t"_qs + dir.filePath(u"b.wav"_qs),
                              u"2026-12-16 22:00:00\t定时\t被打断（0.0秒）\t"_qs +
                                  dir.filePath(u"a.wav"_qs)}));
    }

    //! Plays asked for while the engine is still loading: the first is cut
    //! by the second, the second is followed on the engine once it is
    //! there; without an engine, nothing could be played.
    void playsBeforeTheEngineArrives() {
        QTemporaryDir dir;
        WriteFile(dir.filePath(u"a.wav"_qs), "RIFF");
        WriteFile(dir.filePath(u"b.wav"_qs), "RIFF");
        PlayLog log(dir.filePath(u"log"_qs));
        // Starts both plays on a proxy that has no engine yet. Starting b.wav cuts a.wav, which
        // was not heard at all and is logged with 0.0 seconds.
        const auto playBoth = [&](MediaEngineProxy& proxy, PlayTracker& tracker) {
            for (const char* name : {"a.wav", "b.wav"})
                tracker.play({at(u"2026-12-16 22:00:00"_qs), PlayOrigin::Schedule,
                              PlayOutcome::Played, dir.filePath(QString::fromLatin1(name))},
                             [&](const QString& p) { PlayFile(proxy, p); });
        };
        {
            MediaEngineProxy proxy;
            PlayTracker tracker(proxy, log);
            playBoth(proxy, tracker);
            auto engine = std::make_unique<FakeMediaEngine>();
            // The proxy takes ownership of the engine, so the reference is what the test uses to
            // reach it afterwards.
            FakeMediaEngine& fake = *engine;
            // Must be set before attach, as the waiting b.wav is opened during that call. The file
            // a.wav was cut earlier and is not what the engine holds.
            fake.silent = {dir.filePath(u"b.wav"_qs)};
            proxy.attach(std::move(engine));
            QCOMPARE(fake.media(), dir.filePath(u"b.wav"_qs));
        }
        {
            MediaEngineProxy proxy;
            PlayTracker tracker(proxy, log);
            playBoth(proxy, tracker);
            // With the engine gone for good, the waiting b.wav is logged as 无法播放, and so is the
            // play asked for afterwards.
            proxy.fail(u"no module"_qs);
            tracker.play({at(u"2026-12-16 22:00:01"_qs), PlayOrigin::VoiceList, PlayOutcome::Played,
                          dir.filePath(u"a.wav"_qs)},
                         [&](const QString& p) { PlayFile(proxy, p); });
        }
        const QString a = dir.filePath(u"a.wav"_qs);
        const QString b = dir.filePath(u"b.wav"_qs);
        // Both blocks write to the same log. Read from the bottom, the first two lines come from
        // the proxy that got its engine and the other three from the one that failed.
        QCOMPARE(texts(log.readAll()),
                 QStringList({u"2026-12-16 22:00:01\t双击\t无法播放\t"_qs + a,
                              u"2026-12-16 22:00:00\t定时\t无法播放\t"_qs + b,
                              u"2026-12-16 22:00:00\t定时\t被打断（0.0秒）\t"_qs + a,
                              u"2026-12-16 22:00:00\t定时\t无声音输出\t"_qs + b,
                              u"2026-12-16 22:00:00\t定时\t被打断（0.0秒）\t"_qs + a}));
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// below it, or its meta-object would be missing at link time.
QTEST_MAIN(TestPlayLog)
#include "test_playlog.moc"
