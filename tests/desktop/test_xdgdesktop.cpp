// SPDX-License-Identifier: GPL-3.0-or-later
#include "testfiles.h"
#include "xdgdesktop.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace announcer;

namespace {

// The "#!/bin/sh" line lets the system start the file directly by its path. A failing QVERIFY in
// here marks the test as failed but returns from this helper alone, not from the calling test.
void WriteScript(const QString& path, const QByteArray& body, bool executable = true) {
    WriteFile(path, "#!/bin/sh\n" + body);
    // setPermissions replaces the whole set, so leaving out ExeOwner guarantees a file that cannot
    // be run.
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    QVERIFY(QFile::setPermissions(path, permissions));
}

QStringList ReadLines(const QString& path) {
    // Text ending in a line break splits into one empty string too many: "a\nb\n" gives "a", "b"
    // and "". Dropping it makes the size equal the number of lines written, and empty text gives
    // an empty list.
    QStringList lines = QString::fromUtf8(ReadFile(path)).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

//! Sets an environment variable for the scope of one test.
class EnvGuard {
public:
    // The old value is read in the initialisers, before the body overwrites it. The name is kept
    // as a pointer, so it must outlive the guard; string literals do.
    EnvGuard(const char* name, const QByteArray& value)
        : m_name{name}
        , m_had{qEnvironmentVariableIsSet(name)}
        , m_old{qgetenv(name)} {
        qputenv(name, value);
    }
    // Also runs when a failed QVERIFY returns early from a test, so later tests see the former
    // environment.
    ~EnvGuard() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    // Tells a variable that was unset from one set to an empty value; qgetenv returns an empty
    // array for both.
    bool m_had;
    QByteArray m_old;
};

} // namespace

class TestXdgDesktop : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The refusals are logged at info level, and refusals() can match them only while that level
    // is switched on.
    void initTestCase() { QLoggingCategory::setFilterRules(u"announcer.*.info=true"_qs); }

    // A program runs directly in its working folder, its parameters split
    // into arguments and never read by a shell; "\" counts as "/".
    void runsProgramInItsFolder() {
        QTemporaryDir tmp;
        const QString base = tmp.path();
        QVERIFY(QDir().mkpath(base + u"/work dir"_qs));
        WriteScript(base + u"/tool.sh"_qs, "{ pwd; printf '%s\\n' \"$@\"; } > result.txt\n");
        XdgDesktop desktop;
        QVERIFY(desktop.shellExecute(base + u"\\tool.sh"_qs, u"one \"two words\" ;touch x"_qs,
                                     base + u"\\work dir\\"_qs, IDesktop::ShowMode::ShowDefault));
        const QString result = base + u"/work dir/result.txt"_qs;
        QTRY_COMPARE(ReadLines(result).size(), 5);
        QCOMPARE(ReadLines(result), (QStringList{base + u"/work dir"_qs, u"one"_qs, u"two words"_qs,
                                                 u";touch"_qs, u"x"_qs}));
        QVERIFY(!QFile::exists(base + u"/work dir/x"_qs));
    }

    void batchFiles() {
        QTemporaryDir tmp;
        const QString base = tmp.path() + u'/';
        WriteScript(base + u"RUN.BAT"_qs, "echo ran > ran.txt\n");
        WriteScript(base + u"plain.bat"_qs, "echo ran > plain.txt\n", false);
        XdgDesktop desktop;
        QVERIFY(
            desktop.shellExecute(base + u"RUN.BAT"_qs, {}, base, IDesktop::ShowMode::Minimized));
        QTRY_COMPARE(ReadLines(base + u"ran.txt"_qs), QStringList{u"ran"_qs});
        // Not executable: it cannot run, and is not opened as a document either.
        QVERIFY(
            !desktop.shellExecute(base + u"plain.bat"_qs, {}, base, IDesktop::ShowMode::Minimized));
    }

