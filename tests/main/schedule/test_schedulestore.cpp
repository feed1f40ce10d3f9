// SPDX-License-Identifier: GPL-3.0-or-later
#include "inifile.h"
#include "scheduleindex.h"
#include "schedulestore.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace announcer;

namespace {

// Checks how an INI schedule turns into entries, both read whole through
// ScheduleStore::readEntries and looked up for one second through a ScheduleIndex. The tests write
// literal bytes to a file in a fresh temporary directory, load it and compare the result. Entries
// are flattened to strings first, Time, FileName, Path and Stamp joined by a bar for whole reads,
// so that a failed comparison prints readable text. An index has to be refreshed from the schedule
// and rules paths before it is asked for entries.
QStringList rows(const QList<ScheduleEntry>& entries) {
    QStringList out;
    for (const ScheduleEntry& e : entries)
        out << QStringList{e.Time, e.FileName, e.Path, e.Stamp}.join(u'|');
    return out;
}

} // namespace

class TestScheduleStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readEntries_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("expected");
        // The section name becomes Time, the key Stamp and the value Path. Both keys under
        // 22:00:00 carry that time, and the colon inside a key does not end it.
        QTest::newRow("three entries")
            << QByteArray("[08:30:00]\n"
                          "131015:14303045=D:\\voice\\open.wav\n"
                          "[22:00:00]\n"
                          "131015:14313110=D:\\voice\\close.mp3\n"
                          "131016:09121233=D:\\voice\\reminder.wav\n")
            << QStringList{"08:30:00|open.wav|D:\\voice\\open.wav|131015:14303045",
                           "22:00:00|close.mp3|D:\\voice\\close.mp3|131015:14313110",
                           "22:00:00|reminder.wav|D:\\voice\\reminder.wav|"
                           "131016:09121233"};
        // Neither times nor keys are sorted: 22:00:00 stays ahead of 08:30:00, and b ahead of a.
        QTest::newRow("file order, not time order")
            << QByteArray("[22:00:00]\nb=/x/late.wav\n[08:30:00]\na=/x/early.wav\n")
            << QStringList{"22:00:00|late.wav|/x/late.wav|b", "08:30:00|early.wav|/x/early.wav|a"};
        QTest::newRow("section without keys leaves no trace")
            << QByteArray("[07:00:00]\n[08:00:00]\nk=a.wav\n[09:00:00]\n")
            << QStringList{"08:00:00|a.wav|a.wav|k"};
        // FileName is what follows the last backslash, slash or colon: a path ending in a
        // backslash gives an empty name, C:a.wav gives a.wav. A key with an empty value still
        // yields an entry.
        QTest::newRow("file name rules")
            << QByteArray("[08:00:00]\n"
                          "1=D:\\voice\\\n"
                          "2=C:a.wav\n"
                          "3=bare.mp3\n"
                          "4=\n"
                          "5=/home/u/clips/x.wav\n")
            << QStringList{"08:00:00||D:\\voice\\|1", "08:00:00|a.wav|C:a.wav|2",
                           "08:00:00|bare.mp3|bare.mp3|3", "08:00:00|||4",
                           "08:00:00|x.wav|/home/u/clips/x.wav|5"};
        QTest::newRow("hand-written section names are not validated")
            << QByteArray("[8:30:00]\nk=a.wav\n[08:30]\nj=b.wav\n")
            << QStringList{"8:30:00|a.wav|a.wav|k", "08:30|b.wav|b.wav|j"};
        // The expected text passes through QString's UTF-8 conversion, so the row holds only if
        // the file's bytes are decoded to the same characters.
        QTest::newRow("Chinese path") << QByteArray("[08:00:00]\nk=/声音/开门.wav\n")
                                      << QStringList{"08:00:00|开门.wav|/声音/开门.wav|k"};
    }
    void readEntries() {
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"timer.ini"_qs);
        WriteFile(path, file);
        QTEST(rows(ScheduleStore::readEntries(TIniFile(path))), "expected");
    }

    void longValueIsCut() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"timer.ini"_qs);
        const QByteArray value(3000, 'a');
        WriteFile(path, "[08:00:00]\nk=" + value + "\n");
        const QList<ScheduleEntry> entries = ScheduleStore::readEntries(TIniFile(path));
        QCOMPARE(entries.size(), 1);
        // Of the 3000 characters written, 2047 are kept; the entry is shortened, not dropped.
        QCOMPARE(entries[0].Path.size(), 2047);
        // The value has no separator, so the name is the whole path, and it is taken from the cut
        // value.
        QCOMPARE(entries[0].FileName, entries[0].Path);
    }

    void absentFileIsNotCreated() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"timer.ini"_qs);
        TIniFile ini(path);
        QVERIFY(ScheduleStore::readEntries(ini).isEmpty());
        QVERIFY(!QFile::exists(path));
        ScheduleIndex index;
        // The rules file is absent too; refresh has to accept both as empty.
        index.refresh(path, dir.filePath(u"timer.rules.ini"_qs));
        QVERIFY(index.entriesAt(u"08:00:00"_qs, QDate(2013, 10, 15)).isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    // The entries the clock plays in one second: the section of that name
    // alone, in file order, by their rules (the rules file mirrors the
    // schedule; stamps compare without regard to case).
    void entriesAt_data() {
        QTest::addColumn<QString>("timeText");
        QTest::addColumn<QStringList>("expected");
        // The expected strings join time, stamp and path with spaces, so the empty value of b
        // leaves a trailing space.
        QTest::newRow("keys in file order, empty values too")
            << "08:30:00"
            << QStringList{"08:30:00 a /a/1.wav", "08:30:00 b ", "08:30:00 c /a/3.wav"};
        QTest::newRow("section without keys") << "09:00:00" << QStringList{};
        QTest::newRow("no such section") << "10:00:00" << QStringList{};
        // The file has [7:05:00]; names are matched as text, not as parsed times.
        QTest::newRow("one-digit hour never matches") << "07:05:00" << QStringList{};
        QTest::newRow("other separator never matches") << "11:00:00" << QStringList{};
        // The file spells it [12A00], yet the entry's Time comes back as the text asked for,
        // 12a00.
        QTest::newRow("case of the name does not matter")
            << "12a00" << QStringList{"12a00 z /c.wav"};
        // On a Tuesday, p is paused and wed is limited to day 3, so both drop out. Tue matches
        // days:2 through the rule key tue, and every has no rule, so it plays.
        QTest::newRow("paused and weekday rules")
            << "13:00:00" << QStringList{"13:00:00 Tue /tue.wav", "13:00:00 every /all.wav"};
        // The second [14:00:00] holds s, which must not be merged into the result.
        QTest::newRow("the first section of a name only")
            << "14:00:00" << QStringList{"14:00:00 f /first.wav"};
    }
    void entriesAt() {
        QFETCH(QString, timeText);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"timer.ini"_qs);
        const QString rules = dir.filePath(u"timer.rules.ini"_qs);
        WriteFile(path, "[08:30:00]\na=/a/1.wav\nb=\nc=/a/3.wav\n"
                        "[09:00:00]\n"
                        "[7:05:00]\nx=/early.wav\n"
                        "[11.00.00]\ny=/dot.wav\n"
                        "[12A00]\nz=/c.wav\n"
                        "[13:00:00]\np=/paused.wav\nTue=/tue.wav\nwed=/wed.wav\nevery=/all.wav\n"
                        "[14:00:00]\nf=/first.wav\n[14:00:00]\ns=/second.wav\n");
        WriteFile(rules, "[13:00:00]\np=paused\ntue=days:2\nWED=days:3\n");
        ScheduleIndex index;
        index.refresh(path, rules);
        QStringList found;
        // Tuesday 15 October 2013.
        for (const ScheduleEntry& e : index.entriesAt(timeText, QDate(2013, 10, 15)))
            found << e.Time + u' ' + e.Stamp + u' ' + e.Path;
        QTEST(found, "expected");
    }
};

// No widgets are used, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestScheduleStore)
#include "test_schedulestore.moc"
