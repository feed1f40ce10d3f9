// SPDX-License-Identifier: GPL-3.0-or-later
#include "exception.h"
#include "inifile.h"
#include "inisectionindex.h"
#include "testfiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>

using namespace announcer;

namespace {

//! The one-pass readers give exactly what the single reads give.
void CheckBulkReadsAgree(const TIniFile& ini) {
    // The single reads are the yardstick here, and every other reader is compared with them. A
    // failed check returns from this helper only: the test is marked as failed, but its caller
    // runs on.
    QStringList sections;
    ini.ReadSections(sections);
    const QList<TIniFile::Section> all = ini.readAll();
    // Compared before the loop, which indexes all by the positions of sections.
    QCOMPARE(all.size(), sections.size());
    for (qsizetype s = 0; s < sections.size(); ++s) {
        QStringList keys, bulkKeys, bulkValues;
        ini.ReadSection(sections[s], keys);
        ini.readSectionValues(sections[s], bulkKeys, bulkValues);
        QCOMPARE(all[s].name, sections[s]);
        QCOMPARE(all[s].keys, keys);
        QCOMPARE(bulkKeys, keys);
        QStringList values;
        // A key that is listed but cannot be looked up would give "<default>" here and so differ
        // from the bulk values.
        for (const QString& key : keys)
            values << ini.ReadString(sections[s], key, u"<default>"_qs);
        QCOMPARE(all[s].values, values);
        QCOMPARE(bulkValues, values);
    }
    // The section index and the streamed read agree with them too.
    IniSectionIndex index(ini.FileName());
    // refresh() is the call that reads the file, so it comes before the lookups.
    index.refresh();
    for (const TIniFile::Section& section : all) {
        QStringList keys, values;
        QVERIFY(index.readSectionValues(section.name, keys, values));
        QCOMPARE(keys, section.keys);
        QCOMPARE(values, section.values);
    }
    // The list starts with an entry so that the check below proves that a failed lookup empties
    // it, and does not just leave it alone.
    QStringList keys{u"left over"_qs}, values;
    QVERIFY(!index.readSectionValues(u"no such section"_qs, keys, values));
    QVERIFY(keys.isEmpty());
    QStringList streamed, listed;
    // Each entry becomes one string, "section|key|value", so one comparison covers the order, the
    // grouping and the values. A section without keys adds nothing to either list.
    ini.forEachEntry([&](const QString& section, const QString& key, const QString& value) {
        streamed << section + u'|' + key + u'|' + value;
    });
    for (const TIniFile::Section& section : all) {
        for (qsizetype k = 0; k < section.keys.size(); ++k)
            listed << section.name + u'|' + section.keys[k] + u'|' + section.values[k];
    }
    QCOMPARE(streamed, listed);
}

// Encodes text with its byte-order mark, byte by byte, so the result does not depend on the
// machine's byte order: "[" (005B) gives 5B 00, or 00 5B when bigEndian. A character outside the
// BMP is two QChars, and each is written as a unit of its own.
QByteArray Utf16(const QString& text, bool bigEndian) {
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : text) {
        const char hi = char(c.unicode() >> 8);
        const char lo = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
    }
    return bytes;
}

// Hidden names are included because the temporary files of a write begin with a dot
// (".timer.ini.tmp" and a pid); without them a left-over would go unseen. Sorting by name lets
// callers compare with a fixed list.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

//! Puts at path, a name in an empty folder, a node of kind: "no file",
//! "folder", "FIFO", "link to a FIFO" (one beside it) or "link to /dev/zero";
//! false when it could not.
bool MakeNode(const QString& path, const QString& kind) {
    // For "FIFO" the pipe is path itself; for "link to a FIFO" it is path + ".pipe", and the link
    // made below points to it. "no file" matches none of the conditions, so nothing is made and
    // the result is true.
    const QString fifo = kind == u"FIFO"_qs ? path : path + u".pipe"_qs;
    if (kind == u"folder"_qs && !QDir().mkdir(path))
        return false;
    if (kind.contains(u"FIFO"_qs) && ::mkfifo(QFile::encodeName(fifo).constData(), 0644) != 0)
        return false;
    if (kind.startsWith(u"link"_qs) &&
        !QFile::link(kind.endsWith(u"FIFO"_qs) ? fifo : u"/dev/zero"_qs, path))
        return false;
    return true;
}

//! Runs edit on "timer.ini" in a fresh folder, holding before (null: no
//! file): the file must hold after, and nothing else may be left beside it.
void CheckEdit(const QString& before, const QString& after,
               const std::function<void(TIniFile&)>& edit) {
    // A folder for each call makes the last check exact: a temporary or lock file left by the edit
    // would show up beside "timer.ini".
    QTemporaryDir dir;
    const QString path = dir.filePath(u"timer.ini"_qs);
    // Null and empty differ here: a null string means no file at all, while an empty one would
    // create a file of no bytes.
    if (!before.isNull())
        WriteFile(path, before.toUtf8());
    TIniFile ini(path);
    edit(ini);
    // A failed QCOMPARE inside edit returns only from that lambda. Without this question the
    // checks below would run on a file that is already known to be wrong.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(QString::fromUtf8(ReadFile(path)), after);
    QCOMPARE(Entries(dir.path()), QStringList{u"timer.ini"_qs});
}

//! A column "kind" with a row for each MakeNode kind named.
void AddNodeRows(std::initializer_list<const char*> kinds) {
    // The kind serves as the row's name and as its data, so a failure names the node that caused
    // it.
    QTest::addColumn<QString>("kind");
    for (const char* kind : kinds)
        QTest::newRow(kind) << QString::fromUtf8(kind);
}

// Read semantics are checked on one fixture, with LF, CRLF and lone CR line breaks.
const char* const ReadFixture = "; schedule\n"
                                "stray=before any section\n"
                                "[22:00:00]\n"
                                "131015:14313110=D:\\voice\\close.mp3\n"
                                "  131016:09121233  =   /home/x/voice/欢迎光临.wav   \n"
                                "Key=first\n"
                                "key=second\n"
                                "# hash=not a comment\n"
                                "; semi=comment\n"
                                "no equals sign\n"
                                "\n"
                                "[ 08:30:00 ]\n"
                                "a=1\n"
                                "[EMPTY]\n"
                                "[22:00:00]\n"
                                "late=in the duplicate section\n"
                                "[Quotes]\n"
                                "dq=\"  spaced  \"\n"
                                "sq='x'\n"
                                "mixed=\"x'\n"
                                "lone=\"\n"
                                "inner=a\"b\"c\n"
                                "empty=\n"
                                "  bare  =  \n";

} // namespace