    void refusals() {
        QTemporaryDir tmp;
        const QString base = tmp.path() + u'/';
        WriteScript(base + u"tool.sh"_qs, "true\n");
        XdgDesktop desktop;
        const auto show = IDesktop::ShowMode::ShowDefault;
        // Each refusal leaves its reason in the log.
        for (const QString& line :
             {u"missing.sh - no such file or folder$"_qs, u"^Not opened:  - no target$"_qs,
              u"tool.sh - its working folder .*nowhere/ does not exist$"_qs,
              u"example.invalid/ - xdg-open is not installed$"_qs,
              u"^Not opened: /.* - xdg-open is not installed$"_qs,
              u"^Not opened: sndrec32 - no such program on the PATH$"_qs,
              u"^Not opened:  - no program named$"_qs})
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression(line));
        QVERIFY(!desktop.shellExecute(base + u"missing.sh"_qs, {}, base, show));
        QVERIFY(!desktop.shellExecute(QString(), {}, base, show));
        QVERIFY(!desktop.shellExecute(base + u"tool.sh"_qs, {}, base + u"nowhere/"_qs, show));
        // Without xdg-open nothing can be opened: false, and no crash.
        EnvGuard path("PATH", QByteArray());
        QVERIFY(QStandardPaths::findExecutable(u"xdg-open"_qs).isEmpty());
        QVERIFY(!desktop.shellExecute(u"https://example.invalid/"_qs, {}, {}, show));
        QVERIFY(!desktop.shellExecute(base, {}, {}, show));
        QVERIFY(!desktop.winExec(u"sndrec32"_qs, show));
        QVERIFY(!desktop.winExec(QString(), show));
    }

    // The real xdg-open, on a machine without a desktop session, hands a web
    // address or a folder to $BROWSER; a recording script stands in for it.
    void realXdgOpen() {
        if (QStandardPaths::findExecutable(u"xdg-open"_qs).isEmpty())
            QSKIP("xdg-open is not installed");
        QTemporaryDir tmp;
        const QString base = tmp.path() + u'/';
        WriteScript(base + u"browser"_qs,
                    "printf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/opened.txt\"\n");
        QVERIFY(QDir().mkpath(base + u"clips folder"_qs));
        EnvGuard browser("BROWSER", QFile::encodeName(base + u"browser"_qs));
        EnvGuard display("DISPLAY", QByteArray());
        EnvGuard wayland("WAYLAND_DISPLAY", QByteArray());
        EnvGuard desktopName("XDG_CURRENT_DESKTOP", QByteArray());
        XdgDesktop desktop;
        QVERIFY(desktop.shellExecute(u"https://example.invalid/a?b=1&c=2"_qs, {}, u"https:"_qs,
                                     IDesktop::ShowMode::ShowDefault));
        QTRY_COMPARE(ReadLines(base + u"opened.txt"_qs),
                     QStringList{u"https://example.invalid/a?b=1&c=2"_qs});
        QVERIFY(desktop.shellExecute(base + u"clips folder\\"_qs, {}, base,
                                     IDesktop::ShowMode::ShowDefault));
        QTRY_COMPARE(ReadLines(base + u"opened.txt"_qs).size(), 2);
        QCOMPARE(ReadLines(base + u"opened.txt"_qs).at(1), base + u"clips folder/"_qs);
        // A folder whose name ends in ".bat" is a folder, not a batch file: opened.
        QVERIFY(QDir().mkpath(base + u"tools.bat"_qs));
        QVERIFY(
            desktop.shellExecute(base + u"tools.bat"_qs, {}, base, IDesktop::ShowMode::Minimized));
        QTRY_COMPARE(ReadLines(base + u"opened.txt"_qs).size(), 3);
        QCOMPARE(ReadLines(base + u"opened.txt"_qs).at(2), base + u"tools.bat"_qs);
    }

    // Names found by a scan or written in the catalogue reach no shell: a
    // program runs under its own name, a folder goes to the desktop as one
    // argument, however the name is made.
    void oddNamesAreHandedOverLiterally_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("line breaks") << u"第一行\n第二行\r"_qs;
        QTest::newRow("command substitution") << u"$(touch pwned)"_qs;
        QTest::newRow("backquotes") << u"`touch pwned`"_qs;
        QTest::newRow("semicolon") << u"a; touch pwned;"_qs;
        QTest::newRow("leading dash") << u"-h"_qs;
        QTest::newRow("quotes") << u"it's \"x\" 'y'"_qs;
    }
    void oddNamesAreHandedOverLiterally() {
        if (QStandardPaths::findExecutable(u"xdg-open"_qs).isEmpty())
            QSKIP("xdg-open is not installed");
        QFETCH(QString, name);
        QTemporaryDir tmp;
        const QString base = tmp.path() + u'/';
        WriteScript(base + name, "printf '%s' \"$0\" > \"${0%/*}/ran.txt\"\n");
        WriteScript(base + u"browser"_qs, "printf '%s' \"$1\" > \"${0%/*}/opened.txt\"\n");
        QVERIFY(QDir().mkpath(base + name + u".d"_qs));
        EnvGuard browser("BROWSER", QFile::encodeName(base + u"browser"_qs));
        EnvGuard display("DISPLAY", QByteArray());
        EnvGuard wayland("WAYLAND_DISPLAY", QByteArray());
        EnvGuard desktopName("XDG_CURRENT_DESKTOP", QByteArray());
        XdgDesktop desktop;
        QVERIFY(desktop.shellExecute(base + name, {}, base, IDesktop::ShowMode::ShowDefault));
        QTRY_COMPARE(QString::fromUtf8(ReadFile(base + u"ran.txt"_qs)), base + name);
        QVERIFY(desktop.shellExecute(base + name + u".d"_qs, {}, base,
                                     IDesktop::ShowMode::ShowDefault));
        QTRY_COMPARE(QString::fromUtf8(ReadFile(base + u"opened.txt"_qs)), base + name + u".d"_qs);
        QVERIFY(!QFile::exists(base + u"pwned"_qs));
    }

    void winExecFindsProgramsOnThePath() {
        QTemporaryDir tmp;
        const QString base = tmp.path() + u'/';
        // PATH holds only this folder, so the scripts use shell built-ins alone.
        WriteScript(base + u"sndrec32"_qs, "echo \"$@\" > \"${0%/*}/rec.txt\"\n");
        WriteScript(base + u"gnome-sound-recorder"_qs, "echo gnome > \"${0%/*}/gnome.txt\"\n");
        XdgDesktop desktop;
        {
            EnvGuard path("PATH", QFile::encodeName(tmp.path()));
            QVERIFY(desktop.winExec(u"sndrec32 -x"_qs, IDesktop::ShowMode::ShowDefault));
            QTRY_COMPARE(ReadLines(base + u"rec.txt"_qs), QStringList{u"-x"_qs});
            // Without a program of that name nothing starts in its place
            // (the window has a recorder of its own).
            QVERIFY(QFile::remove(base + u"sndrec32"_qs));
            QVERIFY(!desktop.winExec(u"sndrec32"_qs, IDesktop::ShowMode::ShowDefault));
            QTest::qWait(200);
            QVERIFY(!QFile::exists(base + u"gnome.txt"_qs));
            QVERIFY(!desktop.winExec(u"notepad"_qs, IDesktop::ShowMode::ShowDefault));
        }
    }
};

// The Q_OBJECT class is defined in a source file, so the code moc generates for it has to be
// included after it.
QTEST_MAIN(TestXdgDesktop)
#include "test_xdgdesktop.moc"
