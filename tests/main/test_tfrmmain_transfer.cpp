// SPDX-License-Identifier: GPL-3.0-or-later
#include "errorguard.h"
#include "mainwindowfixture.h"
#include "paths.h"
#include "schedulelistmodel.h"
#include "schedulewidgets.h"
#include "testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace announcer;

namespace {

//! Runs a short Python program (the zip files here are read and made with
//! Python's own zipfile, not with the program's code); its output.
QString python(const QString& program, const QStringList& arguments = {}) {
    QProcess process;
    process.start(u"python3"_qs, QStringList{u"-c"_qs, program} + arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return u"failed: "_qs + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

//! Every file under folder, relative to it, sorted.
QStringList filesUnder(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

//! The window of one user: a home and a data folder of their own.
struct Desk : MainWindowFixture {
    explicit Desk(const QString& user) {
        home = root.path() + u"/home/"_qs + user;
        exePath = home + u"/.local/share/announcer/"_qs;
        QDir().mkpath(exePath);
        show = false;
    }
    QString home;
};

//! Makes a zip at path from name=content pairs; a name ending in "@link"
//! is stored as a symbolic link to its content.
void makeZip(const QString& path, const QStringList& entries) {
    QString program = u"import sys, zipfile\n"
                      "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
                      "for e in sys.argv[2:]:\n"
                      "    name, _, data = e.partition('=')\n"
                      "    if name.endswith('@link'):\n"
                      "        i = zipfile.ZipInfo(name[:-5]); i.external_attr = 0o120777 << 16\n"
                      "        z.writestr(i, data)\n"
                      "    else:\n"
                      "        z.writestr(name, data)\n"
                      "z.close()\n"_qs;
    QCOMPARE(python(program, QStringList{path} + entries), QString());
}

} // namespace

class TestTFrmMainTransfer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { qunsetenv("HOME"); }

    //! One user exports the schedule; another, with a data folder of their
    //! own and nothing in it, imports it: every entry plays from the new
    //! folder, a path outside the data folder is kept as written, and no
    //! path of the first user's folder is left in the file or the schedule.
    void exportThenImportForAnotherUser() {
        Desk first(u"ana"_qs);
        qputenv("HOME", QFile::encodeName(first.home));
        WriteFile(first.exePath + u"voice/开门.wav"_qs, "RIFF open");
        WriteFile(first.exePath + u"tool/自定义/营业 结束.mp3"_qs, "ID3 close");
        const QString outside = first.root.path() + u"/shared/广告.wav"_qs;
        WriteFile(outside, "RIFF shared");
        WriteFile(
            first.exePath + u"timer.ini"_qs,
            QStringLiteral("[08:30:00]\n131015:08300000=%1voice/开门.wav\n"
                           "[22:00:00]\n131015:22000000=%1tool\\自定义\\营业 结束.mp3\n"
                           "131015:22000001=%2\n[09:00:00]\n131015:09000000=%1voice/开门.wav\n")
                .arg(first.exePath, outside)
                .toUtf8());
        WriteFile(first.exePath + u"timer.rules.ini"_qs,
                  "[22:00:00]\n131015:22000000=days:12345;from:2013-10-01\n");
        WriteFile(first.exePath + u"timer.exceptions.ini"_qs,
                  "[days]\n2013-10-20=as:7;note:调休\n");
        const QString file = first.home + u"/定时表.zip"_qs;
        {
            auto window = first.Make();
            first.dialogs->saveReplies << first.home + u"/定时表"_qs;
            QTest::mouseClick(window->findChild<QPushButton*>(u"exportButton"_qs), Qt::LeftButton);
            QVERIFY2(first.errors.isEmpty(), qPrintable(first.errors.join(u'\n')));
        }
        QVERIFY(QFileInfo(file).isFile());
        const QString carried =
            python(u"import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\n"
                   "print(sorted(z.namelist()))\nprint(z.read('timer.ini').decode())"_qs,
                   {file});
        QVERIFY2(!carried.contains(first.exePath) && !carried.contains(first.home),
                 qPrintable(carried));
        QVERIFY2(carried.contains(u"'clips/tool/自定义/营业 结束.mp3', 'clips/voice/开门.wav'"_qs),
                 qPrintable(carried));
        QVERIFY2(carried.contains(u"131015:08300000=./voice/开门.wav"_qs), qPrintable(carried));

        Desk second(u"bo"_qs);
        qputenv("HOME", QFile::encodeName(second.home));
        auto window = second.Make();
        QVERIFY(!QFileInfo::exists(second.exePath + u"timer.ini"_qs));
        second.dialogs->openReplies << file;
        QTest::mouseClick(window->findChild<QPushButton*>(u"importButton"_qs), Qt::LeftButton);
        QVERIFY2(second.errors.isEmpty(), qPrintable(second.errors.join(u'\n')));
        QVERIFY(second.dialogs->questions.isEmpty()); // nothing there to replace
        const ScheduleListModel& model = ScheduleWidgets::model(*window->lv2);
        QCOMPARE(model.rowCount(), 4);
        for (int row = 0; row < model.rowCount(); ++row) {
            const ScheduleEntry e = model.entry(row);
            QVERIFY2(Paths::fileExists(e.Path), qPrintable(e.Path));
            QVERIFY2(!e.Path.contains(first.exePath), qPrintable(e.Path));
            QVERIFY2(e.Path.startsWith(second.exePath) || e.Path == outside, qPrintable(e.Path));
        }
        QCOMPARE(ReadFile(second.exePath + u"voice/开门.wav"_qs), QByteArray("RIFF open"));
        QCOMPARE(model.rule(1).toText(), u"days:12345;from:2013-10-01"_qs);
        QCOMPARE(FileLines(second.exePath + u"timer.exceptions.ini"_qs),
                 u"[days]|2013-10-20=as:7;note:调休"_qs);
        // Nothing but the schedule's files and the clips came, the unpacking
        // folder is gone.
        QCOMPARE(filesUnder(second.exePath),
                 (QStringList{u"timer.exceptions.ini"_qs, u"timer.ini"_qs, u"timer.rules.ini"_qs,
                              u"tool/自定义/营业 结束.mp3"_qs, u"voice/开门.wav"_qs}));

        // Again, over the schedule there now is: asked first; 取消 changes
        // nothing, 替换 replaces, and a clip whose name holds other content
        // comes in beside it.
        WriteFile(second.exePath + u"voice/开门.wav"_qs, "RIFF mine");
        const QByteArray before = ReadFile(second.exePath + u"timer.ini"_qs);
        second.dialogs->openReplies << file;
        QTest::mouseClick(window->findChild<QPushButton*>(u"importButton"_qs), Qt::LeftButton);
        QCOMPARE(second.dialogs->questions.size(), 1);
        QVERIFY(second.dialogs->questions[0].contains(u"替换现有的 4 条定时条目"_qs));
        QCOMPARE(ReadFile(second.exePath + u"timer.ini"_qs), before);
        second.dialogs->openReplies << file;
        second.dialogs->askReplies << true;
        QTest::mouseClick(window->findChild<QPushButton*>(u"importButton"_qs), Qt::LeftButton);
        QCOMPARE(ReadFile(second.exePath + u"voice/开门.wav"_qs), QByteArray("RIFF mine"));
        QCOMPARE(ReadFile(second.exePath + u"voice/开门 (导入).wav"_qs), QByteArray("RIFF open"));
        QCOMPARE(model.entry(0).Path, second.exePath + u"voice/开门 (导入).wav"_qs);
        QVERIFY(second.errors.isEmpty());
    }

    //! A bad file is refused whole, says why, and changes nothing: no file
    //! of the data folder, nothing written outside it, nothing left behind.
    void aBadFileChangesNothing_data() {
        QTest::addColumn<QStringList>("entries"); // empty: not a zip at all
        QTest::addColumn<QString>("reason");
        const QString manifest = u"schedule.ini=[schedule]\nformat=1\n"_qs;
        const QString schedule = u"timer.ini=[08:00:00]\nk=./voice/x.wav\n"_qs;
        QTest::newRow("not a zip") << QStringList() << u"文件已损坏"_qs;
        QTest::newRow("another program's zip")
            << QStringList{u"readme.txt=hello"_qs} << u"不是朔岚播报台导出的定时表"_qs;
        QTest::newRow("a later format")
            << QStringList{u"schedule.ini=[schedule]\nformat=9\n"_qs, schedule} << u"较新版本"_qs;
        QTest::newRow("no schedule") << QStringList{manifest} << u"没有定时表"_qs;
        QTest::newRow("a clip that climbs out")
            << QStringList{manifest, schedule, u"clips/../../escaped.wav=RIFF"_qs}
            << u"数据文件夹以外"_qs;
        QTest::newRow("an absolute clip")
            << QStringList{manifest, schedule, u"clips//tmp/escaped.wav=RIFF"_qs}
            << u"数据文件夹以外"_qs;
        QTest::newRow("a link") << QStringList{manifest, schedule,
                                               u"clips/voice/x.wav@link=/etc/passwd"_qs}
                                << u"不是普通文件"_qs;
        QTest::newRow("a clip twice")
            << QStringList{manifest, schedule, u"clips/voice/x.wav=a"_qs, u"clips/voice/x.wav=b"_qs}
            << u"两个"_qs;
    }
    void aBadFileChangesNothing() {
        QFETCH(QStringList, entries);
        QFETCH(QString, reason);
        Desk desk(u"cy"_qs);
        const QByteArray schedule = "[07:00:00]\nmine=/v/mine.wav\n";
        WriteFile(desk.exePath + u"timer.ini"_qs, schedule);
        WriteFile(desk.exePath + u"timer.rules.ini"_qs, "[07:00:00]\nmine=paused\n");
        const QString file = desk.root.path() + u"/in/bad.zip"_qs;
        QDir().mkpath(desk.root.path() + u"/in"_qs);
        if (entries.isEmpty())
            WriteFile(file, "PK\x03\x04 this is no zip at all");
        else
            makeZip(file, entries);
        if (QTest::currentTestFailed())
            return;
        const QStringList before = filesUnder(desk.root.path());
        auto window = desk.Make();
        desk.dialogs->openReplies << file;
        desk.dialogs->askReplies << true;
        QTest::mouseClick(window->findChild<QPushButton*>(u"importButton"_qs), Qt::LeftButton);
        QCOMPARE(desk.errors.size(), 1);
        QVERIFY2(desk.errors[0].startsWith(u"无法导入 "_qs + file) &&
                     desk.errors[0].contains(reason) &&
                     desk.errors[0].endsWith(u"定时表没有改动。"_qs),
                 qPrintable(desk.errors[0]));
        QCOMPARE(ReadFile(desk.exePath + u"timer.ini"_qs), schedule);
        QCOMPARE(ReadFile(desk.exePath + u"timer.rules.ini"_qs),
                 QByteArray("[07:00:00]\nmine=paused\n"));
        QCOMPARE(filesUnder(desk.root.path()), before);
        QCOMPARE(ScheduleWidgets::model(*window->lv2).rowCount(), 1);
    }
};

QTEST_MAIN(TestTFrmMainTransfer)
#include "test_tfrmmain_transfer.moc"
