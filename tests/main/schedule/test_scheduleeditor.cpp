// SPDX-License-Identifier: GPL-3.0-or-later
#include "errorguard.h"
#include "inifile.h"
#include "listclickwatcher.h"
#include "scheduleeditor.h"
#include "scheduleeditorfixture.h"
#include "schedulefakes.h"
#include "schedulelistmodel.h"
#include "schedulestore.h"
#include "schedulewidgets.h"
#include "testfiles.h"

#include <QDateTimeEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <sys/stat.h>

using namespace announcer;

namespace {

//! The editor's controls as the window lays them out, wired as the window
//! wires them: a left click on the list refreshes the editor.
struct EditorFixture : ScheduleEditorFixture {
    // Gives the controls real places and shows the page, because the steps click at pixel
    // positions in the list. Both buttons begin disabled, so a scenario sees the editor switch
    // them on. The simulated time of 14:30:45 sets the keys the editor writes: 131015:14303045 is
    // the date, then the hour, the minutes twice, and the seconds.
    EditorFixture()
        : ScheduleEditorFixture(QDateTime(QDate(2013, 10, 15), QTime(14, 30, 45), Qt::UTC),
                                Rules::Without) {
        page.resize(640, 400);
        list->setGeometry(0, 0, 377, 300);
        picker->setGeometry(400, 10, 200, 20);
        picker->setDateTime(QDateTime(QDate(2013, 10, 15), QTime(14, 30, 45)));
        edit->setGeometry(400, 40, 200, 20);
        save->setEnabled(false);
        remove->setEnabled(false);
        // The list owns the watcher. Clicks are what is connected here, not changes of the
        // selection, so a selection moved by the keyboard does not refresh the editor. The guard
        // turns an exception from the refresh into an entry in errors.
        QObject::connect(new ListClickWatcher(list), &ListClickWatcher::clicked, list,
                         guarded([this] { editor.refresh(); }));
        page.show();
    }

    // Clicks the middle of a row given by its number, or for "empty" a point 5 pixels above the
    // bottom of the viewport, which is free as long as the rows do not fill the list. The events
    // go to the viewport because that is the widget in which an item view takes its mouse input.
    void click(Qt::MouseButton button, const QString& where) {
        const QPoint point =
            where == u"empty"_qs
                ? QPoint(50, list->viewport()->height() - 5)
                : list->visualRect(list->model()->index(where.toInt(), 0)).center();
        QTest::mouseClick(list->viewport(), button, {}, point);
        QCoreApplication::processEvents();
    }

    [[nodiscard]] QString fileLines() const { return FileLines(iniPath); }

    // Writes each row as time, file name, path and key, with a star before a selected one, and
    // joins the rows with semicolons. An empty list gives an empty text.
    [[nodiscard]] QString rows() const {
        QStringList out;
        for (int i = 0; i < list->model()->rowCount(); ++i) {
            const ScheduleEntry e = ScheduleWidgets::model(*list).entry(i);
            const QString mark = list->selectionModel()->isRowSelected(i) ? u"*"_qs : QString();
            out << mark + QStringList{e.Time, e.FileName, e.Path, e.Stamp}.join(u',');
        }
        return out.join(u';');
    }

    //! The rows and the file hold the same entries (order aside).
    [[nodiscard]] bool mirrors() const {
        // Kept as sorted lists, not as sets, so an entry that stands twice on one side and once on
        // the other is noticed. The order has to be ignored because a new row goes to the end of
        // the list while its key goes into its section of the file.
        QStringList inFile, inList;
        for (const ScheduleEntry& e : ScheduleStore::readEntries(ini))
            inFile << e.Time + u'|' + e.Path + u'|' + e.Stamp;
        for (int i = 0; i < list->model()->rowCount(); ++i) {
            const ScheduleEntry e = ScheduleWidgets::model(*list).entry(i);
            inList << e.Time + u'|' + e.Path + u'|' + e.Stamp;
        }
        inFile.sort();
        inList.sort();
        return inFile == inList;
    }
};

} // namespace

class TestScheduleEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Keeps the user's own locale from having a say in how the controls read and show times.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Steps: "time HH:MM:SS", "path TEXT", "now YYMMDD HHMMSS", "add", "save",
    // "delete", "click N|empty", "rclick N|empty", "key down|up", "readonly",
    // "readonly-folder", "drop SECTION KEY" (another program deletes a key).
    // Checks: "=file LINES", "=rows ROWS" (* marks the selected row),
    // "=buttons on|off", "=picker HH:MM:SS", "=edit TEXT", "=errors TEXTS".
    // After add, save and delete the list must mirror the file.
    void scenario_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("steps");

        // The simulated time stands still, so all three adds ask for the same key. The second and
        // third get the endings -2 and -3, without which they would overwrite the first. Deleting
        // the first leaves the other two with the keys they have.
        QTest::newRow("two adds within one second")
            << QByteArray()
            << QStringList{
                   "=file none",
                   "time 08:30:00",
                   "path /v/one.wav",
                   "add",
                   "=file [08:30:00]|131015:14303045=/v/one.wav",
                   "=rows *08:30:00,one.wav,/v/one.wav,131015:14303045",
                   "=buttons on",
                   "path /v/two.wav",
                   "add",
                   "=file [08:30:00]|131015:14303045=/v/one.wav|131015:14303045-2=/v/two.wav",
                   "=rows 08:30:00,one.wav,/v/one.wav,131015:14303045;"
                   "*08:30:00,two.wav,/v/two.wav,131015:14303045-2",
                   "path /v/three.wav",
                   "add",
                   "=file [08:30:00]|131015:14303045=/v/one.wav|131015:14303045-2=/v/two.wav|"
                   "131015:14303045-3=/v/three.wav",
                   "click 0",
                   "delete",
                   "=file [08:30:00]|131015:14303045-2=/v/two.wav|131015:14303045-3=/v/three.wav",
                   "=rows 08:30:00,two.wav,/v/two.wav,131015:14303045-2;"
                   "08:30:00,three.wav,/v/three.wav,131015:14303045-3",
                   "=buttons off"};

        // A "path" step with no text empties the edit, and the add still makes an entry, with an
        // empty value. In the file it joins the section that is there, while its row comes last in
        // the list.
        QTest::newRow("add at a time that has entries, and with an empty edit")
            << QByteArray("[08:30:00]\na=/a.wav\n[09:00:00]\nb=/b.wav\n")
            << QStringList{"time 08:30:00",
                           "path",
                           "add",
                           "=file [08:30:00]|a=/a.wav|131015:14303045=|[09:00:00]|b=/b.wav",
                           "=rows 08:30:00,a.wav,/a.wav,a;09:00:00,b.wav,/b.wav,b;"
                           "*08:30:00,,,131015:14303045",
                           "=edit ",
                           "=picker 08:30:00"};

        // With the time unchanged the entry keeps its key b, and just the value is written. The
        // file name in the row is cut at the backslashes, so paths in the Windows style work on
        // other platforms too.
        QTest::newRow("save without a change of time")
            << QByteArray("[08:30:00]\na=/a.wav\n[09:00:00]\nb=/b.wav\n")
            << QStringList{"click 1",
                           "=picker 09:00:00",
                           "=edit /b.wav",
                           "=buttons on",
                           "path D:\\voice\\new.mp3",
                           "save",
                           "=file [08:30:00]|a=/a.wav|[09:00:00]|b=D:\\voice\\new.mp3",
                           "=rows 08:30:00,a.wav,/a.wav,a;*09:00:00,new.mp3,D:\\voice\\new.mp3,b"};

        // A change of time moves the entry: it goes from the old section, which stays behind
        // empty, and gets a new key from the present time in the new one. The row keeps its place
        // in the list. The second save takes the same key again, as the simulated time has not
        // moved and 23:00:00 is a new section.
        QTest::newRow("save with a change of time")
            << QByteArray("[08:30:00]\na=/a.wav\n[09:00:00]\nb=/b.wav\n")
            << QStringList{"click 0",
                           "time 09:00:00",
                           "path /c.wav",
                           "now 131016 091212",
                           "save",
                           "=file [08:30:00]|[09:00:00]|b=/b.wav|131016:09121212=/c.wav",
                           "=rows *09:00:00,c.wav,/c.wav,131016:09121212;09:00:00,b.wav,/b.wav,b",
                           "time 23:00:00",
                           "save",
                           "=file [08:30:00]|[09:00:00]|b=/b.wav|[23:00:00]|131016:09121212=/c.wav",
                           "=rows *23:00:00,c.wav,/c.wav,131016:09121212;09:00:00,b.wav,/b.wav,b"};

        // The target section already holds the key that the present time gives, so the moved entry
        // must take the ending -2, or it would overwrite /x.wav.
        QTest::newRow("save moves into a section that has the new stamp")
            << QByteArray("[09:00:00]\n131015:14303045=/x.wav\n[08:00:00]\nold=/a.wav\n")
            << QStringList{
                   "click 1", "time 09:00:00", "save",
                   "=file [09:00:00]|131015:14303045=/x.wav|131015:14303045-2=/a.wav|[08:00:00]",
                   "=rows 09:00:00,x.wav,/x.wav,131015:14303045;"
                   "*09:00:00,a.wav,/a.wav,131015:14303045-2"};

        // The picker shows 08:30:00 for the section 8:30:00. The two differ as text, so a save
        // with nothing edited still counts as a change of time and moves the entry to a section
        // with the full form, where the clock can match it.
        QTest::newRow("hand-written 8:30:00 saved into 08:30:00")
            << QByteArray("[8:30:00]\nk=/a.wav\n")
            << QStringList{"click 0",
                           "=picker 08:30:00",
                           "=edit /a.wav",
                           "save",
                           "=file [8:30:00]|[08:30:00]|131015:14303045=/a.wav",
                           "=rows *08:30:00,a.wav,/a.wav,131015:14303045"};

        // The delete leaves the picker and the edit as they are, so an add right after it brings
        // the entry back, though under a new key.
        QTest::newRow("delete, then add")
            << QByteArray("[08:30:00]\nk=/a.wav\n")
            << QStringList{"click 0",
                           "delete",
                           "=file [08:30:00]",
                           "=rows ",
                           "=buttons off",
                           "=picker 08:30:00",
                           "=edit /a.wav",
                           "add",
                           "=file [08:30:00]|131015:14303045=/a.wav",
                           "=rows *08:30:00,a.wav,/a.wav,131015:14303045",
                           "=buttons on"};

        // The "drop" step takes the key out of the file behind the editor's back. The delete then
        // finds nothing to remove, which must not be an error, and the row still has to go.
        QTest::newRow("delete of a key another program removed")
            << QByteArray("[08:30:00]\nk=/a.wav\nj=/b.wav\n")
            << QStringList{
                   "click 0",  "drop 08:30:00 k",           "delete",
                   "=errors ", "=file [08:30:00]|j=/b.wav", "=rows 08:30:00,b.wav,/b.wav,j"};

        // The click clears the selection and switches the buttons off but leaves the picker and
        // the edit filled. The save and delete steps call the editor's methods directly, so they
        // show that the methods themselves do nothing without a selected row, whatever the buttons
        // allow.
        QTest::newRow("a click on empty space")
            << QByteArray("[08:30:00]\na=/a.wav\n[09:00:00]\nb=/b.wav\n")
            << QStringList{"click 1",
                           "=buttons on",
                           "click empty",
                           "=buttons off",
                           "=rows 08:30:00,a.wav,/a.wav,a;09:00:00,b.wav,/b.wav,b",
                           "=picker 09:00:00",
                           "=edit /b.wav",
                           "save",
                           "delete",
                           "=file [08:30:00]|a=/a.wav|[09:00:00]|b=/b.wav",
                           "=rows 08:30:00,a.wav,/a.wav,a;09:00:00,b.wav,/b.wav,b"};

        // The right click clears the selection too, but the editor is not refreshed, so the
        // buttons stay on with no row selected. Save and delete therefore cannot rely on the
        // buttons and must look at the selection themselves.
        QTest::newRow("a right click on empty space, then save and delete")
            << QByteArray("[08:30:00]\na=/a.wav\n")
            << QStringList{"click 0",
                           "rclick empty",
                           "=buttons on",
                           "=rows 08:30:00,a.wav,/a.wav,a",
                           "path /z.wav",
                           "save",
                           "delete",
                           "=file [08:30:00]|a=/a.wav",
                           "=rows 08:30:00,a.wav,/a.wav,a"};

        // The key press selects the second row while the picker and the edit still show the first.
        // The save goes by the selected row but writes the values shown, so the entry b moves to
        // 08:30:00 with the path /a.wav, and the first entry stays untouched.
        QTest::newRow("a keyboard-moved selection")
            << QByteArray("[08:30:00]\na=/a.wav\n[09:00:00]\nb=/b.wav\n")
            << QStringList{"click 0",
                           "key down",
                           "=rows 08:30:00,a.wav,/a.wav,a;*09:00:00,b.wav,/b.wav,b",
                           "=picker 08:30:00",
                           "=edit /a.wav",
                           "=buttons on",
                           "save",
                           "=file [08:30:00]|a=/a.wav|131015:14303045=/a.wav|[09:00:00]",
                           "=rows 08:30:00,a.wav,/a.wav,a;*08:30:00,a.wav,/a.wav,131015:14303045"};

        // The second click fails on "noon" before the editor takes over anything from that row, so
        // the picker and the edit keep the values of the row clicked before it.
        QTest::newRow("a row whose time is no time")
            << QByteArray("[noon]\nk=/a.wav\n[08:30:00]\nj=/b.wav\n")
            << QStringList{"click 1",          "=picker 08:30:00",
                           "click 0",          "=errors “noon”不是有效的时间",
                           "=picker 08:30:00", "=edit /b.wav",
                           "=buttons on"};

        // Tries an add, a save with the same time, a save that moves the entry, and a delete.
        // After each failure both the file and the rows must be as before, and the selected row
        // stays selected, so the user can try again.
        QTest::newRow("read-only file") << QByteArray("[08:30:00]\nk=/a.wav\n")
                                        << QStringList{"readonly",
                                                       "time 09:00:00",
                                                       "path /b.wav",
                                                       "add",
                                                       "=errors 无法写入文件 $FILE",
                                                       "=file [08:30:00]|k=/a.wav",
                                                       "=rows 08:30:00,a.wav,/a.wav,k",
                                                       "click 0",
                                                       "path /c.wav",
                                                       "save",
                                                       "=errors 无法写入文件 $FILE",
                                                       "=rows *08:30:00,a.wav,/a.wav,k",
                                                       "time 10:00:00",
                                                       "path /c.wav",
                                                       "save",
                                                       "=errors 无法写入文件 $FILE",
                                                       "=rows *08:30:00,a.wav,/a.wav,k",
                                                       "delete",
                                                       "=errors 无法写入文件 $FILE",
                                                       "=rows *08:30:00,a.wav,/a.wav,k",
                                                       "=file [08:30:00]|k=/a.wav"};

        // The file keeps its own mode here and just the folder is closed. The delete and the add
        // must fail all the same, since writing needs the folder as well as the file.
        QTest::newRow("read-only folder") << QByteArray("[08:30:00]\nk=/a.wav\n")
                                          << QStringList{"readonly-folder",
                                                         "click 0",
                                                         "delete",
                                                         "=errors 无法写入文件 $FILE",
                                                         "=rows *08:30:00,a.wav,/a.wav,k",
                                                         "add",
                                                         "=errors 无法写入文件 $FILE",
                                                         "=file [08:30:00]|k=/a.wav"};
    }
    // Plays one row of the table. The first word of a step picks the action or the check, and the
    // rest is its argument, which may hold spaces or be empty. A failed check ends the scenario at
    // once, as later steps build on the earlier ones.
    void scenario() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, steps);
        EditorFixture f;
        f.load(file);
        // The error texts show the path with the platform's separators, so $FILE has to be
        // replaced by that form.
        const QString nativeFile = QDir::toNativeSeparators(f.iniPath);
        for (const QString& step : steps) {
            const QString verb = step.section(u' ', 0, 0);
            const QString arg = step.section(u' ', 1);
            if (verb == u"time")
                f.picker->setTime(QTime::fromString(arg, u"HH:mm:ss"_qs));
            else if (verb == u"path")
                f.edit->setText(arg);
            else if (verb == u"now")
                f.time.current = QDateTime::fromString(u"20"_qs + arg, u"yyyyMMdd HHmmss"_qs);
            else if (verb == u"add" || verb == u"save" || verb == u"delete") {
                // The verb picks the editor's method, which is handed on as a member pointer.
                f.run(verb == u"add"    ? &ScheduleEditor::add
                      : verb == u"save" ? &ScheduleEditor::save
                                        : &ScheduleEditor::Delete);
                // Checked after failed operations too: the list must not run ahead of a file that
                // could not be written.
                QVERIFY2(f.mirrors(),
                         qPrintable(step + u": "_qs + f.rows() + u" / "_qs + f.fileLines()));
            } else if (verb == u"click")
                f.click(Qt::LeftButton, arg);
            else if (verb == u"rclick")
                f.click(Qt::RightButton, arg);
            else if (verb == u"key") {
                // Without the focus the list might not get the key press.
                f.list->setFocus();
                QTest::keyClick(f.list, arg == u"down" ? Qt::Key_Down : Qt::Key_Up);
                QCoreApplication::processEvents();
            } else if (verb == u"readonly")
                SetMode(f.iniPath, 0444);
            else if (verb == u"readonly-folder")
                SetMode(f.folder.path(), 0555);
            else if (verb == u"drop")
                TIniFile(f.iniPath).DeleteKey(arg.section(u' ', 0, 0), arg.section(u' ', 1));
            else if (verb == u"=file")
                QCOMPARE(f.fileLines(), arg);
            else if (verb == u"=rows")
                QCOMPARE(f.rows(), arg);
            else if (verb == u"=buttons") {
                // Save and delete both need a selected row, so the two buttons are expected to
                // change together.
                QCOMPARE(f.save->isEnabled(), arg == u"on");
                QCOMPARE(f.remove->isEnabled(), arg == u"on");
            } else if (verb == u"=picker") {
                QCOMPARE(f.picker->time().toString(u"HH:mm:ss"_qs), arg);
                // The picker has to keep the date it was given at the start. Neither taking over a
                // row's time nor a step that sets the present time to the next day may change it.
                QCOMPARE(f.picker->date(), QDate(2013, 10, 15));
            } else if (verb == u"=edit")
                QCOMPARE(f.edit->text(), arg);
            else if (verb == u"=errors") {
                // The errors are cleared after the check, so the next "=errors" sees just what
                // came since. With no text it states that there was none.
                QCOMPARE(f.errors.join(u';'), QString(arg).replace(u"$FILE"_qs, nativeFile));
                f.errors.clear();
            } else
                QFAIL(qPrintable(u"unknown step "_qs + step));
        }
        // An error that no step asked about fails the scenario, so the rows need no check after
        // each action.
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u';')));
    }

    //! A hand-written file may repeat a key; its one row stands for every
    //! line of it, and a delete removes them all without an error.
    void deleteAKeyWrittenTwiceByHand() {
        EditorFixture f;
        // Keys are compared without regard to case, so k and K are one key, and its row shows the
        // first value. The k in the other section is a separate entry and must outlive the delete.
        f.load("[08:30:00]\nk=/a.wav\nK=/b.wav\n[09:00:00]\nk=/c.wav\n");
        QCOMPARE(f.rows(), u"08:30:00,a.wav,/a.wav,k;09:00:00,c.wav,/c.wav,k"_qs);
        // Selects the row without a click, so the delete works from the selection alone, with the
        // picker and the edit not filled from that row.
        f.widgets.selectRow(0);
        f.editor.Delete();
        QVERIFY(f.errors.isEmpty());
        QCOMPARE(f.fileLines(), u"[08:30:00]|[09:00:00]|k=/c.wav"_qs);
        QCOMPARE(f.rows(), u"09:00:00,c.wav,/c.wav,k"_qs);
    }
};

// The controls are real widgets, so this test needs the full application object and not the
// guiless main.
QTEST_MAIN(TestScheduleEditor)
#include "test_scheduleeditor.moc"