// Tests TIniFile and IniSectionIndex on real files, mostly by comparing bytes on disk with bytes
// expected. Tests that list their folder or change its mode make one of their own; the others
// share m_dir under different file names. Those about killed or concurrent writers start the
// helper program INIFILE_WRITER, since they need a second process to kill or to compete with.
class TestIniFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString Path(const QString& name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // unwritable() waits for an info message from DeleteKey, and QTest fails a test whose
        // expected message never comes. The rule makes sure that the category lets it through.
        QLoggingCategory::setFilterRules(u"announcer.*.info=true"_qs);
    }

    void reading_data() {
        QTest::addColumn<QByteArray>("eol");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CRLF") << QByteArray("\r\n");
        QTest::newRow("CR") << QByteArray("\r");
    }
    // The fixture is written with "\n" and converted as a whole, so one set of expectations must
    // hold for all three line breaks.
    void reading() {
        QFETCH(QByteArray, eol);
        const QString path = Path(u"read.ini"_qs);
        WriteFile(path, QByteArray(ReadFixture).replace("\n", eol));
        const TIniFile ini(path);

        // The list starts with an entry to show that ReadSections replaces what it is given and
        // does not append to it.
        QStringList list{u"left over"_qs};
        ini.ReadSections(list);
        // Names come in the order of first appearance, trimmed ("[ 08:30:00 ]"), and the second
        // "[22:00:00]" adds none. A section without keys is listed too.
        QCOMPARE(list, (QStringList{u"22:00:00"_qs, u"08:30:00"_qs, u"EMPTY"_qs, u"Quotes"_qs}));

        // Keys of the first "22:00:00" only, each name once, comments and odd
        // lines left out; "#" starts no comment.
        ini.ReadSection(u"22:00:00"_qs, list);
        // "Key" and "key" count as one name, listed as it is first spelled. "stray" stands before
        // any section and belongs to none.
        QCOMPARE(list, (QStringList{u"131015:14313110"_qs, u"131016:09121233"_qs, u"Key"_qs,
                                    u"# hash"_qs}));
        ini.ReadSection(u"08:30:00"_qs, list);
        QCOMPARE(list, QStringList{u"a"_qs});
        // "empty" finds "[EMPTY]" without regard to case. The list still holds "a" from the call
        // before, so a section without keys has to clear it.
        ini.ReadSection(u"empty"_qs, list);
        QVERIFY(list.isEmpty());
        list = QStringList{u"left over"_qs};
        ini.ReadSection(u"missing"_qs, list);
        QVERIFY(list.isEmpty());
        ini.ReadSection(u"quotes"_qs, list);
        QCOMPARE(list, (QStringList{u"dq"_qs, u"sq"_qs, u"mixed"_qs, u"lone"_qs, u"inner"_qs,
                                    u"empty"_qs, u"bare"_qs}));

        struct Case {
            QString section, key, expected;
        };
        const QString none = u"<default>"_qs;
        // Where none is expected, the lookup must miss and hand back its default: "late" stands in
        // the second section of its name, and an empty section name does not reach "stray". Names
        // passed in are trimmed like those in the file. Quotes come off only as a matching pair
        // around the value: 'x' gives x, while "x' keeps both marks and a single quote is no pair.
        const Case cases[] = {
            {u"22:00:00"_qs, u"131015:14313110"_qs, u"D:\\voice\\close.mp3"_qs},
            {u"22:00:00"_qs, u"131016:09121233"_qs, u"/home/x/voice/欢迎光临.wav"_qs},
            {u"22:00:00"_qs, u"KEY"_qs, u"first"_qs},
            {u"22:00:00"_qs, u"late"_qs, none},
            {u"22:00:00"_qs, u"# hash"_qs, u"not a comment"_qs},
            {u"22:00:00"_qs, u"; semi"_qs, none},
            {u"22:00:00"_qs, u"no equals sign"_qs, none},
            {u" 08:30:00 "_qs, u" A "_qs, u"1"_qs},
            {u""_qs, u"stray"_qs, none},
            {u"missing"_qs, u"a"_qs, none},
            {u"quotes"_qs, u"dq"_qs, u"  spaced  "_qs},
            {u"quotes"_qs, u"sq"_qs, u"x"_qs},
            {u"quotes"_qs, u"mixed"_qs, u"\"x'"_qs},
            {u"quotes"_qs, u"lone"_qs, u"\""_qs},
            {u"quotes"_qs, u"inner"_qs, u"a\"b\"c"_qs},
            {u"quotes"_qs, u"empty"_qs, u""_qs},
            {u"quotes"_qs, u"bare"_qs, u""_qs},
        };
        // A loop of QCOMPAREs would not tell which case failed, so the message is put together
        // here with section and key.
        for (const Case& c : cases) {
            const QString value = ini.ReadString(c.section, c.key, none);
            if (value != c.expected)
                QFAIL(qPrintable(u"[%1] %2: got '%3', expected '%4'"_qs.arg(c.section, c.key, value,
                                                                            c.expected)));
        }
        CheckBulkReadsAgree(ini);
        // Both lists start filled, as a missing section must clear the values as well as the keys.
        QStringList keys{u"left over"_qs}, values{u"left over"_qs};
        ini.readSectionValues(u"missing"_qs, keys, values);
        QVERIFY(keys.isEmpty() && values.isEmpty());
    }

    void longValueIsCut() {
        const QString path = Path(u"long.ini"_qs);
        // Each of these characters takes three bytes in UTF-8, so this line shows that the limit
        // of 2047 counts characters: a limit in bytes would cut after 682.
        const QString chinese = QString(2100, QChar(u'欢'));
        // Between the quotes stand 2046 + 3 = 2049 characters, of which the first 2047 are kept:
        // the q's and the x. Were the cut made first, it would keep the opening quote and 2046
        // q's, and with the closing quote lost there would be no pair to take off.
        const QString quoted = u'"' + QString(2046, u'q') + u"xyz\""_qs;
        WriteFile(path, (u"[s]\nlong="_qs + chinese + u"\nquoted="_qs + quoted + u"\nexact="_qs +
                         QString(2047, u'e') + u'\n')
                            .toUtf8());
        const TIniFile ini(path);
        QCOMPARE(ini.ReadString(u"s"_qs, u"long"_qs, {}), chinese.left(2047));
        // Quotes come off first, then the cut.
        QCOMPARE(ini.ReadString(u"s"_qs, u"quoted"_qs, {}), QString(2046, u'q') + u'x');
        // The boundary itself: exactly 2047 characters come back whole.
        QCOMPARE(ini.ReadString(u"s"_qs, u"exact"_qs, {}), QString(2047, u'e'));
    }

    // A name with no regular file behind it reads as an absent file without
    // blocking: nothing there, a folder, a FIFO (which would wait for a writer
    // forever) or a link to one, /dev/zero (which never ends).
    void readsAsAbsent_data() {
        AddNodeRows({"no file", "folder", "FIFO", "link to a FIFO", "link to /dev/zero"});
    }
    void readsAsAbsent() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"timer.ini"_qs);
        QVERIFY(MakeNode(path, kind));
        const TIniFile ini(path);
        QStringList list{u"left over"_qs};
        ini.ReadSections(list);
        QVERIFY(list.isEmpty());
        list = QStringList{u"left over"_qs};
        ini.ReadSection(u"s"_qs, list);
        QVERIFY(list.isEmpty());
        QCOMPARE(ini.ReadString(u"s"_qs, u"k"_qs, u"dflt"_qs), u"dflt"_qs);
        TIniFile::ReadState state{};
        QVERIFY(ini.readAll(&state).isEmpty());
        // Only nothing under the name is an absent file; the rest could not be read.
        QCOMPARE(state, kind == u"no file"_qs ? TIniFile::ReadState::Absent
                                              : TIniFile::ReadState::Unreadable);
        // A readable file beside the node, read into the same state variable: the state must be
        // set by each call, not left from the one before.
        WriteFile(dir.filePath(u"other.ini"_qs), "[s]\nk=v\n");
        QCOMPARE(TIniFile(dir.filePath(u"other.ini"_qs)).readAll(&state).size(), 1);
        QCOMPARE(state, TIniFile::ReadState::Read);
    }

    // The index reads the file again only when it changed, and then sees
    // every change: a write by rename, an edit in place of the same size, a
    // folder in its place, the file gone.
    void sectionIndexFollowsTheFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"timer.ini"_qs);
        IniSectionIndex index(path);
        QStringList keys, values;
        // Gives a section's values as one string, from the index as it was last refreshed. It
        // leaves keys and values changed, as it shares them with the checks below.
        const auto value = [&](const QString& section) {
            index.readSectionValues(section, keys, values);
            return values.join(u',');
        };
        // The first refresh counts as a change even when there is no file: the index goes from not
        // having looked to knowing that the file is absent. The second finds nothing new.
        QVERIFY(index.refresh());
        QCOMPARE(index.state(), TIniFile::ReadState::Absent);
        QVERIFY(!index.refresh());
        QVERIFY(!index.readSectionValues(u"08:30:00"_qs, keys, values));

        WriteFile(path, "[08:30:00]\na=/a.wav\n[09:00:00]\nb=/b.wav\n");
        QVERIFY(index.refresh());
        QCOMPARE(index.state(), TIniFile::ReadState::Read);
        QCOMPARE(index.sectionCount(), 2);
        QCOMPARE(value(u"09:00:00"_qs), u"/b.wav"_qs);
        QVERIFY(!index.refresh());

        // The write goes through another object, so the index can learn of it only from the file.
        TIniFile(path).WriteString(u"08:30:00"_qs, u"c"_qs, u"/c.wav"_qs);
        QVERIFY(index.refresh());
        QCOMPARE(value(u"08:30:00"_qs), u"/a.wav,/c.wav"_qs);

        // The same size, written in place, its time set back to what it was.
        struct stat before {};
        // Keeps the access and modification times with their nanoseconds, to be put back after the
        // edit.
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
        QByteArray bytes = ReadFile(path);
        bytes.replace("/b.wav", "/B.wav");
        {
            // The block ends the file's life before the times are set back: data flushed after
            // that would move the modification time again. ReadWrite opens without truncating, so
            // the file stays the same inode with the same size.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QCOMPARE(file.write(bytes), bytes.size());
        }
        const timespec times[2] = {before.st_atim, before.st_mtim};
        // Inode, size and modification time are now as before. In the file's status what still
        // tells of the edit is its change time, which the system moves on every such call and
        // which utimensat cannot set.
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        QVERIFY(index.refresh());
        QCOMPARE(value(u"09:00:00"_qs), u"/B.wav"_qs);

        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path));
        // With a folder under the name the sections read before must be dropped, not served on:
        // the state turns to Unreadable and the lookup below fails.
        QVERIFY(index.refresh());
        QCOMPARE(index.state(), TIniFile::ReadState::Unreadable);
        QVERIFY(!index.readSectionValues(u"09:00:00"_qs, keys, values));
        QVERIFY(QDir().rmdir(path));
        QVERIFY(index.refresh());
        QCOMPARE(index.state(), TIniFile::ReadState::Absent);
    }

    // WriteString creates a missing file, as editing() shows; a delete has nothing to take out and
    // must not leave an empty file behind.
    void deletingFromAnAbsentFileMakesNone() {
        const QString path = Path(u"absent.ini"_qs);
        TIniFile ini(path);
        ini.DeleteKey(u"s"_qs, u"k"_qs);
        QVERIFY(!QFile::exists(path));
    }

    // Anything but a regular file under the name is not replaced by a write,
    // which fails naming the file.
    void notARegularFile_data() { AddNodeRows({"FIFO", "link to a FIFO", "link to /dev/zero"}); }
    void notARegularFile() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"timer.ini"_qs);
        QVERIFY(MakeNode(path, kind));
        // Taken after the node is made, so that it includes the pipe a link points to; the same
        // names must be there after the writes.
        const QStringList entries = Entries(dir.path());

        TIniFile ini(path);
        QStringList messages;
        // Each turn makes one of the two writing calls in its own try, so that the first exception
        // does not keep the second call from running.
        for (int i = 0; i < 2; ++i) {
            try {
                if (i == 0)
                    ini.WriteString(u"s"_qs, u"k"_qs, u"v"_qs);
                else
                    (void)ini.addString(u"s"_qs, u"k"_qs, u"v"_qs);
            } catch (const EIniFileException& e) {
                messages << e.message();
            }
        }
        ini.DeleteKey(u"s"_qs, u"k"_qs); // passes silently
        // Two copies of the message are expected, one from each call. A call that did not throw
        // would leave the list one short.
        QCOMPARE(messages, QStringList(2, u"无法写入文件 "_qs + path));
        QCOMPARE(Entries(dir.path()), entries);
        // A write that replaces its file by renaming could put a regular file where the link was;
        // the link must still be one.
        QCOMPARE(QFileInfo(path).isSymLink(), kind.startsWith(u"link"_qs));
        struct stat st {};
        // stat follows links, so this looks at what the name leads to: the pipe or the device must
        // have kept its kind.
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QVERIFY(kind.endsWith(u"/dev/zero"_qs) ? S_ISCHR(st.st_mode) : S_ISFIFO(st.st_mode));
    }

    // Each row holds the whole file before and after, so a changed comment, blank line or line
    // break elsewhere fails it as well. All rows go through CheckEdit, which also looks for files
    // left in the folder.
    void editing_data() {
        QTest::addColumn<QString>("before"); // null: no file
        QTest::addColumn<bool>("remove");    // DeleteKey instead of WriteString
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("after");

        // The comment and the odd line after a=1 stand between the last key of [s] and the header
        // of [t]. They show whether a new key lands directly after the last key or further down.
        const QString twoSections = u"; head\n[s]\na=1\n; note on t\nodd line\n\n[t]\nc=3\n"_qs;
        QTest::newRow("replace in place")
            << twoSections << false << u"S"_qs << u"A"_qs << u"9"_qs
            << u"; head\n[s]\na=9\n; note on t\nodd line\n\n[t]\nc=3\n"_qs;
        QTest::newRow("replace keeps the file's name, drops blanks")
            << u"[s]\n  Ab  =  1  \nb=2\n"_qs << false << u"s"_qs << u"aB"_qs << u"x"_qs
            << u"[s]\nAb=x\nb=2\n"_qs;
        QTest::newRow("new key after the section's last key")
            << twoSections << false << u"s"_qs << u"b"_qs << u"2"_qs
            << u"; head\n[s]\na=1\nb=2\n; note on t\nodd line\n\n[t]\nc=3\n"_qs;
        // With no key to follow, the new one goes directly below the header, above the blank line.
        QTest::newRow("new key in a section without keys")
            << u"[s]\n\n[t]\nc=3\n"_qs << false << u"s"_qs << u"k"_qs << u"v"_qs
            << u"[s]\nk=v\n\n[t]\nc=3\n"_qs;
        QTest::newRow("new key in the last section")
            << twoSections << false << u"t"_qs << u"d"_qs << u"4"_qs << twoSections + u"d=4\n"_qs;
        QTest::newRow("new section at the end") << twoSections << false << u"22:00:00"_qs << u"k"_qs
                                                << u"v"_qs << twoSections + u"[22:00:00]\nk=v\n"_qs;
        // The last line has no break to follow on from: one is put before the new key, and the
        // file still ends without one. A new section, in the row below, is written with a break
        // after its key.
        QTest::newRow("no final line break, new key")
            << u"[s]\na=1"_qs << false << u"s"_qs << u"b"_qs << u"2"_qs << u"[s]\na=1\nb=2"_qs;
        QTest::newRow("no final line break, new section")
            << u"[s]\na=1"_qs << false << u"t"_qs << u"b"_qs << u"2"_qs
            << u"[s]\na=1\n[t]\nb=2\n"_qs;
        QTest::newRow("CRLF stays CRLF") << u"[s]\r\na=1\r\n"_qs << false << u"s"_qs << u"b"_qs
                                         << u"2"_qs << u"[s]\r\na=1\r\nb=2\r\n"_qs;
        QTest::newRow("CRLF new section") << u"[s]\r\na=1\r\n"_qs << false << u"t"_qs << u"b"_qs
                                          << u"2"_qs << u"[s]\r\na=1\r\n[t]\r\nb=2\r\n"_qs;
        QTest::newRow("lone CR: a key after it is found, not added again")
            << u"[s]\ra=1\rb=2\r"_qs << false << u"s"_qs << u"b"_qs << u"9"_qs
            << u"[s]\ra=1\rb=9\r"_qs;
        QTest::newRow("lone CR: a new key ends with CR")
            << u"[s]\ra=1\r[t]\r"_qs << false << u"s"_qs << u"c"_qs << u"3"_qs
            << u"[s]\ra=1\rc=3\r[t]\r"_qs;
        // The file's first break is CRLF, so d=4 gets CRLF although the header [s] just above it
        // ends with CR. Every break already there stays, and so does the missing one at the end.
        QTest::newRow("mixed line breaks survive, new lines take the first one")
            << u"; x\r\n[s]\ra=1\nb=2\r\n[t]\rc=3"_qs << false << u"s"_qs << u"d"_qs << u"4"_qs
            << u"; x\r\n[s]\ra=1\nb=2\r\nd=4\r\n[t]\rc=3"_qs;
        QTest::newRow("a \"#\" line is a key") << u"[s]\n# a=1\n;b=2\n"_qs << false << u"s"_qs
                                               << u"# A"_qs << u"9"_qs << u"[s]\n# a=9\n;b=2\n"_qs;
        QTest::newRow("duplicates: first key of first section")
            << u"[s]\na=1\na=2\n[S]\nb=1\n"_qs << false << u"s"_qs << u"a"_qs << u"x"_qs
            << u"[s]\na=x\na=2\n[S]\nb=1\n"_qs;
        // Reading looks only at the first section of a name, so a key added to the second could
        // not be read back.
        QTest::newRow("duplicates: new key goes to first section")
            << u"[s]\na=1\n[S]\nb=1\n"_qs << false << u"s"_qs << u"b"_qs << u"x"_qs
            << u"[s]\na=1\nb=x\n[S]\nb=1\n"_qs;
        QTest::newRow("keys before any section are not the section's")
            << u"k=0\n[s]\n"_qs << false << u"s"_qs << u"k"_qs << u"1"_qs << u"k=0\n[s]\nk=1\n"_qs;
        // Section and key are trimmed before they are written, but the value keeps its outer
        // blanks in the file.
        QTest::newRow("creates the file")
            << QString() << false << u" s "_qs << u" k "_qs << u" /a b/欢迎.wav "_qs
            << u"[s]\nk= /a b/欢迎.wav \n"_qs;
        // CR and LF each become a blank, hence two of them. Kept as they were, they would put
        // "[x]" on a line of its own, where it would be read as a section.
        QTest::newRow("line breaks in a value become blanks")
            << QString() << false << u"s"_qs << u"k"_qs << u"a\r\n[x]"_qs << u"[s]\nk=a  [x]\n"_qs;
        QTest::newRow("delete keeps the section") << u"[s]\na=1\n[t]\nc=3\n"_qs << true << u"S"_qs
                                                  << u"A"_qs << QString() << u"[s]\n[t]\nc=3\n"_qs;
        QTest::newRow("delete the middle key, CRLF")
            << u"[s]\r\na=1\r\nb=2\r\nc=3\r\n"_qs << true << u"s"_qs << u"b"_qs << QString()
            << u"[s]\r\na=1\r\nc=3\r\n"_qs;
        QTest::newRow("delete, lone CR")
            << u"[s]\ra=1\rb=2\r"_qs << true << u"s"_qs << u"a"_qs << QString() << u"[s]\rb=2\r"_qs;
        QTest::newRow("delete the first of duplicates")
            << u"[s]\na=1\na=2\n"_qs << true << u"s"_qs << u"a"_qs << QString() << u"[s]\na=2\n"_qs;
        // Here and in the next row there is nothing to delete, and the file must come through byte
        // for byte.
        QTest::newRow("delete an absent key")
            << twoSections << true << u"s"_qs << u"zz"_qs << QString() << twoSections;
        QTest::newRow("delete in an absent section")
            << twoSections << true << u"zz"_qs << u"a"_qs << QString() << twoSections;
    }
    void editing() {
        QFETCH(QString, before);
        QFETCH(bool, remove);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, after);
        // A null QString stays null through the table, so CheckEdit can still tell "no file" from
        // an empty one.
        CheckEdit(before, after, [&](TIniFile& ini) {
            if (remove)
                ini.DeleteKey(section, key);
            else
                ini.WriteString(section, key, value);
        });
    }

    // The key AddString picks, and the file it leaves.
    void addString_data() {
        QTest::addColumn<QString>("before"); // null: no file
        QTest::addColumn<QString>("key");    // what AddString returns
        QTest::addColumn<QString>("after");
        QTest::newRow("no file") << QString() << u"k"_qs << u"[s]\nk=v\n"_qs;
        QTest::newRow("free name") << u"[s]\na=1\n"_qs << u"k"_qs << u"[s]\na=1\nk=v\n"_qs;
        // The name wanted is tried first, then "-2", "-3" and so on: with "K" taken, "k" becomes
        // "k-2". The key goes after the last key of the section, not to the end of the file.
        QTest::newRow("taken, without regard to case")
            << u"[S]\nK=1\n[t]\n"_qs << u"k-2"_qs << u"[S]\nK=1\nk-2=v\n[t]\n"_qs;
        QTest::newRow("taken twice")
            << u"[s]\nk-2=2\nk=1\n"_qs << u"k-3"_qs << u"[s]\nk-2=2\nk=1\nk-3=v\n"_qs;
        // The search starts from the plain name, so a taken "k-2" does not matter while "k" is
        // free.
        QTest::newRow("only a later name taken")
            << u"[s]\nk-2=2\n"_qs << u"k"_qs << u"[s]\nk-2=2\nk=v\n"_qs;
        // "k" exists before any section, in [t] and in the second [S], but not in the first [s],
        // which is the one that gets the key.
        QTest::newRow("other sections do not count")
            << u"k=0\n[t]\nk=1\n[s]\n[S]\nk=2\n"_qs << u"k"_qs
            << u"k=0\n[t]\nk=1\n[s]\nk=v\n[S]\nk=2\n"_qs;
    }
    void addString() {
        QFETCH(QString, before);
        QFETCH(QString, key);
        QFETCH(QString, after);
        CheckEdit(before, after, [&](TIniFile& ini) {
            // Section and key are passed with blanks around them: the name returned must be the
            // trimmed one that stands in the file.
            QCOMPARE(ini.addString(u" s "_qs, u" k "_qs, u"v"_qs), key);
        });
    }

    // Each row gives the raw file as found, after a WriteString that adds a section, and after a
    // DeleteKey that takes out its only key. The header "[22:00:00]" stays after the delete, which
    // is why the last column ends with it.
    void encodings_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QByteArray>("deleted");
        const QString text = u"[08:30:00]\r\n131015:14303045=/home/x/语音/欢迎光临.wav\r\n"_qs;
        const QString added = u"[22:00:00]\r\n131016:09121233=/home/x/再见.mp3\r\n"_qs;
        const QString empty = u"[22:00:00]\r\n"_qs;
        QTest::newRow("UTF-8") << text.toUtf8() << (text + added).toUtf8()
                               << (text + empty).toUtf8();
        const QByteArray bom = "\xEF\xBB\xBF";
        QTest::newRow("UTF-8 with BOM") << bom + text.toUtf8() << bom + (text + added).toUtf8()
                                        << bom + (text + empty).toUtf8();
        QTest::newRow("UTF-16LE") << Utf16(text, false) << Utf16(text + added, false)
                                  << Utf16(text + empty, false);
        QTest::newRow("UTF-16BE") << Utf16(text, true) << Utf16(text + added, true)
                                  << Utf16(text + empty, true);
        // A stray last byte belongs to no character: a write drops it rather
        // than misalign everything it adds.
        QTest::newRow("UTF-16LE, odd length")
            << Utf16(text, false) + '\x0A' << Utf16(text + added, false)
            << Utf16(text + empty, false);
        QTest::newRow("UTF-16BE, odd length")
            << Utf16(text, true) + '\0' << Utf16(text + added, true) << Utf16(text + empty, true);
        // A stray byte (a Latin-1 "é") or a character cut short does not make
        // a UTF-8 file GB18030; what a write adds is UTF-8 like the rest.
        const QByteArray latin1 = "; caf\xE9\r\n";
        QTest::newRow("UTF-8 with a stray byte")
            << latin1 + text.toUtf8() << latin1 + (text + added).toUtf8()
            << latin1 + (text + empty).toUtf8();
        // E6 announces a character of three bytes, but a line break follows after two. The row
        // asks that these bytes stay as they are: decoding the whole file and encoding it again
        // would replace them.
        const QByteArray cut = "; \xE6\xAC\r\n";
        QTest::newRow("UTF-8 with a character cut short")
            << text.toUtf8() + cut << text.toUtf8() + cut + added.toUtf8()
            << text.toUtf8() + cut + empty.toUtf8();
        // GB18030 bytes spelled out: 语音 D3EF D2F4, 欢迎光临 BBB6 D3AD B9E2 C1D9, 再见 D4D9 BCFB.
        // D3 AD and D9 BC are well-formed UTF-8 as well; the file is GB18030 all the same.
        const QByteArray gb = "[08:30:00]\r\n131015:14303045=/home/x/\xD3\xEF\xD2\xF4/"
                              "\xBB\xB6\xD3\xAD\xB9\xE2\xC1\xD9.wav\r\n";
        // The bytes expected are written out rather than made by an encoder, so an error in an
        // encoder cannot hide on both sides of the comparison.
        QTest::newRow("GB18030")
            << gb << gb + "[22:00:00]\r\n131016:09121233=/home/x/\xD4\xD9\xBC\xFB.mp3\r\n"
            << gb + "[22:00:00]\r\n";
    }
    void encodings() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QByteArray, deleted);
        // The folder and the file have non-ASCII names too, so the path has to come through the
        // write as well as the content.
        const QString path = Path(u"语音/定时.ini"_qs);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        WriteFile(path, before);
        TIniFile ini(path);
        QStringList list;
        ini.ReadSections(list);
        QCOMPARE(list, QStringList{u"08:30:00"_qs});
        ini.ReadSection(u"08:30:00"_qs, list);
        QCOMPARE(list, QStringList{u"131015:14303045"_qs});
        // Read before the first write, so this depends on the encoding being recognised in the
        // bytes as found; the reads after the write depend on it being kept.
        QCOMPARE(ini.ReadString(u"08:30:00"_qs, u"131015:14303045"_qs, {}),
                 u"/home/x/语音/欢迎光临.wav"_qs);

        ini.WriteString(u"22:00:00"_qs, u"131016:09121233"_qs, u"/home/x/再见.mp3"_qs);
        QCOMPARE(ReadFile(path), after);
        QCOMPARE(ini.ReadString(u"22:00:00"_qs, u"131016:09121233"_qs, {}), u"/home/x/再见.mp3"_qs);
        // The bulk readers must agree on a file in each of these encodings, stray bytes included.
        CheckBulkReadsAgree(ini);
        ini.DeleteKey(u"22:00:00"_qs, u"131016:09121233"_qs);
        QCOMPARE(ReadFile(path), deleted);
    }

    // A whole replacement (an import) in one write: the file's encoding and
    // line break stay, a new file is UTF-8; line breaks inside names and
    // values go.
    void writeAll_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QString text = u"[09:00:00]\r\nk=/x/欢迎 光临.wav\r\n[空]\r\n"_qs;
        // A null QByteArray means no file. One made from nothing gets LF, so the CRLF of the
        // common text is converted for this row.
        QTest::newRow("new file") << QByteArray() << text.toUtf8().replace("\r\n", "\n");
        QTest::newRow("UTF-16LE") << Utf16(u"[a]\r\nb=c\r\n"_qs, false) << Utf16(text, false);
        // 再见 D4D9 BCFB, 欢迎光临 BBB6 D3AD B9E2 C1D9, 空 BFD5.
        QTest::newRow("GB18030") << QByteArray("[a]\nb=\xD4\xD9\xBC\xFB\n")
                                 << QByteArray(
                                        "[09:00:00]\nk=/x/\xBB\xB6\xD3\xAD \xB9\xE2\xC1\xD9.wav\n"
                                        "[\xBF\xD5]\n");
    }
    void writeAll() {
        QFETCH(QByteArray, before);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"timer.ini"_qs);
        if (!before.isNull())
            WriteFile(path, before);
        TIniFile ini(path);
        // The line break inside the value must come out as a blank, or the rest of the value would
        // become a line of its own. The second section has no keys and still gets its header.
        ini.writeAll({{u"09:00:00"_qs, {u"k"_qs}, {u"/x/欢迎\n光临.wav"_qs}}, {u"空"_qs, {}, {}}});
        QTEST(ReadFile(path), "after");
        QCOMPARE(Entries(dir.path()), QStringList{u"timer.ini"_qs});
        // With the folder read-only the replacement must fail. The mode is put back before the
        // message is checked, because a failed QCOMPARE returns at once and the temporary folder
        // could then not be emptied.
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);
        QString message;
        try {
            ini.writeAll({});
        } catch (const EIniFileException& e) {
            message = e.message();
        }
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        QCOMPARE(message, u"无法写入文件 "_qs + path);
    }

    // Without a byte-order mark: UTF-8 despite a few malformed bytes, GB18030
    // even where pieces of it are well-formed UTF-8.
    void detection_data() {
        QTest::addColumn<QByteArray>("value"); // as stored
        QTest::addColumn<QString>("expected");
        // D3AD and E2BBB6 are well-formed UTF-8, B9 is not: three to one.
        QTest::newRow("GB18030 迎光欢")
            << QByteArray("D:\\\xD3\xAD\xB9\xE2\xBB\xB6.wav") << u"D:\\迎光欢.wav"_qs;
        // Three well-formed characters outweigh one stray byte, so the file counts as UTF-8. The
        // byte is not lost when read: it comes out as U+FFFD.
        QTest::newRow("UTF-8 of three characters and a stray byte")
            << u"D:\\欢迎你"_qs.toUtf8() + "\xA0.wav" << u"D:\\欢迎你\uFFFD.wav"_qs;
        // A lead byte with nothing after it is a character cut short, not nothing.
        QTest::newRow("GB18030 cut short at the end")
            << QByteArray("D:\\\xD3\xAD\xB9\xE2\xBB\xB6\x97") << u"D:\\迎光欢\uFFFD"_qs;
    }
    void detection() {
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        const QString path = Path(u"detect.ini"_qs);
        // All but the value is ASCII, which is the same in both encodings, so the value's bytes
        // alone decide.
        WriteFile(path, "[s]\r\nk=" + value + "\r\n");
        QCOMPARE(TIniFile(path).ReadString(u"s"_qs, u"k"_qs, {}), expected);
    }

    // Non-ASCII names compare without regard to case too, in the lists as in
    // lookups (Σ and ς fold alike, and so do 𐐀 and 𐐨 outside the BMP); in
    // GB18030 the byte of "]" is also the second byte of characters such as 廬.
    void nonAsciiNames_data() {
        QTest::addColumn<QString>("encoding");
        QTest::newRow("UTF-8") << u"UTF-8"_qs;
        QTest::newRow("GB18030") << u"GB18030"_qs;
        QTest::newRow("UTF-16LE") << u"UTF-16LE"_qs;
    }
    void nonAsciiNames() {
        QFETCH(QString, encoding);
        // The encoder is invalid where Qt has no codec of that name, and the check then fails the
        // row instead of writing an empty file. It adds no byte-order mark by default, so the one
        // for UTF-16LE is put in front by hand.
        QStringEncoder encoder(qPrintable(encoding));
        QVERIFY(encoder.isValid());
        const QString path = Path(u"names.ini"_qs);
        const QByteArray bom = encoding == u"UTF-16LE"_qs ? QByteArray("\xFF\xFE") : QByteArray();
        // In GB18030 a search for the byte of "]" would also stop inside 廬, both in the name and
        // in the text after the bracket. That text is no part of the name but must survive a
        // write.
        const QString before =
            u"[廬山] ; 廬\r\n名字=值\r\n[ÄRGER]\r\nSCHLÜSSEL = x\r\nschlüssel=2\r\n"
            u"Σ=3\r\nς=4\r\n𐐀=5\r\n𐐨=6\r\n[ärger]\r\n"_qs;
        WriteFile(path, bom + encoder.encode(before));
        TIniFile ini(path);
        QStringList list;
        ini.ReadSections(list);
        // "[ärger]" at the end is the same name as "[ÄRGER]" and is not listed again.
        QCOMPARE(list, (QStringList{u"廬山"_qs, u"ÄRGER"_qs}));
        ini.ReadSection(u"ärger"_qs, list);
        // Six lines give three names, each spelled as it first appears: "schlüssel", "ς" and "𐐨"
        // are repeats of the key just before them.
        QCOMPARE(list, (QStringList{u"SCHLÜSSEL"_qs, u"Σ"_qs, u"𐐀"_qs}));
        // "σ" is in the file in neither of its two other forms by spelling, so only folding finds
        // it; the first match, Σ=3, wins over ς=4.
        QCOMPARE(ini.ReadString(u"ärger"_qs, u"σ"_qs, {}), u"3"_qs);
        QCOMPARE(ini.ReadString(u"廬山"_qs, u"名字"_qs, {}), u"值"_qs);
        QCOMPARE(ini.ReadString(u"ärger"_qs, u"schlüssel"_qs, {}), u"x"_qs);

        // The write changes the first match only. It keeps the file's spelling and drops the
        // blanks around "=", so "SCHLÜSSEL = x" becomes "SCHLÜSSEL=廬", while "schlüssel=2" stays.
        ini.WriteString(u"ärger"_qs, u"schlüssel"_qs, u"廬"_qs);
        ini.WriteString(u"廬山"_qs, u"新"_qs, u"y"_qs);
        QCOMPARE(ReadFile(path),
                 bom +
                     encoder.encode(u"[廬山] ; 廬\r\n名字=值\r\n新=y\r\n[ÄRGER]\r\nSCHLÜSSEL=廬\r\n"
                                    u"schlüssel=2\r\nΣ=3\r\nς=4\r\n𐐀=5\r\n𐐨=6\r\n[ärger]\r\n"_qs));
    }

    // A name or value may begin with U+FEFF, which decoders take for a
    // byte-order mark: it is kept, so what the lists give can be looked up.
    void namesStartingWithFeff_data() { nonAsciiNames_data(); }
    void namesStartingWithFeff() {
        QFETCH(QString, encoding);
        QStringEncoder encoder(qPrintable(encoding));
        const QString path = Path(u"feff.ini"_qs);
        const QByteArray bom = encoding == u"UTF-16LE"_qs ? QByteArray("\xFF\xFE") : QByteArray();
        // The comment comes first so that no U+FEFF stands at the start of the file, where it
        // really would be a byte-order mark.
        const QString before = u"; 名单\r\n[\uFEFF段]\r\n\uFEFF键=\uFEFF值\r\n"_qs;
        WriteFile(path, bom + encoder.encode(before));
        TIniFile ini(path);
        QStringList list;
        ini.ReadSections(list);
        QCOMPARE(list, QStringList{u"\uFEFF段"_qs});
        // value(0) returns a copy, so the section name outlives the refilling of the same list by
        // this call.
        ini.ReadSection(list.value(0), list);
        QCOMPARE(list, QStringList{u"\uFEFF键"_qs});
        QCOMPARE(ini.ReadString(u"\uFEFF段"_qs, u"\uFEFF键"_qs, {}), u"\uFEFF值"_qs);
        CheckBulkReadsAgree(ini);
        // The key is found by its name with the U+FEFF, and the name must keep it in the file;
        // only the value is replaced.
        ini.WriteString(u"\uFEFF段"_qs, u"\uFEFF键"_qs, u"新"_qs);
        QCOMPARE(ReadFile(path),
                 bom + encoder.encode(u"; 名单\r\n[\uFEFF段]\r\n\uFEFF键=新\r\n"_qs));
    }

    // Root ignores permission bits when writing, so a file or folder without
    // any write bit must count as read-only by itself (as the Windows
    // read-only attribute does); for other users the access rights apply too.
    void unwritable_data() {
        QTest::addColumn<QString>("fileName"); // relative to the test's folder
        QTest::addColumn<int>("fileMode");     // 0: no file
        QTest::addColumn<int>("folderMode");
        QTest::newRow("read-only file") << u"timer.ini"_qs << 0444 << 0755;
        QTest::newRow("read-only folder") << u"timer.ini"_qs << 0644 << 0555;
        QTest::newRow("read-only folder, no file") << u"timer.ini"_qs << 0 << 0555;
        QTest::newRow("missing folder") << u"missing/timer.ini"_qs << 0 << 0755;
        // A mode of -1 puts a folder where the file should be.
        QTest::newRow("folder in place of the file") << u"timer.ini"_qs << -1 << 0755;
    }
    // A failed write must leave everything as it was: the same names in the folder and, where
    // there was a file, the same bytes. WriteString reports the failure with an exception,
    // DeleteKey only in the log.
    void unwritable() {
        QFETCH(QString, fileName);
        QFETCH(int, fileMode);
        QFETCH(int, folderMode);
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        const QByteArray content = "; keep\r\n[s]\r\na=1\r\n";
        if (fileMode > 0) {
            WriteFile(path, content);
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(fileMode)), 0);
        } else if (fileMode < 0) {
            QVERIFY(QDir().mkdir(path));
        }
        const QStringList entries = Entries(dir.path());
        // Done last, after the file is made and the folder listed, as nothing can be created in it
        // from here on. Entries is compared later to show that no temporary file was left.
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), mode_t(folderMode)), 0);

        TIniFile ini(path);
        QString message;
        try {
            ini.WriteString(u"s"_qs, u"a"_qs, u"2"_qs);
        } catch (const EIniFileException& e) {
            message = e.message();
        }
        // Passes silently, leaving a line in the log.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(u"^DeleteKey: \\[s\\] a not deleted: "
                                                           "无法写入文件 "_qs));
        ini.DeleteKey(u"s"_qs, u"a"_qs);
        // The rights come back before the checks: a failed one returns, and the temporary folder
        // could not be removed while read-only.
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);

        // Had nothing been thrown, message would be empty and the check would fail here.
        QCOMPARE(message, u"无法写入文件 "_qs + path);
        QCOMPARE(Entries(dir.path()), entries);
        if (fileMode > 0)
            QCOMPARE(ReadFile(path), content);
    }

    // The path is given relative to the current folder, and the message must name it in full. The
    // write fails because the folder "missing" does not exist.
    void relativePathIsNamedInFull() {
        QTemporaryDir dir;
        const QString saved = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        QString message;
        try {
            TIniFile(u"missing/timer.ini"_qs).WriteString(u"s"_qs, u"a"_qs, u"1"_qs);
        } catch (const EIniFileException& e) {
            message = e.message();
        }
        // Put back before the check that may return early; otherwise later tests would run in a
        // folder that is deleted when dir goes out of scope.
        QVERIFY(QDir::setCurrent(saved));
        QCOMPARE(message, u"无法写入文件 "_qs + QDir(dir.path()).filePath(u"missing/timer.ini"_qs));
    }

    // A write replaces the file by a new one, which by itself would turn the link into a file and
    // lose the mode. Written through the link, the change must land in "real.ini" with its 0640.
    void keepsModeAndLinks() {
        QTemporaryDir dir;
        const QString real = dir.filePath(u"real.ini"_qs);
        const QString link = dir.filePath(u"link.ini"_qs);
        WriteFile(real, "[s]\na=1\n");
        QCOMPARE(::chmod(QFile::encodeName(real).constData(), 0640), 0);
        QVERIFY(QFile::link(real, link));

        TIniFile(link).WriteString(u"s"_qs, u"b"_qs, u"2"_qs);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(ReadFile(real), QByteArray("[s]\na=1\nb=2\n"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(real).constData(), &st), 0);
        // The mask takes off the file type, which st_mode holds beside the permission bits.
        QCOMPARE(int(st.st_mode & 07777), 0640);
        QCOMPARE(Entries(dir.path()), (QStringList{u"link.ini"_qs, u"real.ini"_qs}));
    }

    // A writer killed at random moments never leaves a damaged file: it holds
    // the content of one complete write, and the counter never goes back.
    void killedWriterLeavesWholeFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"timer.ini"_qs);
        TIniFile ini(path);
        // The 200 keys give the file some size, so that a write takes long enough for a kill to
        // land within it.
        for (int i = 0; i < 200; ++i)
            ini.WriteString(u"fixed"_qs, u"key"_qs + QString::number(i),
                            u"/home/x/语音/欢迎光临.wav"_qs);
        // Written last, so the counter's digits end the file; contentWith relies on that.
        ini.WriteString(u"counter"_qs, u"value"_qs, u"0"_qs);
        const QByteArray start = ReadFile(path);
        QVERIFY(start.endsWith("[counter]\nvalue=0\n"));
        // Gives the whole file for counter n: chopped(2) takes off "0\n" from the start content,
        // then n and the line break follow. A file with anything missing, doubled or half written
        // differs from it.
        const auto contentWith = [&](int n) {
            return start.chopped(2) + QByteArray::number(n) + '\n';
        };
        const auto counter = [&] { return ini.ReadString(u"counter"_qs, u"value"_qs, {}).toInt(); };
        int last = 0;
        auto* random = QRandomGenerator::global();
        for (int round = 0; round < 150; ++round) {
            QProcess writer;
            writer.start(QStringLiteral(INIFILE_WRITER), {u"count"_qs, path});
            QVERIFY(writer.waitForStarted());
            // Kill it a random moment after it has got going.
            QDeadlineTimer deadline(20000);
            // The counter moving on from last shows that this writer has finished at least one
            // write. If it does not within 20 seconds the loop ends, and the comparison of now
            // with last fails below.
            while (counter() == last && !deadline.hasExpired())
                QThread::usleep(200);
            // Up to 5 ms more, so that over 150 rounds the kills fall at different points of a
            // write.
            QThread::usleep(random->bounded(0, 5000));
            // The writer loops forever, so it should still run. The check also guards the next
            // line: processId() is 0 for a process that has ended, and kill with 0 would hit the
            // test's own process group.
            QCOMPARE(writer.state(), QProcess::Running);
            ::kill(pid_t(writer.processId()), SIGKILL);
            QVERIFY(writer.waitForFinished());

            const int now = counter();
            // now must be greater, not just equal, because the loop above has already seen a value
            // beyond last.
            QVERIFY2(now > last, qPrintable(u"%1 after %2"_qs.arg(now).arg(last)));
            QCOMPARE(ReadFile(path), contentWith(now));
            last = now;
        }
        // Temporary files left by the killed writers go at the next start-up.
        ini.removeStaleTemporaries();
        QCOMPARE(Entries(dir.path()), QStringList{u"timer.ini"_qs});
    }

    // Each write reads the file, adds a key and puts the result in its place. If two processes did
    // that at once without excluding each other, the later one would write back a file without the
    // other's key.
    void concurrentWritersLoseNothing() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"timer.ini"_qs);
        QProcess first;
        QProcess second;
        first.start(QStringLiteral(INIFILE_WRITER), {u"add"_qs, path, u"a"_qs, u"500"_qs});
        second.start(QStringLiteral(INIFILE_WRITER), {u"add"_qs, path, u"b"_qs, u"500"_qs});
        QVERIFY(first.waitForFinished(120000));
        QVERIFY(second.waitForFinished(120000));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(second.exitCode(), 0);

        QStringList keys;
        TIniFile(path).ReadSection(u"keys"_qs, keys);
        // ReadSection reads only the first section of a name. Had both processes created "[keys]",
        // the keys in the second would be missing from this count.
        QCOMPARE(keys.size(), 1000);
        for (int i = 0; i < 500; ++i) {
            QVERIFY(keys.contains(u"a"_qs + QString::number(i)));
            QVERIFY(keys.contains(u"b"_qs + QString::number(i)));
        }
        QStringList sections;
        TIniFile(path).ReadSections(sections);
        QCOMPARE(sections, QStringList{u"keys"_qs});
    }

    // Two copies adding under the same key at the same moment each get a key
    // of their own: the name is chosen under the lock that the write holds.
    void concurrentAddsUnderOneKeyLoseNothing() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"timer.ini"_qs);
        constexpr int Count = 150;
        QProcess first;
        QProcess second;
        const QString key = u"131015:14303045"_qs;
        first.start(QStringLiteral(INIFILE_WRITER),
                    {u"addunique"_qs, path, key, u"a"_qs, QString::number(Count)});
        second.start(QStringLiteral(INIFILE_WRITER),
                     {u"addunique"_qs, path, key, u"b"_qs, QString::number(Count)});
        QVERIFY(first.waitForFinished(120000));
        QVERIFY(second.waitForFinished(120000));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(second.exitCode(), 0);

        QStringList keys, values;
        TIniFile(path).readSectionValues(u"keys"_qs, keys, values);
        // With 150 adds from each process the names must be the plain key and then "-2" to "-300",
        // without a gap: 300 in all. The numbering has no "-1".
        QStringList expectedKeys{key};
        for (int n = 2; n <= 2 * Count; ++n)
            expectedKeys << key + u'-' + QString::number(n);
        // Which process gets which number is chance, so keys and values are sorted and compared
        // separately, each as a whole set.
        keys.sort();
        expectedKeys.sort();
        QCOMPARE(keys, expectedKeys);
        QStringList expectedValues;
        for (int i = 0; i < Count; ++i)
            expectedValues << u"a"_qs + QString::number(i) << u"b"_qs + QString::number(i);
        values.sort();
        expectedValues.sort();
        QCOMPARE(values, expectedValues);
    }

    // Our temporary files name their writer; only those of writers that are
    // gone (or that had our pid, which is not writing now) are removed.
    void staleTemporaries() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"timer.ini"_qs);
        QProcess live;
        live.start(u"sleep"_qs, {u"60"_qs});
        QVERIFY(live.waitForStarted());
        QProcess gone;
        gone.start(u"true"_qs, {});
        QVERIFY(gone.waitForStarted());
        // Read while the object still has its process: after waitForFinished processId() is 0.
        const QString deadPid = QString::number(gone.processId());
        QVERIFY(gone.waitForFinished());
        const QString livePid = QString::number(live.processId());
        const QString ownPid = QString::number(QCoreApplication::applicationPid());

        // Names that must stay, each failing one condition: another file's temporary, one whose
        // writer still runs, one without a pid, one with pid 0, one with a letter after the pid,
        // and one without the leading dot.
        const QStringList kept{u".other.ini.tmp"_qs + deadPid, u".timer.ini.tmp"_qs + livePid,
                               u".timer.ini.tmp"_qs,           u".timer.ini.tmp0"_qs,
                               u".timer.ini.tmp1x"_qs,         u"timer.ini.tmp"_qs + deadPid};
        for (const QString& name :
             kept + QStringList{u".timer.ini.tmp"_qs + deadPid, u".timer.ini.tmp"_qs + ownPid})
            WriteFile(dir.filePath(name), "[half");
        // A write is not hindered by a left-over that has its own name.
        TIniFile ini(path);
        // This process's write uses the temporary name with its own pid, and a file of that name
        // is already there. It must be taken over, and it is gone afterwards because the write
        // renames it to "timer.ini".
        ini.WriteString(u"s"_qs, u"k"_qs, u"v"_qs);
        QVERIFY(!QFile::exists(dir.filePath(u".timer.ini.tmp"_qs + ownPid)));
        // Put back, so that the clean-up also meets a left-over bearing this process's own pid.
        WriteFile(dir.filePath(u".timer.ini.tmp"_qs + ownPid), "[half");
        // The three besides kept are "timer.ini" and the left-overs with deadPid and ownPid, nine
        // names in all.
        QCOMPARE(Entries(dir.path()).size(), kept.size() + 3);

        // While another process writes in the folder nothing is removed, and
        // nothing waits for it.
        QProcess holder;
        // With --no-fork, flock turns into sleep instead of starting it as a child. The process
        // killed below is then the one holding the lock; a child would go on holding it.
        holder.start(u"flock"_qs, {u"--no-fork"_qs, u"-x"_qs, dir.path(), u"sleep"_qs, u"60"_qs});
        QVERIFY(holder.waitForStarted());
        // A started process does not have the lock yet, so the test tries for it through a
        // descriptor of its own. As long as it gets the lock, the holder does not have it: it lets
        // go and tries again 5 ms later.
        const int folderFd = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY);
        QVERIFY(folderFd >= 0);
        QDeadlineTimer deadline(10000);
        while (::flock(folderFd, LOCK_EX | LOCK_NB) == 0 && !deadline.hasExpired()) {
            ::flock(folderFd, LOCK_UN);
            QThread::msleep(5);
        }
        ::close(folderFd);
        // If the time ran out the holder may never have had the lock, and the next check would
        // prove nothing.
        QVERIFY(!deadline.hasExpired());
        ini.removeStaleTemporaries();
        QCOMPARE(Entries(dir.path()).size(), kept.size() + 3);
        holder.kill();
        holder.waitForFinished();

        // With the folder free again the two left-overs go. The live process is ended only after
        // this call, as its temporary file may stay only while it runs.
        ini.removeStaleTemporaries();
        live.kill();
        live.waitForFinished();
        QStringList expected = kept + QStringList{u"timer.ini"_qs};
        expected.sort();
        QCOMPARE(Entries(dir.path()), expected);
        // The clean-up must leave the INI file itself as the write made it, not as the "[half" of
        // a left-over.
        QCOMPARE(ReadFile(path), QByteArray("[s]\nk=v\n"));
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "test_inifile.moc"
