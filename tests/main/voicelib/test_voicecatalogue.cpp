// SPDX-License-Identifier: GPL-3.0-or-later
#include "fifowatch.h"
#include "paths.h"
#include "testfiles.h"
#include "voicecataloguebuilder.h"

#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QLoggingCategory>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace announcer;

namespace {

//! Files whose names are raw bytes (possibly not UTF-8), which QDir cannot
//! remove; removed again when the object goes.
class RawNames {
public:
    ~RawNames() {
        for (const QByteArray& path : m_paths)
            ::unlink(path.constData());
    }
    void Create(const QString& folder, const QByteArray& name) {
        const QByteArray path = QFile::encodeName(folder) + '/' + name;
        FILE* f = std::fopen(path.constData(), "w");
        QVERIFY(f);
        std::fclose(f);
        m_paths << path;
    }

private:
    QList<QByteArray> m_paths;
};

QIcon ProgramIcon() {
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    return QIcon(picture);
}

//! A builder over the program folder exe with the desktop's icons, as the window makes it.
VoiceCatalogueBuilder Builder(const QString& exe) {
    return VoiceCatalogueBuilder(exe, ProgramIcon(), std::make_unique<QFileIconProvider>());
}

QStringList Captions(const VoiceCatalogue& c, int group) {
    QStringList captions;
    for (const qsizetype i : c.Groups[group].Items)
        captions << c.Items[i].Caption;
    return captions;
}

const VoiceItem* Find(const VoiceCatalogue& c, const QString& caption) {
    for (const VoiceItem& item : c.Items) {
        if (item.Caption == caption)
            return &item;
    }
    return nullptr;
}

} // namespace

