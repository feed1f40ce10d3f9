// SPDX-License-Identifier: GPL-3.0-or-later
#include "userlexicon.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace announcer;

// Checks how the user's reading file is read, first from bytes in memory and then from a folder.
// parse() mixes good and bad lines and looks at the words kept and the line numbers reported.
// forDataFolder() follows one file as it is missing, written, changed and removed, and compares
// pointers to see when the same lexicon is handed out again.
class TestUserLexicon : public QObject {
    Q_OBJECT
private:
    // Empty when the word is not found, so a missing word fails the comparison instead of
    // following a null pointer.
    static QString reading(const UserLexicon& lexicon, const QString& word) {
        const QList<PinyinSyllable>* found = lexicon.find(word);
        if (!found)
            return {};
        QStringList parts;
        for (PinyinSyllable s : *found)
            parts.append(s.toString());
        return parts.join(u' ');
    }

    // The file is closed on return, so the next read sees the whole content. A failed QVERIFY here
    // leaves only this helper, not the test that called it.
    static void write(const QString& path, const QByteArray& content) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

private Q_SLOTS:
    // Each bad line is reported with its number and skipped; the good ones
    // around it are read.
    void parse() {
        // Starts with a byte order mark, mixes both kinds of line ending and has none after the
        // last line; none of this may cost a line or shift the numbers.
        const QByteArray content = "\xEF\xBB\xBF# the café's names\r\n"
                                   "星禾=xing1 he2\r\n"
                                   "[读音]\n"
                                   "; a comment\n"
                                   "\n"
                                   "  朔岚 = shuò lán \n"
                                   "绿=lü4\n"
                                   "没有等号\n"
                                   "=xing1\n"
                                   "VIP=wei1 ai1 pi1\n"
                                   "星禾=xing he\n"
                                   "星禾=xing1\n"
                                   "重=zhong7\n"
                                   "\xFF\xFE=bad1\n"
                                   "长=zhang3\n"
                                   "长=chang2";
        const UserLexicon lexicon = UserLexicon::parse(content);
        // Two later lines for this word are bad, one without tones and one with a single syllable
        // for two characters, so they do not replace the good one.
        QCOMPARE(reading(lexicon, u"星禾"_qs), u"xing1 he2"_qs);
        QCOMPARE(reading(lexicon, u"朔岚"_qs), u"shuo4 lan2"_qs);
        QCOMPARE(reading(lexicon, u"绿"_qs), u"lv4"_qs);
        QCOMPARE(reading(lexicon, u"长"_qs), u"chang2"_qs); // the later line counts
        // 星禾, 朔岚, 绿 and 长; the two lines for 长 make one word.
        QCOMPARE(lexicon.words().size(), 4);
        QCOMPARE(lexicon.longestWord(), 2);
        QList<int> lines;
        for (const UserLexicon::Problem& p : lexicon.problems()) {
            lines.append(p.line);
            QVERIFY(!p.reason.isEmpty());
        }
        // Counted from 1, with comments, the section line and the empty line included.
        QCOMPARE(lines, (QList<int>{8, 9, 10, 11, 12, 13, 14}));
    }

    // Read at each preview and save: the same lexicon while the file stays
    // as it is, a new one once it changed, and an empty one without a file.
    void forDataFolder() {
        QTemporaryDir dir;
        const QString folder = dir.path() + u'/';
        const auto none = UserLexicon::forDataFolder(folder);
        QVERIFY(none && none->words().isEmpty());

        const QString path = QDir(folder).filePath(u"reading.ini"_qs);
        write(path, "星禾=xing1 he2\n");
        const auto first = UserLexicon::forDataFolder(folder);
        QCOMPARE(reading(*first, u"星禾"_qs), u"xing1 he2"_qs);
        // The same object, not merely an equal one.
        QCOMPARE(UserLexicon::forDataFolder(folder).get(), first.get());

        write(path, "星禾=xing1 he2\n朔岚=shuo4 lan2\nbad line\n");
        const auto second = UserLexicon::forDataFolder(folder);
        // first still holds the old lexicon, so its address cannot have been used again for the
        // new one.
        QVERIFY(second.get() != first.get());
        QCOMPARE(reading(*second, u"朔岚"_qs), u"shuo4 lan2"_qs);
        QCOMPARE(second->problems().size(), 1);

        QVERIFY(QFile::remove(path));
        QVERIFY(UserLexicon::forDataFolder(folder)->words().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestUserLexicon)
#include "test_userlexicon.moc"
