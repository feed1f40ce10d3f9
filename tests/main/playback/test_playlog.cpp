/*
 * Checks the play log from three sides: how one line turns into text and back, how the log spreads
 * its lines over monthly files, and what a tracker writes when a file is played. The tracker tests
 * send each play through a callback to PlayFile on a fake engine, then read the result back
 * through the log's ReadAll. Times are fixed and files live in a temporary folder per test, so
 * neither the real clock nor earlier runs affect the results.
 */
#include "fakemediaengine.h"
#include "playfile.h"
#include "playlogline.h"
#include "testfiles.h"
#include "tplaylog.h"
#include "tplaytracker.h"

#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

using namespace announcer;

namespace {

// The text has to fit the pattern exactly, because fromString gives an invalid QDateTime
// otherwise.
QDateTime at(const QString& text) {
    return QDateTime::fromString(text, u"yyyy-MM-dd HH:mm:ss"_qs);
}

// Keeps the order of the list, which the rotation test relies on to check that ReadAll gives the
// newest line first.
QStringList texts(const QList<PlayLogLine>& lines) {
    QStringList out;
    for (const PlayLogLine& line : lines)
        out << line.ToText();
    return out;
}

} // namespace

class TestPlayLog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLoggingCategory::setFilterRules(u"announcer.*.info=false"_qs); }

    void lineTexts_data() {
        // Origin and outcome are plain numbers that lineTexts casts to the enums. Reordering the
        // enumerators therefore breaks these rows: 0, 1, 2 are the origins and 0 to 4 the
        // outcomes.
        QTest::addColumn<int>("origin");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::newRow("schedule, played") << 0 << 0 << "/v/a.wav"
                                          << "定时\t已播放\t/v/a.wav";
        QTest::newRow("voice list, missing") << 1 << 1 << "D:\\v\\b.mp3"
                                             << "双击\t文件不存在\tD:\\v\\b.mp3";
        QTest::newRow("speech, played") << 2 << 0 << "明天上午十点停电"
                                        << "语音\t已播放\t明天上午十点停电";
        QTest::newRow("undecodable") << 0 << 2 << "/x.wav"
                                     << "定时\t无法播放\t/x.wav";
        QTest::newRow("late") << 0 << 3 << "/x.wav"
                              << "定时\t延迟播放\t/x.wav";
        QTest::newRow("missed") << 0 << 4 << "/x.wav"
                                << "定时\t错过\t/x.wav";
        QTest::newRow("tabs and line breaks in a name become spaces")
            << 1 << 0 << "/a\tb\nc\rd.wav"
            << "双击\t已播放\t/a b c d.wav";
        // The line then ends in a tab. It still has four fields, so FromText must accept it,
        // unlike a line that stops after the outcome.
        QTest::newRow("an empty path") << 0 << 1 << ""
                                       << "定时\t文件不存在\t";
    }
    void lineTexts() {
        QFETCH(int, origin);
        QFETCH(int, outcome);
        QFETCH(QString, file);
        QFETCH(QString, text);
        const PlayLogLine line{at(u"2026-12-16 22:00:00"_qs), static_cast<PlayOrigin>(origin),
                               static_cast<PlayOutcome>(outcome), file};
        QCOMPARE(line.ToText(), u"2026-12-16 22:00:00\t"_qs + text);
        const auto back = PlayLogLine::FromText(line.ToText());
        QVERIFY(back);
        // Compares texts and not file names, since the conversion loses tabs and line breaks:
        // "/a\tb" is written as "/a b" and comes back that way.
        QCOMPARE(back->ToText(), line.ToText());
    }

    void foreignLinesAreNotOurs() {
        // Each text breaks one thing: nothing at all, no fields, the file field missing, month 13,
        // an unknown origin, an unknown outcome.
        for (const char* text :
             {"", "hello", "2026-12-16 22:00:00\t定时\t已播放",
              "2026-13-16 22:00:00\t定时\t已播放\t/a", "2026-12-16 22:00:00\t别处\t已播放\t/a",
              "2026-12-16 22:00:00\t定时\t好\t/a"})
            QVERIFY2(!PlayLogLine::FromText(QString::fromUtf8(text)), text);
    }

    //! One file per month; a new month's first line removes all but the last
    //! twelve files, and only the log's own files.
    void rotation() {
        QTemporaryDir dir;
        TPlayLog log(dir.filePath(u"log"_qs));
        // Thirteen months, 2025-11 to 2026-11, with one line each. They are written directly, so
        // no Append has had a chance to remove old files yet.
        for (int m = 0; m < 13; ++m) {
            const QDate month = QDate(2025, 11, 1).addMonths(m);
            WriteFile(log.FileOf(month),
                      (month.toString(u"yyyy-MM-dd"_qs) + u" 08:00:00\t定时\t已播放\t/a.wav\n"_qs)
                          .toUtf8());
        }
        WriteFile(dir.filePath(u"log/notes.txt"_qs), "mine");
        // Shares the prefix and ending of the log's own files but has no month in its name, so the
        // clean-up must leave it alone.
        WriteFile(dir.filePath(u"log/playlog-old.txt"_qs), "mine");
        // The first line of 2026-12 makes fourteen monthly files. Keeping twelve leaves 2026-01 to
        // 2026-12, so two files go, not just one.
        log.Append({at(u"2026-12-16 22:00:00"_qs), PlayOrigin::Schedule, PlayOutcome::Played,
                    u"/b.wav"_qs});
        // A second line in the same month joins the existing file and must remove nothing more.
        log.Append(
            {at(u"2026-12-16 22:00:01"_qs), PlayOrigin::Speech, PlayOutcome::Played, u"hi"_qs});
        QStringList names = QDir(log.Folder()).entryList(QDir::Files, QDir::Name);
        // Twelve monthly files and the two foreign ones.
        QCOMPARE(names.size(), 12 + 2);
        QVERIFY(!names.contains(u"playlog-2025-11.txt"_qs));
        QVERIFY(!names.contains(u"playlog-2025-12.txt"_qs));
        QVERIFY(names.contains(u"playlog-2026-01.txt"_qs));
        QVERIFY(names.contains(u"notes.txt"_qs));
        const QStringList lines = texts(log.ReadAll());
        // Eleven old months, January to November 2026, give one line each and December gives two.
        // The foreign files add nothing.
        QCOMPARE(lines.size(), 11 + 2);
        QCOMPARE(lines.first(), u"2026-12-16 22:00:01\t语音\t已播放\thi"_qs);
        QCOMPARE(lines.last(), u"2026-01-01 08:00:00\t定时\t已播放\t/a.wav"_qs);
    }

    //! A log that cannot be written drops its line and stands in no one's way.
    void anUnwritableLogIsPassedOver() {
        QTemporaryDir dir;
        // A plain file in place of the folder makes writing fail whatever rights the user has,
        // which a read-only folder would not ensure.
        WriteFile(dir.filePath(u"log"_qs), "a file where the folder should be");
        TPlayLog log(dir.filePath(u"log"_qs));
        log.Append({at(u"2026-12-16 22:00:00"_qs), PlayOrigin::Schedule, PlayOutcome::Played,
                    u"/b.wav"_qs});
        QVERIFY(log.ReadAll().isEmpty());
    }

    // What the tracker logs for a play through PlayFile on the fake engine.
    void tracker_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("late");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("played") << "good.wav" << false << "已播放";
        QTest::newRow("played late") << "good.wav" << true << "延迟播放";
        QTest::newRow("no file") << "none.wav" << false << "文件不存在";
        // An empty name makes filePath return the temporary folder itself: the path exists but is
        // not a file, and is logged as missing.
        QTest::newRow("a folder") << "" << false << "文件不存在";
        QTest::newRow("cannot be decoded") << "bad.wav" << false << "无法播放";
        QTest::newRow("the engine refuses") << "refused.wav" << false << "无法播放";
    }
    void tracker() {
        QFETCH(QString, file);
        QFETCH(bool, late);
        QTemporaryDir dir;
        for (const char* name : {"good.wav", "bad.wav", "refused.wav"})
            WriteFile(dir.filePath(QString::fromLatin1(name)), "RIFF");
        const QString path = dir.filePath(file);
        FakeMediaEngine engine;
        engine.undecodable = {dir.filePath(u"bad.wav"_qs)};
        TPlayLog log(dir.filePath(u"log"_qs));
        TPlayTracker tracker(engine, log);
        bool refused = false;
        try {
            // The outcome passed in is the one logged if the play works. The rows with a missing
            // or unplayable file expect the tracker to replace it.
            tracker.Play({at(u"2026-12-16 22:00:00"_qs), PlayOrigin::Schedule,
                          late ? PlayOutcome::PlayedLate : PlayOutcome::Played, path},
                         [&](const QString& p) {
                             // Set only inside the callback, so the refusal hits PlayFile's own
                             // use of the engine and not the tracker's set-up.
                             if (p.endsWith(u"refused.wav"_qs))
                                 engine.failing = {u"Open"_qs};
                             PlayFile(engine, p);
                         });
        } catch (const EMediaError&) {
            refused = true;
        }
        // Only the refusal leaves Play as an exception, and its line is logged all the same. An
        // undecodable file is logged without a throw.
        QCOMPARE(refused, file == u"refused.wav"_qs);
        QFETCH(QString, outcome);
        QCOMPARE(texts(log.ReadAll()),
                 QStringList{u"2026-12-16 22:00:00\t定时\t"_qs + outcome + u'\t' + path});
    }

    //! Several entries of one second: each is handed to the player and
    //! logged, in order, the next replacing the one before.
    void severalPlaysInARow() {
        QTemporaryDir dir;
        WriteFile(dir.filePath(u"a.wav"_qs), "RIFF");
        WriteFile(dir.filePath(u"b.wav"_qs), "RIFF");
        FakeMediaEngine engine;
        TPlayLog log(dir.filePath(u"log"_qs));
        {
            // The inner block ends the tracker's life before the log is read, so the count of two
            // includes anything its destructor might write.
            TPlayTracker tracker(engine, log);
            for (const char* name : {"a.wav", "b.wav"})
                tracker.Play({at(u"2026-12-16 22:00:00"_qs), PlayOrigin::VoiceList,
                              PlayOutcome::Played, dir.filePath(QString::fromLatin1(name))},
                             [&](const QString& p) { PlayFile(engine, p); });
        }
        QCOMPARE(engine.Media(), dir.filePath(u"b.wav"_qs));
        QCOMPARE(log.ReadAll().size(), 2);
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so the moc output has to be included below
// it.
QTEST_MAIN(TestPlayLog)
#include "test_playlog.moc"