class TestVoiceCatalogue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLoggingCategory::setFilterRules(u"announcer.*.info=true"_qs); }

    void resolve_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("target");
        const QString exe = u"/opt/lumo/"_qs;
        QTest::newRow("bare name") << u"gedit"_qs << u"/usr/bin/gedit"_qs;
        QTest::newRow("bare name with dot") << u"notes.txt"_qs << u"/usr/bin/notes.txt"_qs;
        QTest::newRow("empty value") << QString() << u"/usr/bin/"_qs;
        QTest::newRow("dot backslash") << u".\\voice\\a.wav"_qs << exe + u"voice\\a.wav"_qs;
        // "/" is a separator here, so "./" is the program folder as ".\" is.
        QTest::newRow("dot slash") << u"./voice/a.wav"_qs << exe + u"voice/a.wav"_qs;
        QTest::newRow("dot backslash alone") << u".\\"_qs << exe;
        QTest::newRow("absolute") << u"/srv/clips/a.mp3"_qs << u"/srv/clips/a.mp3"_qs;
        QTest::newRow("windows absolute") << u"D:\\clips\\"_qs << u"D:\\clips\\"_qs;
        QTest::newRow("relative stays") << u"voice\\a.wav"_qs << u"voice\\a.wav"_qs;
        QTest::newRow("two dots") << u"..\\a.wav"_qs << u"..\\a.wav"_qs;
        QTest::newRow("web address") << u"http://x.example/a"_qs << u"http://x.example/a"_qs;
        QTest::newRow("folder without separator") << u".\\voice"_qs << exe + u"voice"_qs;
    }
    void resolve() {
        QFETCH(QString, value);
        QTEST(VoiceCatalogueBuilder::resolveTarget(value, u"/opt/lumo/"_qs), "target");
    }

    void missingCatalogue() {
        QTemporaryDir exe;
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(u"^The voice list is empty: .*/lumo.ini "
                                                           "does not exist$"_qs));
        const VoiceCatalogue c = Builder(exe.path() + u'/').build();
        QVERIFY(c.Groups.isEmpty());
        QVERIFY(c.Items.isEmpty());
        QCOMPARE(c.Images.count(), 1);
        QCOMPARE(c.Images.image(0).size(), QSize(32, 32));
        QCOMPARE(c.Images.image(0).toImage().pixelColor(16, 16), QColor(Qt::red));
    }

    // One fixture tree covers the scan: order, extensions, folders named like
    // clips, hidden and read-only files, links, names that cannot round-trip.
    void scan() {
        QTemporaryDir tmp;
        const QString exe = tmp.path() + u'/';
        const QString voice = exe + u"voice/"_qs;
        for (const char* name :
             {"Welcome.WAV", "b.mp3", "c.Wma", "song.mp3.bak", "notes.txt", "x.wav/inner.mp3",
              ".hidden.wav", "Sub/s1.wav", "Sub/S0.mp3", "z.wav", "_u.wav", "欢迎光临.wav",
              "a:b.wav", "empty/readme.txt", "d.flac", "E.OGG", "f.Opus", "g.flac.bak", "h.opu"})
            WriteFile(voice + QString::fromUtf8(name));
        WriteFile(voice + u"readonly.wav"_qs);
        QFile::setPermissions(voice + u"readonly.wav"_qs, QFile::ReadOwner);
        RawNames raw;
        raw.Create(voice, "bad\xff\xfe.wav");
        raw.Create(voice, "back\\slash.wav");
        QVERIFY(QFile::link(voice + u"Sub"_qs, voice + u"Alias"_qs)); // a second way in
        QVERIFY(QFile::link(voice, voice + u"Sub/loop"_qs));          // a cycle
        QVERIFY(QFile::link(voice + u"gone.wav"_qs, voice + u"dead.wav"_qs));
        WriteFile(exe + u"lumo.ini"_qs, "[欢迎语音]\r\nclips=.\\voice\\\r\n");

        // The names left out are named in the log, with their folder.
        QTest::ignoreMessage(QtInfoMsg,
                             qPrintable(u"Left out of the list: bad\\xFF\\xFE.wav in "_qs + voice +
                                        u" - not valid UTF-8"_qs));
        QTest::ignoreMessage(QtInfoMsg,
                             qPrintable(u"Left out of the list: back\\slash.wav in "_qs + voice +
                                        u" - holds a \"\\\", which reads as a folder "
                                        u"separator"_qs));

        const VoiceCatalogue c = Builder(exe).build();
        QCOMPARE(c.Groups.size(), 1);
        QCOMPARE(c.Groups[0].Header, u"欢迎语音"_qs);
        // Names sorted as the Windows file system lists them (upper-cased, so
        // "_" after the letters); a sub-folder's files where the
        // sub-folder is met; "Alias" leads into Sub a second time; the link
        // back to "voice" is not followed.
        // FLAC, Ogg and Opus files are clips too, captioned without their
        // extension whatever its length.
        const QStringList expected = {
            u".hidden"_qs, u"a:b"_qs,     u"S0"_qs,    u"s1"_qs, u"b"_qs,        u"c"_qs,
            u"d"_qs,       u"dead"_qs,    u"E"_qs,     u"f"_qs,  u"readonly"_qs, u"S0"_qs,
            u"s1"_qs,      u"Welcome"_qs, u"inner"_qs, u"z"_qs,  u"_u"_qs,       u"欢迎光临"_qs};
        QCOMPARE(Captions(c, 0), expected);

        const VoiceItem* welcome = Find(c, u"Welcome"_qs);
        QCOMPARE(welcome->Target, exe + u"voice\\Welcome.WAV"_qs);
        QCOMPARE(welcome->WorkingFolder, exe + u"voice\\"_qs);
        QCOMPARE(Find(c, u"f"_qs)->Target, exe + u"voice\\f.Opus"_qs);
        QCOMPARE(welcome->Parameters, QString());
        QCOMPARE(welcome->GroupID, c.Groups[0].GroupID);
        const VoiceItem* inner = Find(c, u"inner"_qs);
        QCOMPARE(inner->Target, exe + u"voice\\x.wav/inner.mp3"_qs);
        QCOMPARE(inner->WorkingFolder, exe + u"voice\\x.wav/"_qs);
        // The folder part ends at the last ":" of the name, as for any path.
        QCOMPARE(Find(c, u"a:b"_qs)->WorkingFolder, exe + u"voice\\a:"_qs);

        // Every listed file is reachable through the program's path rules.
        for (const VoiceItem& item : c.Items) {
            if (item.Caption != u"dead"_qs)
                QVERIFY2(Paths::fileExists(item.Target), qPrintable(item.Target));
        }
        // Pictures: existing clips share one picture per type; a dangling link has none.
        QCOMPARE(Find(c, u"dead"_qs)->ImageIndex, -1);
        QVERIFY(welcome->ImageIndex > 0);
        QVERIFY(c.Images.sharesPicture(welcome->ImageIndex, Find(c, u"z"_qs)->ImageIndex));
    }

    void directEntriesAndImages() {
        QTemporaryDir tmp;
        const QString exe = tmp.path() + u'/';
        WriteFile(exe + u"voice/a.wav"_qs);
        WriteFile(exe + u"tool/自定义/mine.wav"_qs);
        WriteFile(exe + u"lumo.ini"_qs, "[工具与网址]\n"
                                        "web=http://x.example/\n"
                                        "caps=HTTP://Y.EXAMPLE/a\n"
                                        "secure=https://x.example/\n"
                                        "prog=sh\n"
                                        "folder=.\\voice\n"
                                        "missing=.\\nothing.wav\n"
                                        "clip=.\\voice\\a.wav\n"
                                        "quoted=\"http://q.example/\"\n"
                                        "[空组]\n"
                                        "[自定义]\n"
                                        "mine=./tool/自定义/\n"
                                        "gone=.\\no-such-folder\\\n");
        const VoiceCatalogue c = Builder(exe).build();
        QCOMPARE(c.Groups.size(), 3);
        QCOMPARE(c.Groups[1].Header, u"空组"_qs);
        QVERIFY(c.Groups[1].Items.isEmpty());
        QCOMPARE(Captions(c, 0),
                 (QStringList{u"web"_qs, u"caps"_qs, u"secure"_qs, u"prog"_qs, u"folder"_qs,
                              u"missing"_qs, u"clip"_qs, u"quoted"_qs}));
        QCOMPARE(Captions(c, 2), QStringList{u"mine"_qs});

        const auto item = [&](const QString& caption) { return *Find(c, caption); };
        // A web address stays one entry even though it ends in "/".
        QCOMPARE(item(u"web"_qs).Target, u"http://x.example/"_qs);
        QCOMPARE(item(u"web"_qs).ImageIndex, 0);
        QCOMPARE(item(u"caps"_qs).ImageIndex, 0);
        QCOMPARE(item(u"quoted"_qs).Target, u"http://q.example/"_qs); // read without its quotes
        QCOMPARE(item(u"secure"_qs).ImageIndex, -1);                  // no such path, so no picture
        QCOMPARE(item(u"prog"_qs).Target, u"/usr/bin/sh"_qs);
        QCOMPARE(item(u"prog"_qs).WorkingFolder, u"/usr/bin/"_qs);
        QCOMPARE(item(u"folder"_qs).Target, exe + u"voice"_qs);
        QCOMPARE(item(u"folder"_qs).WorkingFolder, exe);
        QCOMPARE(item(u"missing"_qs).ImageIndex, -1);
        QCOMPARE(item(u"mine"_qs).Target, exe + u"tool/自定义/mine.wav"_qs);
        QCOMPARE(item(u"mine"_qs).GroupID, c.Groups[2].GroupID);

        // Image 0 is the program's; every entry with a picture adds the next
        // image, in entry order.
        int next = 1;
        for (const VoiceItem& entry : c.Items) {
            if (entry.ImageIndex > 0)
                QCOMPARE(entry.ImageIndex, next++);
        }
        QCOMPARE(c.Images.count(), next);
        QVERIFY(item(u"prog"_qs).ImageIndex > 0);
        QVERIFY(item(u"folder"_qs).ImageIndex > 0);
        QVERIFY(c.Images.sharesPicture(item(u"clip"_qs).ImageIndex, item(u"mine"_qs).ImageIndex));
        QVERIFY(
            !c.Images.sharesPicture(item(u"clip"_qs).ImageIndex, item(u"folder"_qs).ImageIndex));
    }

    void sameFolderInTwoSections() {
        QTemporaryDir tmp;
        const QString exe = tmp.path() + u'/';
        WriteFile(exe + u"voice/a.wav"_qs);
        WriteFile(exe + u"voice/b/c.mp3"_qs);
        WriteFile(exe + u"lumo.ini"_qs,
                  "[one]\nk=.\\voice\\\n[two]\nk=" + QFile::encodeName(exe) + "voice/\n");
        const VoiceCatalogue c = Builder(exe).build();
        QCOMPARE(Captions(c, 0), (QStringList{u"a"_qs, u"c"_qs}));
        QCOMPARE(Captions(c, 1), (QStringList{u"a"_qs, u"c"_qs}));
        QCOMPARE(c.Items[2].GroupID, c.Groups[1].GroupID);
    }

    // A rebuild reads everything afresh and keeps nothing of the last one.
    void rebuild() {
        QTemporaryDir tmp;
        const QString exe = tmp.path() + u'/';
        WriteFile(exe + u"voice/a.wav"_qs);
        WriteFile(exe + u"lumo.ini"_qs, "[g]\nclips=.\\voice\\\nweb=http://x.example/\n");
        VoiceCatalogueBuilder builder = Builder(exe);
        const VoiceCatalogue once = builder.build();
        const VoiceCatalogue twice = builder.build();
        QCOMPARE(twice.Groups, once.Groups);
        QCOMPARE(twice.Items, once.Items);
        QCOMPARE(twice.Images.count(), once.Images.count());

        WriteFile(exe + u"voice/b.wav"_qs);
        WriteFile(exe + u"lumo.ini"_qs, "[h]\nclips=.\\voice\\\n");
        const VoiceCatalogue changed = builder.build();
        QCOMPARE(changed.Groups.size(), 1);
        QCOMPARE(Captions(changed, 0), (QStringList{u"a"_qs, u"b"_qs}));
        QCOMPARE(changed.Images.count(), 3);
    }

    // FIFOs, devices and links to them are no files: listed without a
    // picture, like a missing file, and never opened (a FIFO would hold the
    // rebuild until some program wrote to it).
    void specialFilesAreNeverOpened() {
        QTemporaryDir tmp;
        const QString exe = tmp.path() + u'/';
        FifoWatch fifos;
        WriteFile(exe + u"voice/b.wav"_qs);
        QVERIFY(fifos.Make(exe + u"voice/a.wav"_qs)); // met first: no picture decided by it
        QVERIFY(QFile::link(u"/dev/zero"_qs, exe + u"voice/c.wav"_qs));
        QVERIFY(QFile::link(exe + u"voice/a.wav"_qs, exe + u"voice/d.mp3"_qs));
        QVERIFY(fifos.Make(exe + u"pipe"_qs));
        WriteFile(exe + u"lumo.ini"_qs, "[clips]\nclips=.\\voice\\\n"
                                        "[direct]\nfifo=.\\voice\\a.wav\npipe=.\\pipe\n"
                                        "zero=/dev/zero\nnull=/dev/null\n");
        const VoiceCatalogue c = Builder(exe).build();
        QCOMPARE(fifos.Opened(), QStringList());
        QCOMPARE(Captions(c, 0), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs}));
        QCOMPARE(Captions(c, 1), (QStringList{u"fifo"_qs, u"pipe"_qs, u"zero"_qs, u"null"_qs}));
        for (const VoiceItem& item : c.Items) {
            if (item.Caption == u"b"_qs)
                QVERIFY(item.ImageIndex > 0);
            else
                QVERIFY2(item.ImageIndex == -1, qPrintable(item.Caption));
        }
        // The picture of the clips is the picture of a clip, not of a FIFO.
        const VoiceCatalogue plain = [&] {
            QTemporaryDir other;
            WriteFile(other.path() + u"/voice/b.wav"_qs);
            WriteFile(other.path() + u"/lumo.ini"_qs, "[clips]\nclips=.\\voice\\\n");
            return Builder(other.path() + u'/').build();
        }();
        QCOMPARE(c.Images.image(Find(c, u"b"_qs)->ImageIndex).toImage(),
                 plain.Images.image(plain.Items[0].ImageIndex).toImage());
    }

    // A large catalogue of direct entries has its targets looked up folder
    // by folder (one reading of each folder named by many keys, on a thread
    // of its own): every kind of target gets the picture it gets alone, and
    // the pictures still come in entry order, between folder scans and web
    // addresses.
    void manyDirectEntries() {
        QTemporaryDir tmp;
        const QString exe = tmp.path() + u'/';
        const QString many = exe + u"many/"_qs;
        FifoWatch fifos;
        WriteFile(many + u"Upper.wav"_qs);
        WriteFile(many + u"sub/inner.mp3"_qs);
        WriteFile(many + u"notes"_qs);
        QVERIFY(fifos.Make(many + u"pipe.wav"_qs));
        QVERIFY(QFile::link(many + u"gone.wav"_qs, many + u"dead.wav"_qs));
        QVERIFY(QFile::link(many + u"sub"_qs, many + u"alias"_qs));
        QVERIFY(QFile::link(many + u"Upper.wav"_qs, many + u"link.wav"_qs));
        QVERIFY(QFile::link(u"/dev/null"_qs, many + u"null.wav"_qs));
        WriteFile(exe + u"few/one.wav"_qs);
        WriteFile(exe + u"scan/s.mp3"_qs);
        // What each special key names, and the picture it must show: a clip's,
        // a folder's, or none.
        enum Picture { Clip, Folder, None };
        const QList<std::pair<QByteArray, Picture>> special = {
            {"Upper=.\\many\\Upper.wav", Clip},
            {"lower=.\\many\\upper.wav", None},
            {"again=.\\many\\Upper.wav", Clip},
            {"sub=.\\many\\sub", Folder},
            {"alias=.\\many\\alias", Folder},
            {"link=.\\many\\link.wav", Clip},
            {"dead=.\\many\\dead.wav", None},
            {"pipe=.\\many\\pipe.wav", None},
            {"null=.\\many\\null.wav", None},
            {"absent=.\\many\\absent.wav", None},
            {"dot=.\\many\\sub\\..\\Upper.wav", Clip},
            {"slash=.\\many/Upper.wav", Clip},
            {"inner=.\\many\\sub\\inner.mp3", Clip},
            {"trail=.\\many\\Upper.wav/x", None},
            {"one=.\\few\\one.wav", Clip},
            {"nofolder=.\\nowhere\\a.wav", None},
        };
        const auto catalogue = [&](int plainKeys) {
            QByteArray ini = "[special]\n";
            for (const auto& [line, picture] : special)
                ini += line + '\n';
            ini += "[mixed]\nweb=http://x.example/\nscan=.\\scan\\\n";
            for (int i = 0; i < plainKeys; ++i)
                ini += "p" + QByteArray::number(i) + "=.\\many\\notes\n";
            ini += "last=.\\scan\\s.mp3\n";
            WriteFile(exe + u"lumo.ini"_qs, ini);
            return Builder(exe).build();
        };
        // Alone, a few keys per folder: each target looked up by its path.
        const VoiceCatalogue alone = catalogue(0);
        const VoiceCatalogue together =
            catalogue(int(VoiceCatalogueBuilder::LookUpThreadThreshold));
        QCOMPARE(fifos.Opened(), QStringList());

        const VoiceItem* clip = Find(alone, u"one"_qs);
        const VoiceItem* folder = Find(alone, u"sub"_qs);
        QVERIFY(clip->ImageIndex > 0 && folder->ImageIndex > 0);
        for (const VoiceCatalogue* c : {&alone, &together}) {
            for (qsizetype i = 0; i < special.size(); ++i) {
                const VoiceItem& item = c->Items[i];
                const Picture picture = special[i].second;
                QVERIFY2((item.ImageIndex > 0) == (picture != None), qPrintable(item.Caption));
                if (picture == None)
                    continue;
                const VoiceItem* like = picture == Clip ? Find(*c, u"one"_qs) : Find(*c, u"sub"_qs);
                QVERIFY2(c->Images.sharesPicture(item.ImageIndex, like->ImageIndex),
                         qPrintable(item.Caption));
            }
            // The program's picture for the web address, the folder's clip
            // and the plain files have theirs, and every picture after
            // image 0 is the next image in entry order.
            QCOMPARE(Find(*c, u"web"_qs)->ImageIndex, 0);
            QVERIFY(Find(*c, u"s"_qs)->ImageIndex > 0);
            int next = 1;
            for (const VoiceItem& item : c->Items) {
                if (item.ImageIndex > 0)
                    QCOMPARE(item.ImageIndex, next++);
            }
            QCOMPARE(c->Images.count(), next);
        }
        QCOMPARE(together.Items.size(),
                 special.size() + 3 + qsizetype(VoiceCatalogueBuilder::LookUpThreadThreshold));
        const VoiceItem& plain = together.Items[special.size() + 2];
        QCOMPARE(plain.Caption, u"p0"_qs);
        QCOMPARE(plain.Target, exe + u"many\\notes"_qs);
        QCOMPARE(plain.WorkingFolder, exe + u"many\\"_qs);
        QVERIFY(plain.ImageIndex > 0);
        QCOMPARE(together.Items.back().Caption, u"last"_qs);
        QVERIFY(together.Images.sharesPicture(together.Items.back().ImageIndex,
                                              Find(together, u"s"_qs)->ImageIndex));
    }

    void unreadableFolder() {
        if (::geteuid() == 0)
            QSKIP("root reads every folder");
        QTemporaryDir tmp;
        const QString exe = tmp.path() + u'/';
        WriteFile(exe + u"voice/a.wav"_qs);
        WriteFile(exe + u"voice/locked/b.wav"_qs);
        ::chmod(QFile::encodeName(exe + u"voice/locked"_qs).constData(), 0);
        WriteFile(exe + u"lumo.ini"_qs, "[g]\nclips=.\\voice\\\n");
        const VoiceCatalogue c = Builder(exe).build();
        ::chmod(QFile::encodeName(exe + u"voice/locked"_qs).constData(), 0700);
        QCOMPARE(Captions(c, 0), QStringList{u"a"_qs});
    }
};

QTEST_MAIN(TestVoiceCatalogue)
#include "test_voicecatalogue.moc"
