// SPDX-License-Identifier: GPL-3.0-or-later
#include "clipfolder.h"
#include "mediatones.h"
#include "mpvengine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace announcer;

using State = IMediaEngine::State;

// File names come from the schedule, the catalogue and folder scans: the real
// libmpv plays each as the file it names, whatever it holds. Nothing in a name
// is run, read as one of mpv's options or taken for a stream or protocol.
class TestMpvPaths : public QObject {
    Q_OBJECT
private:
    ClipFolder m_folder;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_folder.MakeWith(u"tone.wav"_qs, [](const QString& path) {
            return MediaTones::MakeTone(path, 440, 1);
        }));
    }

    void namesPlayAsLiteralPaths_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("relative");
        const QList<std::pair<const char*, QString>> names = {
            {"line breaks", u"第一行\n第二行\r.wav"_qs},
            {"command substitution", u"$(touch pwned).wav"_qs},
            {"backquotes", u"`touch pwned`.wav"_qs},
            {"semicolon", u"a; touch pwned;.wav"_qs},
            {"leading dash", u"-v.wav"_qs},
            {"an option", u"--script=pwned.lua"_qs},
            {"standard input", u"-"_qs},
            {"a protocol", u"lavfi:sine.wav"_qs},
            {"a protocol folder", u"av:/lavfi:sine"_qs},
        };
        for (const auto& [tag, name] : names) {
            QTest::addRow("%s, absolute", tag) << name << false;
            QTest::addRow("%s, relative", tag) << name << true;
        }
    }
    void namesPlayAsLiteralPaths() {
        QFETCH(QString, name);
        QFETCH(bool, relative);
        QTemporaryDir folder(m_folder.dir.filePath(u"case-XXXXXX"_qs));
        QVERIFY(folder.isValid());
        const QString file = folder.filePath(name);
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QVERIFY(QFile::copy(m_folder.clip, file));

        const QString current = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));
        const QString path = relative ? name : file;
        {
            MpvOptions options;
            options.audioOutput = u"null"_qs;
            options.videoOutput = u"null"_qs;
            MpvEngine engine(options);
            engine.Open(path);
            QTRY_COMPARE(engine.playState(), State::Playing);
            QCOMPARE(engine.media(), path);
            QTRY_VERIFY(engine.duration() > 0.9 && engine.duration() < 1.1);
        }
        QVERIFY(QDir::setCurrent(current));
        // Only the copied clip is there: nothing was run or written.
        QCOMPARE(
            QDir(folder.path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
            QStringList{name.section(u'/', 0, 0)});
        QVERIFY(!QFile::exists(m_folder.dir.filePath(u"pwned"_qs)));
    }
};

QTEST_GUILESS_MAIN(TestMpvPaths)
#include "test_mpvpaths.moc"
