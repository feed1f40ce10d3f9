// SPDX-License-Identifier: GPL-3.0-or-later
#include "chimedialog.h"
#include "chimesetting.h"
#include "clicks.h"
#include "cornerwidget.h"
#include "datafilewatcher.h"
#include "errorguard.h"
#include "exceptiondaysdialog.h"
#include "fifowatch.h"
#include "inifile.h"
#include "mainwindowfixture.h"
#include "playlog.h"
#include "schedulelistmodel.h"
#include "schedulerulecontrols.h"
#include "schedulewidgets.h"
#include "tdatetimepicker.h"
#include "testfiles.h"
#include "tlabelededit.h"
#include "voicecatalogue.h"
#include "voicelistview.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

using namespace announcer;

namespace {

//! The real window on a program folder of its own, with a simulated clock.
struct Fixture : MainWindowFixture {
    Fixture() {
        time = std::make_shared<FakeTimeSource>(
            QDateTime(QDate(2013, 10, 15), QTime(8, 29, 58, 300), Qt::UTC));
    }

    void writeSchedule(const QByteArray& text) { WriteFile(exePath + u"timer.ini"_qs, text); }
    QString makeClip(const QString& name) {
        WriteFile(exePath + name, "RIFF");
        return exePath + name;
    }

    //! Lets the armed clock tick on time until `until` (a time of the same day).
    void runUntil(const QTime& until) {
        RunClockUntil(*time, *timer, QDateTime(time->current.date(), until, Qt::UTC));
    }
};

//! How a row of the list is drawn: the colour that fills most of it, and how
//! many of its pixels stand out from that colour (its text and icon).
struct RowLook {
    QColor fill;
    int ink{0};
    QColor gridLine; //!< at the right edge of the first column
};

RowLook lookOfRow(QTreeView* list, int row) {
    const QImage image = list->viewport()->grab().toImage();
    const QAbstractItemModel* model = list->model();
    const QRect rect = list->visualRect(model->index(row, 0))
                           .united(list->visualRect(model->index(row, model->columnCount() - 1)))
                           .intersected(image.rect());
    QHash<QRgb, int> counts;
    for (int y = rect.top() + 2; y < rect.bottom() - 1; ++y)
        for (int x = rect.left() + 2; x < rect.right() - 1; ++x)
            ++counts[image.pixel(x, y)];
    RowLook look;
    QRgb fill = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(fill))
            fill = it.key();
    look.fill = QColor(fill);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const QColor c(it.key());
        if (std::abs(c.lightness() - look.fill.lightness()) > 80)
            look.ink += it.value();
    }
    look.gridLine = image.pixelColor(list->columnWidth(0) - 1, rect.center().y());
    return look;
}

QStringList rows(const QTreeView* list) {
    QStringList out;
    for (int i = 0; i < list->model()->rowCount(); ++i) {
        const ScheduleEntry e = ScheduleWidgets::model(*list).entry(i);
        out << QStringList{e.Time, e.FileName, e.Path, e.Stamp}.join(u'|');
    }
    return out;
}

//! What a cell of the list holds in role.
QVariant cell(const QTreeView* list, int row, int column, int role = Qt::DisplayRole) {
    return list->model()->index(row, column).data(role);
}

void clickRow(QTreeView* list, int row) {
    const QPoint at = row < 0 ? QPoint(40, list->viewport()->height() - 5)
                              : list->visualRect(list->model()->index(row, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
}

//! Types into the picker through key events, as on a keyboard; ^A
//! select-all, ^H Backspace, ^U Up, ^E Enter, ^T Tab, ^X Esc, ^M a click into
//! the minutes (between their two digits).
void typeInto(TDateTimePicker* picker, const QString& keys) {
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys[i] != u'^') {
            // ":" is typed with Shift, as on a real keyboard.
            QTest::keyClick(picker, keys[i].toLatin1(),
                            keys[i] == u':' ? Qt::ShiftModifier : Qt::NoModifier);
            continue;
        }
        switch (keys[++i].unicode()) {
        case u'A':
            QTest::keyClick(picker, Qt::Key_A, Qt::ControlModifier);
            break;
        case u'H':
            QTest::keyClick(picker, Qt::Key_Backspace);
            break;
        case u'U':
            QTest::keyClick(picker, Qt::Key_Up);
            break;
        case u'E':
            QTest::keyClick(picker, Qt::Key_Return);
            break;
        case u'T':
            QTest::keyClick(picker, Qt::Key_Tab);
            break;
        case u'X':
            QTest::keyClick(picker, Qt::Key_Escape);
            break;
        case u'M': {
            auto* edit = picker->findChild<QLineEdit*>();
            const QString text = edit->text();
            // Where the text starts: the cursor's place at position 0.
            edit->setCursorPosition(0);
            const int left = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
            const int x = left + edit->fontMetrics().horizontalAdvance(text.left(4));
            QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(x, edit->height() / 2));
            QCOMPARE(edit->cursorPosition(), 4);
            break;
        }
        }
    }
}

//! Replaces a file as editors and Syncthing do: a new file renamed over it.
void ReplaceFile(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    QVERIFY(file.commit());
}

//! The captions of the voice list's entries, in order.
QStringList voiceCaptions(const VoiceListView* list) {
    QStringList out;
    for (const VoiceItem& item : list->catalogue().Items)
        out << item.Caption;
    return out;
}

QString nextLine(const TFrmMain& window) {
    return window.ts2->findChild<QLabel*>(u"nextLine"_qs)->text();
}

} // namespace

class TestTFrmMainSchedule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ErrorGuard::setSink({}); }

    void loadTimerList() {
        Fixture f;
        f.writeSchedule(
            "[22:00:00]\nb=D:\\voice\\close.mp3\nc=\n[08:30:00]\n[8:30:00]\na=/v/a.wav\n");
        auto window = f.Make();
        QCOMPARE(rows(window->lv2), (QStringList{"22:00:00|close.mp3|D:\\voice\\close.mp3|b",
                                                 "22:00:00|||c", "8:30:00|a.wav|/v/a.wav|a"}));
        // The two designed columns as designed, the rule beside them.
        const QAbstractItemModel* model = window->lv2->model();
        QCOMPARE(model->columnCount(), 3);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), u"时间"_qs);
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), u"播报文件"_qs);
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), u"播放规则"_qs);
        QCOMPARE(window->lv2->columnWidth(0), 120);
        QCOMPARE(window->lv2->columnWidth(1), 220);
        QCOMPARE(window->lv2->geometry(), QRect(0, 0, 377, 576));
        QCOMPARE(cell(window->lv2, 0, 2).toString(), u"每天"_qs);
        for (int i = 0; i < model->rowCount(); ++i) {
            const QIcon icon = cell(window->lv2, i, 0, Qt::DecorationRole).value<QIcon>();
            QVERIFY(!icon.isNull());
            QCOMPARE(icon.cacheKey(), window->il2.value(0).cacheKey());
        }
        QCOMPARE(window->il2.size(), 1);
    }

    // The selected row shows its text on the highlight, with the list
    // focused or not, and keeps its grid lines: a row just added is seen.
    void selectedRowIsDrawn() {
        Fixture f;
        auto window = f.Make();
        window->pgc1->setCurrentWidget(window->ts2);
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->dtp1->setTime(QTime(8, 30, 2));
        window->lbledt2->setText(f.makeClip(u"a.wav"_qs));
        QTest::mouseClick(window->btn3, Qt::LeftButton);
        QTest::mouseClick(window->btn3, Qt::LeftButton);
        clickRow(window->lv2, 0);
        const QPalette palette = window->lv2->palette();
        for (const bool focused : {true, false}) {
            if (focused)
                window->lv2->setFocus();
            else
                window->lbledt2->setFocus();
            QCOMPARE(window->lv2->hasFocus(), focused);
            const RowLook selected = lookOfRow(window->lv2, 0);
            const RowLook plain = lookOfRow(window->lv2, 1);
            QCOMPARE(selected.fill.rgb(),
                     palette.color(QPalette::Active, QPalette::Highlight).rgb());
            QVERIFY2(selected.ink > plain.ink / 2,
                     qPrintable(u"%1 %2"_qs.arg(selected.ink).arg(plain.ink)));
            QCOMPARE(plain.fill.rgb(), palette.color(QPalette::Base).rgb());
            QCOMPARE(selected.gridLine.rgb(), palette.color(QPalette::Mid).rgb());
            QCOMPARE(plain.gridLine.rgb(), palette.color(QPalette::Mid).rgb());
        }
    }

    // A row whose file is not there is marked (colour, icon, a description
    // for screen readers) when loaded, added or saved; the mark follows the
    // file when the schedule page comes to the front again.
    void rowsWithoutAFileAreMarked() {
        Fixture f;
        const QString here = f.makeClip(u"here.wav"_qs);
        const QString later = f.exePath + u"later.wav"_qs;
        f.writeSchedule("[08:30:00]\na=" + here.toUtf8() + "\nb=" + later.toUtf8() +
                        "\nc=\nd=" + f.exePath.toUtf8() + "\n");
        auto window = f.Make();
        // Per row: "marked", "plain", or "half" for a mark drawn in part.
        const auto marks = [&] {
            QStringList out;
            for (int i = 0; i < window->lv2->model()->rowCount(); ++i) {
                const QTreeView* list = window->lv2;
                const bool missing = cell(list, i, 0, ScheduleListModel::MissingRole).toBool();
                const int drawn =
                    int(cell(list, i, 1, Qt::ForegroundRole).value<QColor>() ==
                        ScheduleListModel::MissingColor) +
                    int(!cell(list, i, 1, Qt::DecorationRole).value<QIcon>().isNull()) +
                    int(!cell(list, i, 1, Qt::AccessibleDescriptionRole).toString().isEmpty());
                out << (missing && drawn == 3    ? u"marked"_qs
                        : !missing && drawn == 0 ? u"plain"_qs
                                                 : u"half"_qs);
                if (cell(list, i, 0, Qt::DecorationRole).value<QIcon>().cacheKey() !=
                    window->il2.value(0).cacheKey())
                    out.last() += u" without its clock"_qs;
            }
            return out.join(u' ');
        };
        QCOMPARE(marks(), u"plain marked marked marked"_qs);

        WriteFile(later, "RIFF");
        QFile::remove(here);
        QCOMPARE(marks(), u"plain marked marked marked"_qs); // not looked at yet
        window->pgc1->setCurrentWidget(window->ts2);
        QCOMPARE(marks(), u"marked plain marked marked"_qs);

        window->lbledt2->setText(f.exePath + u"none.wav"_qs);
        QTest::mouseClick(window->btn3, Qt::LeftButton);
        QCOMPARE(marks(), u"marked plain marked marked marked"_qs);
        window->lbledt2->setText(later);
        QTest::mouseClick(window->btn2, Qt::LeftButton);
        QCOMPARE(marks(), u"marked plain marked marked plain"_qs);
    }

    // The time picker takes a time typed whole, with or without separators
    // and seconds, after select-all or into an emptied field; a click into a
    // section and typing edits that section. Text that is no time stays as
    // typed and is marked until it is mended or given up (Esc). Arrow keys
    // and typing into one section work as before; the date part is never
    // touched.
    void typedTime_data() {
        // ^A select-all, ^H Backspace, ^U Up, ^E Enter, ^T Tab, ^X Esc,
        // ^M a click into the minutes
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("shown"); // empty: the time in the display format
        QTest::newRow("with separators") << u"^A14:20:00"_qs << QTime(14, 20, 0) << "";
        QTest::newRow("without separators") << u"^A142000"_qs << QTime(14, 20, 0) << "";
        QTest::newRow("one-digit hour") << u"^A9:05:07"_qs << QTime(9, 5, 7) << "";
        QTest::newRow("last second of the day") << u"^A235959"_qs << QTime(23, 59, 59) << "";
        QTest::newRow("HH:MM, Enter") << u"^A22:00^E"_qs << QTime(22, 0, 0) << "";
        QTest::newRow("H:MM, Tab") << u"^A9:05^T"_qs << QTime(9, 5, 0) << "";
        QTest::newRow("HH:MM, then seconds") << u"^A22:00:30^E"_qs << QTime(22, 0, 30) << "";
        QTest::newRow("into an emptied field") << u"^A^H080000"_qs << QTime(8, 0, 0) << "";
        QTest::newRow("typo mended") << u"^A14:2^H30:00"_qs << QTime(14, 30, 0) << "";
        QTest::newRow("then typed again") << u"^A101010^A111111"_qs << QTime(11, 11, 11) << "";
        QTest::newRow("a click into the minutes") << u"^M45^T"_qs << QTime(3, 45, 5) << "";
        QTest::newRow("no such hour, Enter") << u"^A25:00:00^E"_qs << QTime(3, 4, 5) << "25:00:00";
        QTest::newRow("half a time, Tab") << u"^A14:2^T"_qs << QTime(3, 4, 5) << "14:2";
        QTest::newRow("half a time, Up") << u"^A14^U"_qs << QTime(3, 4, 5) << "14";
        QTest::newRow("letters") << u"^Aabc^T"_qs << QTime(3, 4, 5) << "abc";
        QTest::newRow("marked, then typed over") << u"^Aabc^E^A22:00^E"_qs << QTime(22, 0, 0) << "";
        QTest::newRow("marked, then given up") << u"^A25:00^E^X"_qs << QTime(3, 4, 5) << "";
        QTest::newRow("a time given up") << u"^A22:00^X"_qs << QTime(3, 4, 5) << "";
        QTest::newRow("arrow on the hour") << u"^U"_qs << QTime(4, 4, 5) << "";
        QTest::newRow("typing into the hour") << u"15"_qs << QTime(15, 4, 5) << "";
    }
    void typedTime() {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        Fixture f;
        auto window = f.Make();
        window->pgc1->setCurrentWidget(window->ts2);
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        TDateTimePicker* picker = window->dtp1;
        const QDate date(2013, 10, 15);
        picker->setDateTime(QDateTime(date, QTime(3, 4, 5)));
        picker->setFocus();
        picker->setSelectedSection(QDateTimeEdit::HourSection);
        typeInto(picker, keys);
        QTEST(picker->time(), "time");
        QCOMPARE(picker->date(), date);
        QFETCH(QTime, time);
        const bool noTime = !shown.isEmpty();
        QCOMPARE(picker->text(), noTime ? shown : time.toString(picker->displayFormat()));
        QCOMPARE(picker->hasTime(), !noTime);
        QCOMPARE(picker->isMarked(), noTime);
        QCOMPARE(picker->toolTip().isEmpty(), !noTime);
        QVERIFY(f.errors.isEmpty());
    }

    // What the picker shows is what add and save write: a typed time whole,
    // a click into a section; text that is no time writes nothing and says so.
    void typedTimeIsTheTimeWritten() {
        Fixture f;
        const QString clip = f.makeClip(u"a.wav"_qs);
        auto window = f.Make();
        window->pgc1->setCurrentWidget(window->ts2);
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        TDateTimePicker* picker = window->dtp1;
        picker->setTime(QTime(15, 28, 12));
        window->lbledt2->setText(clip);
        const auto schedule = [&] {
            QStringList out;
            for (const TIniFile::Section& s : TIniFile(f.exePath + u"timer.ini"_qs).readAll())
                out << s.name + u'=' + QString::number(s.keys.size());
            return out.join(u' ');
        };

        picker->setFocus();
        typeInto(picker, u"^A22:00"_qs);
        QTest::mouseClick(window->btn3, Qt::LeftButton);
        QCOMPARE(rows(window->lv2).join(u' ').section(u'|', 0, 0), u"22:00:00"_qs);
        QCOMPARE(picker->text(), u"22:00:00"_qs);

        // The row is selected: a time typed without leaving the field moves it.
        picker->setFocus();
        typeInto(picker, u"^A9:05"_qs);
        QTest::mouseClick(window->btn2, Qt::LeftButton);
        QCOMPARE(rows(window->lv2).join(u' ').section(u'|', 0, 0), u"09:05:00"_qs);
        QCOMPARE(schedule(), u"22:00:00=0 09:05:00=1"_qs);

        picker->setFocus();
        typeInto(picker, u"^M30"_qs);
        QTest::mouseClick(window->btn3, Qt::LeftButton);
        QCOMPARE(rows(window->lv2).last().section(u'|', 0, 0), u"09:30:00"_qs);

        picker->setFocus();
        typeInto(picker, u"^Aabc"_qs);
        QTest::mouseClick(window->btn3, Qt::LeftButton);
        QTest::mouseClick(window->btn2, Qt::LeftButton);
        const QString refused = u"“abc”不是有效的时间：请输入如 22:00 或 22:00:00 的时间"_qs;
        QCOMPARE(f.errors, (QStringList{refused, refused}));
        QCOMPARE(picker->text(), u"abc"_qs);
        QVERIFY(picker->isMarked());
        QCOMPARE(rows(window->lv2).size(), 2);
        QCOMPARE(schedule(), u"22:00:00=0 09:05:00=1 09:30:00=1"_qs);
        // A row clicked loads its time over the marked text.
        clickRow(window->lv2, 0);
        QCOMPARE(picker->text(), u"09:05:00"_qs);
        QVERIFY(!picker->isMarked() && picker->hasTime());
    }

    //! Rules and the play log through the real window: the clock honours the
    //! rules file, and every play, missing file, undecodable file, late
    //! catch-up, missed entry and double-click leaves its line.
    void rulesAndPlayLog() {
        Fixture f;
        const QString clip = f.makeClip(u"voice/clip.wav"_qs);
        const QString bad = f.makeClip(u"voice/bad.wav"_qs);
        WriteFile(f.exePath + u"lumo.ini"_qs, "[g]\nclips=.\\voice\\\n");
        f.writeSchedule(QStringLiteral("[08:30:00]\na=%1\n[08:30:01]\nb=/no/such.wav\n"
                                       "[08:30:02]\nc=%2\n[08:30:03]\np=%1\n"
                                       "[08:30:10]\nm=%1\n[08:30:50]\ncut=%1\n"
                                       "[08:31:00]\nl=%1\n")
                            .arg(clip, bad)
                            .toUtf8());
        WriteFile(f.exePath + u"timer.rules.ini"_qs, "[08:30:03]\np=paused\n");
        auto window = f.Make();
        // The catalogue names the clip with the separator its file has; the
        // log with "/".
        const QString listed = f.exePath + u"voice\\bad.wav"_qs;
        f.engine->undecodable = QStringList{bad, listed};
        QCOMPARE(cell(window->lv2, 3, 2).toString(), u"已暂停"_qs);
        f.runUntil(QTime(8, 30, 1));
        f.engine->Finish(); // the clip of 08:30:00 is heard to its end
        f.runUntil(QTime(8, 30, 5));
        // Asleep for 85 seconds: 08:30:10 is older than a minute, 08:30:50 and
        // 08:31:00 are not; of these the later is heard, the earlier missed.
        f.time->current = QDateTime(f.time->current.date(), QTime(8, 31, 30, 200), Qt::UTC);
        f.timer->Fire();
        f.engine->Finish();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        VoiceListView* lv1 = window->lv1;
        QTRY_VERIFY(lv1->visualRect(lv1->indexOfItem(0)).isValid());
        DoubleClick(lv1->viewport(), lv1->visualRect(lv1->indexOfItem(0)).center());
        QStringList lines;
        for (const PlayLogLine& line : f.core->playLog().readAll())
            lines.prepend(line.toText());
        const QString day = u"2013-10-15 "_qs;
        QCOMPARE(lines, (QStringList{day + "08:30:00\t定时\t已播放\t" + clip,
                                     day + "08:30:01\t定时\t文件不存在\t/no/such.wav",
                                     day + "08:30:02\t定时\t无法播放\t" + bad,
                                     day + "08:30:10\t定时\t错过\t" + clip,
                                     day + "08:30:50\t定时\t错过\t" + clip,
                                     day + "08:31:00\t定时\t延迟播放\t" + clip,
                                     day + "08:31:30\t双击\t无法播放\t" + bad}));
        QCOMPARE(QFileInfo(f.core->playLog().fileOf(QDate(2013, 10, 15))).fileName(),
                 u"playlog-2013-10.txt"_qs);
    }

    //! An exception day through the window: the due entries of a closed day
    //! are logged 休息日 and nothing plays; the line above the fields says
    //! so, and names what plays next.
    void aClosedDayIsARestDay() {
        Fixture f;
        const QString clip = f.makeClip(u"voice/营业结束.wav"_qs);
        f.writeSchedule(QStringLiteral("[08:30:00]\na=%1\n[22:00:00]\nb=%1\n").arg(clip).toUtf8());
        WriteFile(f.exePath + u"timer.exceptions.ini"_qs, "[days]\n2013-10-15=closed;note:盘点\n");
        auto window = f.Make();
        QCOMPARE(nextLine(*window),
                 u"下一条：08:30:00 营业结束 (明天)\n今天：休息日（不播放） · 盘点"_qs);
        f.runUntil(QTime(8, 30, 5));
        QVERIFY(f.engine->calls.filter(u"Open"_qs).isEmpty());
        QStringList lines;
        for (const PlayLogLine& line : f.core->playLog().readAll())
            lines << line.toText();
        QCOMPARE(lines, QStringList{u"2013-10-15 08:30:00\t定时\t休息日\t"_qs + clip});
        // The day comes through the dialog: removed there, 22:00 is next today.
        window->showExceptionDays();
        auto* dialog = window->findChild<ExceptionDaysDialog*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->list()->topLevelItemCount(), 1);
        QCOMPARE(dialog->list()->topLevelItem(0)->text(0), u"10月15日"_qs);
        dialog->list()->setCurrentItem(dialog->list()->topLevelItem(0));
        QTest::mouseClick(dialog->removeButton(), Qt::LeftButton);
        QCOMPARE(dialog->list()->topLevelItemCount(), 0);
        QCOMPARE(nextLine(*window), u"下一条：22:00:00 营业结束 (今天)"_qs);
        // Tomorrow and the day after, closed from the dialog: the next is in three days.
        dialog->firstEdit()->setDate(QDate(2013, 10, 16));
        dialog->lastEdit()->setDate(QDate(2013, 10, 17));
        dialog->noteEdit()->setText(u"装修"_qs);
        f.runUntil(QTime(22, 0, 5));
        QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
        QCOMPARE(FileLines(f.exePath + u"timer.exceptions.ini"_qs),
                 u"[days]|2013-10-16..2013-10-17=closed;note:装修"_qs);
        QCOMPARE(nextLine(*window), u"下一条：08:30:00 营业结束 (10月18日 周五)"_qs);
        QVERIFY(f.errors.isEmpty());
    }

    //! The rule controls show the selected row's rule and the default one
    //! with no row selected, so a new entry does not take the last row's.
    void ruleControlsFollowTheSelection() {
        Fixture f;
        f.writeSchedule(QStringLiteral("[08:30:00]\np=%1\n[09:00:00]\nr=%1\n")
                            .arg(f.makeClip(u"a.wav"_qs))
                            .toUtf8());
        WriteFile(f.exePath + u"timer.rules.ini"_qs,
                  "[08:30:00]\np=paused\n[09:00:00]\nr=days:67;from:2013-10-01;until:2013-10-31\n");
        auto window = f.Make();
        window->pgc1->setCurrentWidget(window->ts2);
        auto* controls = window->ts2->findChild<ScheduleRuleControls*>();
        const QAbstractItemModel* model = window->lv2->model();
        QCOMPARE(model->index(0, 0).data(ScheduleListModel::MarkRole).toString(), u"停"_qs);
        QCOMPARE(model->index(0, 1).data(Qt::ForegroundRole).value<QColor>(),
                 ScheduleListModel::PausedColor);
        QCOMPARE(model->index(1, 0).data(ScheduleListModel::MarkRole).toString(), u"期"_qs);
        QCOMPARE(model->index(1, 0).data(Qt::AccessibleDescriptionRole).toString(),
                 u"周六、周日，10月1日至10月31日"_qs);
        QVERIFY(!model->index(1, 1).data(Qt::ForegroundRole).isValid());
        clickRow(window->lv2, 0);
        QVERIFY(controls->pausedBox()->isChecked());
        clickRow(window->lv2, 1);
        QCOMPARE(controls->rule().toText(), u"days:67;from:2013-10-01;until:2013-10-31"_qs);
        QVERIFY(controls->rangeBox()->isChecked() && controls->fromEdit()->isEnabled());
        clickRow(window->lv2, -1);
        QVERIFY(controls->rule().isDefault());
        QTest::mouseClick(window->btn3, Qt::LeftButton);
        QCOMPARE(cell(window->lv2, 2, 2).toString(), u"每天"_qs);
        QVERIFY(f.errors.isEmpty());
    }

    //! How an entry plays shows in its row and its rule controls, which go
    //! back to the default for a new entry; 更多 → 提示音… chooses the chime
    //! (a file that is there, or none), which reaches the core and the
    //! controls: played before every entry, the entry's own box shows it
    //! and keeps the entry's choice.
    void chimeAndHowAnEntryPlays() {
        QTemporaryDir config;
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
        Fixture f;
        const QString chime = f.makeClip(u"叮咚.wav"_qs);
        const QString clip = f.makeClip(u"a.wav"_qs);
        ChimeSetting{true, chime, false}.save();
        f.writeSchedule(QStringLiteral("[08:30:00]\na=%1\nb=%1\n").arg(clip).toUtf8());
        WriteFile(f.exePath + u"timer.rules.ini"_qs, "[08:30:00]\na=chime;times:2;queue\n");
        auto window = f.Make();
        window->pgc1->setCurrentWidget(window->ts2);
        auto* controls = window->ts2->findChild<ScheduleRuleControls*>();
        QCOMPARE(cell(window->lv2, 0, 2).toString(), u"每天，提示音，2遍，依次播放"_qs);
        QVERIFY(controls->chimeBox()->isEnabled());
        clickRow(window->lv2, 0);
        QVERIFY(controls->chimeBox()->isChecked() && controls->queueBox()->isChecked());
        QCOMPARE(controls->timesBox()->value(), 2);
        clickRow(window->lv2, -1);
        QVERIFY(!controls->chimeBox()->isChecked() && !controls->queueBox()->isChecked());
        QCOMPARE(controls->timesBox()->value(), 1);

        const auto openChime = [&] {
            for (QAction* action : window->cornerWidget->menu()->actions()) {
                if (action->text() == u"提示音…"_qs)
                    action->trigger();
            }
            return window->findChild<ChimeDialog*>();
        };
        ChimeDialog* dialog = openChime();
        QVERIFY(dialog);
        QCOMPARE(dialog->fileEdit()->text(), chime);
        // A file that is not there is refused, and the dialog says why.
        dialog->fileEdit()->setText(f.exePath + u"缺.wav"_qs);
        dialog->accept();
        QVERIFY(dialog->isVisible());
        QVERIFY2(dialog->note()->text().contains(u"找不到"_qs), qPrintable(dialog->note()->text()));
        f.dialogs->openReplies << chime;
        QTest::mouseClick(dialog->browseButton(), Qt::LeftButton);
        QCOMPARE(dialog->fileEdit()->text(), chime);
        dialog->forAllButton()->setChecked(true);
        dialog->accept();
        QCOMPARE(ChimeSetting::load(), (ChimeSetting{true, chime, true}));
        QCOMPARE(f.core->chime(), (ChimeSetting{true, chime, true}));
        clickRow(window->lv2, 1);
        QVERIFY(controls->chimeBox()->isChecked() && !controls->chimeBox()->isEnabled());
        QVERIFY(!controls->rule().chime);

        // Off: the box says why it cannot be ticked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialog = openChime();
        QVERIFY(dialog);
        dialog->OnBox()->setChecked(false);
        QVERIFY(!dialog->fileEdit()->isEnabled());
        dialog->accept();
        QVERIFY(!controls->chimeBox()->isEnabled() && !controls->chimeBox()->isChecked());
        QVERIFY(controls->chimeBox()->toolTip().contains(u"提示音…"_qs));
        QVERIFY(f.errors.isEmpty());
    }

    //! The schedule, its rules, the exception days and the catalogue changed
    //! by other programs reach the window: rows follow in their places, the
    //! selection stays where its entry does, and the voice list keeps its
    //! selected entry.
    void editsFromElsewhere() {
        Fixture f;
        const QString a = f.makeClip(u"a.wav"_qs);
        const QString b = f.makeClip(u"b.wav"_qs);
        f.writeSchedule(QStringLiteral("[08:00:00]\na=%1\n[09:00:00]\nb=%2\n").arg(a, b).toUtf8());
        WriteFile(f.exePath + u"lumo.ini"_qs,
                  QStringLiteral("[g]\nA=%1\nB=%2\n").arg(a, b).toUtf8());
        auto window = f.Make();
        window->pgc1->setCurrentWidget(window->ts2);
        clickRow(window->lv2, 1);
        window->lv1->setCurrentIndex(window->lv1->indexOfItem(1));

        // The first entry's file changes, a third comes, the second is paused.
        ReplaceFile(f.exePath + u"timer.ini"_qs,
                    QStringLiteral("[08:00:00]\na=%2\n[09:00:00]\nb=%2\n[07:00:00]\nc=%1\n")
                        .arg(a, b)
                        .toUtf8());
        ReplaceFile(f.exePath + u"timer.rules.ini"_qs, "[09:00:00]\nb=paused\n");
        const QStringList expected{u"08:00:00|b.wav|"_qs + b + u"|a"_qs,
                                   u"09:00:00|b.wav|"_qs + b + u"|b"_qs,
                                   u"07:00:00|a.wav|"_qs + a + u"|c"_qs};
        QTRY_COMPARE_WITH_TIMEOUT(rows(window->lv2), expected, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(cell(window->lv2, 1, 2).toString(), u"已暂停"_qs, 10000);
        QCOMPARE(ScheduleWidgets::model(*window->lv2)
                     .entry(window->lv2->selectionModel()->selectedRows().value(0).row()),
                 ScheduleEntry::make(u"09:00:00"_qs, b, u"b"_qs));
        QVERIFY(window->btn2->isEnabled());

        // The selected entry goes: so do the selection and save and delete.
        ReplaceFile(f.exePath + u"timer.ini"_qs,
                    QStringLiteral("[08:00:00]\na=%2\n[07:00:00]\nc=%1\n").arg(a, b).toUtf8());
        QTRY_COMPARE_WITH_TIMEOUT(window->lv2->model()->rowCount(), 2, 10000);
        QVERIFY(window->lv2->selectionModel()->selectedRows().isEmpty());
        QVERIFY(!window->btn2->isEnabled() && !window->btn4->isEnabled());

        // A closed day today, set on another desk.
        ReplaceFile(f.exePath + u"timer.exceptions.ini"_qs, "[days]\n2013-10-15=closed\n");
        QTRY_VERIFY_WITH_TIMEOUT(nextLine(*window).endsWith(u"今天：休息日（不播放）"_qs), 10000);

        // The catalogue gains an entry before the selected one.
        ReplaceFile(f.exePath + u"lumo.ini"_qs,
                    QStringLiteral("[g]\nC=%1\nA=%1\nB=%2\n").arg(a, b).toUtf8());
        QTRY_COMPARE_WITH_TIMEOUT(voiceCaptions(window->lv1),
                                  (QStringList{u"C"_qs, u"A"_qs, u"B"_qs}), 10000);
        QCOMPARE(window->lv1->selectedItem()->Caption, u"B"_qs);
        QVERIFY(f.errors.isEmpty());

        // The editor's own writes are no news: the list stays as the editor made it.
        clickRow(window->lv2, 0);
        QTest::mouseClick(window->btn4, Qt::LeftButton);
        QTest::qWait(2 * DataFileWatcher::SettleMs + 200);
        QCOMPARE(window->lv2->model()->rowCount(), 1);
    }

    //! A file written in place, half of it first and the rest a moment
    //! later, is never shown half-written: every state the list goes
    //! through holds the entries both halves keep.
    void aHalfWrittenFileIsNeverShown_data() {
        QTest::addColumn<int>("pauseMs");
        QTest::newRow("a short pause") << 60;
        QTest::newRow("longer than the folder's quiet") << DataFileWatcher::SettleMs + 150;
    }
    void aHalfWrittenFileIsNeverShown() {
        QFETCH(int, pauseMs);
        Fixture f;
        QByteArray text;
        for (int i = 0; i < 40; ++i)
            text +=
                QStringLiteral("[08:%1:00]\nk%1=/v/%1.wav\n").arg(i, 2, 10, QChar(u'0')).toUtf8();
        f.writeSchedule(text);
        auto window = f.Make();
        QStringList seen;
        const auto record = [&] { seen << QString::number(window->lv2->model()->rowCount()); };
        const QAbstractItemModel* model = window->lv2->model();
        connect(model, &QAbstractItemModel::rowsInserted, this, record);
        connect(model, &QAbstractItemModel::rowsRemoved, this, record);
        const QByteArray grown = text + "[09:00:00]\nnew=/v/new.wav\n";
        QFile file(f.exePath + u"timer.ini"_qs);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(grown.left(grown.size() / 2));
        file.flush();
        QTest::qWait(pauseMs);
        file.write(grown.mid(grown.size() / 2));
        file.close();
        QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 41, 10000);
        QCOMPARE(seen, QStringList{u"41"_qs});
    }

    // At midnight a one-off entry of the day before reads as done.
    void aOneOffReadsAsDoneFromTheNextDay() {
        Fixture f;
        f.time->current = QDateTime(QDate(2013, 10, 15), QTime(23, 59, 58, 300), Qt::UTC);
        f.writeSchedule("[08:30:00]\no=/a.wav\n");
        WriteFile(f.exePath + u"timer.rules.ini"_qs, "[08:30:00]\no=date:2013-10-15\n");
        auto window = f.Make();
        QCOMPARE(cell(window->lv2, 0, 2).toString(), u"10月15日"_qs);
        RunClockUntil(*f.time, *f.timer, QDateTime(QDate(2013, 10, 16), QTime(0, 0, 2), Qt::UTC));
        QCOMPARE(cell(window->lv2, 0, 2).toString(), u"10月15日（已过）"_qs);
    }

    void noScheduleFileIsNotCreated() {
        Fixture f;
        auto window = f.Make();
        QCOMPARE(window->lv2->model()->rowCount(), 0);
        f.runUntil(QTime(8, 30, 10));
        window.reset();
        QVERIFY(!QFile::exists(f.exePath + u"timer.ini"_qs));
    }

    void startUpRemovesADeadWritersTemporaryFile() {
        Fixture f;
        QProcess gone;
        gone.start(u"true"_qs, {});
        QVERIFY(gone.waitForStarted());
        const qint64 deadPid = gone.processId();
        QVERIFY(gone.waitForFinished());
        const QStringList left{f.exePath + u".timer.ini.tmp"_qs + QString::number(deadPid),
                               f.exePath + u".timer.rules.ini.tmp"_qs + QString::number(deadPid)};
        for (const QString& name : left)
            WriteFile(name);
        auto window = f.Make();
        for (const QString& name : left)
            QVERIFY2(!QFile::exists(name), qPrintable(name));
        QVERIFY(!QFile::exists(f.exePath + u"timer.ini"_qs));
    }

    // A start while "timer.ini" is moved away keeps every rule: once the file
    // is back, its entries play by their rules.
    void startUpWithoutTheScheduleKeepsTheRules() {
        Fixture f;
        const QString clip = f.makeClip(u"a.wav"_qs);
        const QByteArray rules("[08:30:00]\np=paused\n");
        WriteFile(f.exePath + u"timer.rules.ini"_qs, rules);
        f.Make().reset();
        QCOMPARE(ReadFile(f.exePath + u"timer.rules.ini"_qs), rules);
        f.writeSchedule("[08:30:00]\np=" + clip.toUtf8() + "\n");
        auto window = f.Make();
        QCOMPARE(cell(window->lv2, 0, 2).toString(), u"已暂停"_qs);
        f.engine->calls.clear();
        f.runUntil(QTime(8, 30, 5));
        QCOMPARE(f.engine->calls.filter(u"Open"_qs), QStringList());
    }

    void clockPlaysThroughThePlayer() {
        Fixture f;
        const QString one = f.makeClip(u"one.wav"_qs);
        const QString two = f.makeClip(u"two.wav"_qs);
        // A FIFO and a device are no files: never opened, so the tick never waits.
        FifoWatch fifos;
        QVERIFY(fifos.Make(f.exePath + u"fifo.wav"_qs));
        f.writeSchedule("[08:30:00]\na=" + one.toUtf8() + "\nb=" + two.toUtf8() +
                        "\nc=/missing.wav\nd=" + QFile::encodeName(f.exePath) +
                        "fifo.wav\ne=/dev/zero\n");
        auto window = f.Make();
        QVERIFY(f.timer->active);
        f.engine->calls.clear();
        f.runUntil(QTime(8, 30, 5));
        // Each file that exists replaces the one before: the second is heard.
        QCOMPARE(f.engine->calls.filter(u"Open"_qs),
                 (QStringList{u"Open "_qs + one, u"Open "_qs + two}));
        QCOMPARE(f.engine->media(), two);
        QCOMPARE(fifos.Opened(), QStringList());
        window->FormDestroy();
        QVERIFY(!f.timer->active);
    }

    void aFailingTickIsShownAndTheClockGoesOn() {
        Fixture f;
        const QString clip = f.makeClip(u"a.wav"_qs);
        f.writeSchedule("[08:30:00]\na=" + clip.toUtf8() + "\n");
        auto window = f.Make({u"Open"_qs});
        f.runUntil(QTime(8, 30, 3));
        QCOMPARE(f.errors, QStringList{u"The player refused Open"_qs});
        QVERIFY(f.timer->active);
    }

    void browse() {
        Fixture f;
        auto window = f.Make();
        window->lbledt2->setText(u"kept"_qs);
        QTest::mouseClick(window->btn1, Qt::LeftButton);
        QCOMPARE(f.dialogs->openRequests,
                 QStringList{f.exePath + u"tool/|*.wav;*.wma;*.mp3;*.flac;*.ogg;*.opus|"
                                         u"*.wav;*.wma;*.mp3;*.flac;*.ogg;*.opus"_qs});
        QCOMPARE(window->lbledt2->text(), u"kept"_qs);
        f.dialogs->openReplies << u"/home/u/voice/开门.wav"_qs;
        QTest::mouseClick(window->btn1, Qt::LeftButton);
        QCOMPARE(window->lbledt2->text(), u"/home/u/voice/开门.wav"_qs);
        QCOMPARE(rows(window->lv2), QStringList{});
    }

    //! The buttons and the list's click reach the editor; an entry added a few
    //! seconds ahead plays without a restart, a deleted one does not.
    void editThroughTheWindow() {
        Fixture f;
        const QString clip = f.makeClip(u"a.wav"_qs);
        auto window = f.Make();
        window->pgc1->setCurrentWidget(window->ts2);

        window->dtp1->setTime(QTime(8, 30, 2));
        window->lbledt2->setText(clip);
        QTest::mouseClick(window->btn3, Qt::LeftButton);
        QCOMPARE(rows(window->lv2),
                 QStringList{u"08:30:02|a.wav|"_qs + clip + u"|131015:08292958"_qs});
        QVERIFY(window->btn2->isEnabled() && window->btn4->isEnabled());

        window->dtp1->setTime(QTime(8, 30, 4));
        QTest::mouseClick(window->btn3, Qt::LeftButton);
        clickRow(window->lv2, -1);
        QVERIFY(!window->btn2->isEnabled() && !window->btn4->isEnabled());
        clickRow(window->lv2, 1);
        QCOMPARE(window->dtp1->time(), QTime(8, 30, 4));
        QVERIFY(window->btn4->isEnabled());
        QTest::mouseClick(window->btn4, Qt::LeftButton);
        QCOMPARE(window->lv2->model()->rowCount(), 1);

        f.engine->calls.clear();
        f.runUntil(QTime(8, 30, 10));
        QCOMPARE(f.engine->calls.filter(u"Open"_qs), QStringList{u"Open "_qs + clip});
        QVERIFY(f.errors.isEmpty());
    }
};

QTEST_MAIN(TestTFrmMainSchedule)
#include "test_tfrmmain_schedule.moc"
