// SPDX-License-Identifier: GPL-3.0-or-later
#include "clicks.h"
#include "voicelistview.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <utility>

using namespace announcer;

namespace {

//! Two groups of entries plus an empty third group, built by hand.
VoiceCatalogue Catalogue(int perGroup) {
    VoiceCatalogue c;
    QPixmap picture(32, 32);
    picture.fill(Qt::blue);
    c.Images.addImage(QIcon(picture));
    const int fileImage = c.Images.addImage(QIcon(picture));
    for (int g = 0; g < 3; ++g) {
        VoiceGroup& group = c.Groups.emplace_back();
        group.Header = u"组 %1"_qs.arg(g);
        group.GroupID = g;
        for (int i = 0; g < 2 && i < perGroup; ++i) {
            VoiceItem item;
            item.Caption = u"语音 %1-%2"_qs.arg(g).arg(i);
            item.Target = u"/clips/%1-%2.wav"_qs.arg(g).arg(i);
            item.WorkingFolder = u"/clips/"_qs;
            item.ImageIndex = i == 0 ? -1 : fileImage;
            item.GroupID = g;
            group.Items.append(c.Items.size());
            c.Items.append(item);
        }
    }
    return c;
}

//! Shows view, 420 by 400 pixels, with catalogue; false when it did not
//! come on screen.
bool Show(VoiceListView& view, VoiceCatalogue catalogue) {
    view.resize(420, 400);
    view.loadCatalogue(std::make_shared<const VoiceCatalogue>(std::move(catalogue)));
    view.show();
    return QTest::qWaitForWindowExposed(&view);
}

//! A small catalogue of named groups: 欢迎 (two), 提醒 (two), English (two),
//! 空 (none).
VoiceCatalogue Named() {
    VoiceCatalogue c;
    const QList<std::pair<QString, QStringList>> groups{
        {u"欢迎"_qs, {u"欢迎光临"_qs, u"欢迎再来"_qs}},
        {u"提醒"_qs, {u"请勿吸烟"_qs, u"下机提醒"_qs}},
        {u"English"_qs, {u"Welcome"_qs, u"Goodbye"_qs}},
        {u"空"_qs, {}}};
    for (const auto& [header, captions] : groups) {
        VoiceGroup& group = c.Groups.emplace_back();
        group.Header = header;
        group.GroupID = int(c.Groups.size() - 1);
        for (const QString& caption : captions) {
            VoiceItem item;
            item.Caption = caption;
            item.Target = u"D:\\clips\\"_qs + caption + u".wav"_qs;
            item.GroupID = group.GroupID;
            group.Items.append(c.Items.size());
            c.Items.append(item);
        }
    }
    return c;
}

//! The rows shown, headers in brackets.
QStringList Rows(const VoiceListView& view) {
    QStringList rows;
    const QAbstractItemModel* model = view.model();
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex i = model->index(r, 0);
        const QString text = i.data().toString();
        rows << (model->flags(i) & Qt::ItemIsSelectable ? text : u'[' + text + u']');
    }
    return rows;
}

//! Types text key by key, Chinese as well.
void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class TestTVoiceListView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layout() {
        VoiceListView view;
        QVERIFY(Show(view, Catalogue(7)));
        QTRY_VERIFY(view.visualRect(view.indexOfItem(13)).isValid());

        const auto rect = [&](const QModelIndex& i) { return view.visualRect(i); };
        const int width = view.viewport()->width();
        for (int g = 0; g < 3; ++g) {
            const QRect header = rect(view.indexOfGroup(g));
            QVERIFY2(header.left() <= 4 && header.right() >= width - 6,
                     qPrintable(u"%1"_qs.arg(g)));
        }
        // Entries follow their header, left to right, wrapping to new lines;
        // the next header starts below the last entry of the group before it.
        const QRect header0 = rect(view.indexOfGroup(0));
        const QRect header1 = rect(view.indexOfGroup(1));
        QVERIFY(rect(view.indexOfItem(0)).top() >= header0.bottom());
        QCOMPARE(rect(view.indexOfItem(1)).top(), rect(view.indexOfItem(0)).top());
        QVERIFY(rect(view.indexOfItem(1)).left() > rect(view.indexOfItem(0)).right());
        QVERIFY(rect(view.indexOfItem(6)).top() > rect(view.indexOfItem(0)).bottom());
        QVERIFY(header1.top() >= rect(view.indexOfItem(6)).bottom());
        QVERIFY(rect(view.indexOfItem(7)).top() >= header1.bottom());
        QCOMPARE(rect(view.indexOfItem(7)).left(), rect(view.indexOfItem(0)).left());
        QCOMPARE(rect(view.indexOfItem(0)).size(), rect(view.indexOfItem(5)).size());

        // Narrower: the entries are arranged anew on more lines, and the
        // headers follow the width.
        const int before = rect(view.indexOfItem(13)).top();
        view.resize(220, 400);
        QTRY_VERIFY(rect(view.indexOfItem(13)).top() > before);
        QTRY_VERIFY(rect(view.indexOfGroup(1)).right() < 220);
        QVERIFY(rect(view.indexOfGroup(1)).right() >= view.viewport()->width() - 6);
    }

    void activation() {
        VoiceListView view;
        QVERIFY(Show(view, Catalogue(3)));
        QSignalSpy spy(&view, &VoiceListView::dblClick);
        QVERIFY(!view.selectedItem());

        const QPoint entry = view.visualRect(view.indexOfItem(4)).center();
        DoubleClick(view.viewport(), entry);
        QCOMPARE(spy.size(), 1);
        QVERIFY(view.selectedItem());
        QCOMPARE(view.selectedItem()->Target, u"/clips/1-1.wav"_qs);
        QVERIFY(view.findChildren<QLineEdit*>().isEmpty()); // no in-place renaming

        // One selection at a time, even with Ctrl held.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier,
                          view.visualRect(view.indexOfItem(1)).center());
        QCOMPARE(view.selectionModel()->selectedIndexes().size(), 1);
        QCOMPARE(view.selectedItem()->Target, u"/clips/0-1.wav"_qs);

        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(spy.size(), 2);

        // The keyboard moves between entries; header rows are passed over.
        QTest::keyClick(&view, Qt::Key_End);
        QCOMPARE(view.selectedItem()->Target, u"/clips/1-2.wav"_qs);
        QTest::keyClick(&view, Qt::Key_Home);
        QCOMPARE(view.selectedItem()->Target, u"/clips/0-0.wav"_qs);
        QTest::keyClick(&view, Qt::Key_Down);
        QCOMPARE(view.selectedItem()->GroupID, 1);
        QTest::keyClick(&view, Qt::Key_Right);
        QCOMPARE(view.selectedItem()->Target, u"/clips/1-1.wav"_qs);
        QTest::keyClick(&view, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(spy.size(), 3);

        // A header row takes no selection and does not activate.
        DoubleClick(view.viewport(), view.visualRect(view.indexOfGroup(1)).center());
        QCOMPARE(spy.size(), 3);

        // Empty space below the last row: the selection goes, nothing happens.
        const QPoint empty(view.viewport()->width() - 5, view.viewport()->height() - 5);
        QVERIFY(!view.indexAt(empty).isValid());
        DoubleClick(view.viewport(), empty);
        QCOMPARE(spy.size(), 3);
        QVERIFY(!view.selectedItem());
        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(spy.size(), 3);
    }

    // A rebuild replaces everything in one reset, drawn once afterwards.
    void reload() {
        VoiceListView view;
        view.loadCatalogue(std::make_shared<const VoiceCatalogue>(Catalogue(5)));
        view.setCurrentIndex(view.indexOfItem(2));
        QSignalSpy resets(view.model(), &QAbstractItemModel::modelReset);
        QSignalSpy inserts(view.model(), &QAbstractItemModel::rowsInserted);
        view.loadCatalogue(std::make_shared<const VoiceCatalogue>(Catalogue(2)));
        QCOMPARE(resets.size(), 1);
        QCOMPARE(inserts.size(), 0);
        QCOMPARE(view.model()->rowCount(), 3 + 4);
        QCOMPARE(view.catalogue().Items.size(), 4);
        QVERIFY(!view.selectedItem());
        QCOMPARE(view.model()->data(view.indexOfItem(0), Qt::DecorationRole), QVariant());
        QCOMPARE(view.model()->data(view.indexOfItem(1), Qt::DisplayRole).toString(),
                 u"语音 0-1"_qs);
        QVERIFY(!(view.model()->flags(view.indexOfItem(1)) & Qt::ItemIsEditable));

        view.loadCatalogue(std::make_shared<const VoiceCatalogue>());
        QCOMPARE(view.model()->rowCount(), 0);
    }

    // Typing narrows the list to the captions that contain the text (any
    // case), hiding groups left empty; the first match is selected.
    void filterByTyping_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("one group")
            << u"欢迎"_qs << QStringList{u"[欢迎]"_qs, u"欢迎光临"_qs, u"欢迎再来"_qs};
        QTest::newRow("inside a caption")
            << u"提醒"_qs << QStringList{u"[提醒]"_qs, u"下机提醒"_qs};
        QTest::newRow("any case") << u"COME"_qs << QStringList{u"[English]"_qs, u"Welcome"_qs};
        QTest::newRow("across groups")
            << u"o"_qs << QStringList{u"[English]"_qs, u"Welcome"_qs, u"Goodbye"_qs};
        QTest::newRow("with a space") << u"we "_qs << QStringList{};
        QTest::newRow("no match") << u"xyz"_qs << QStringList{};
    }
    void filterByTyping() {
        QFETCH(QString, typed);
        QFETCH(QStringList, rows);
        VoiceListView view;
        QVERIFY(Show(view, Named()));
        const QStringList all = Rows(view);
        Type(&view, typed);
        QCOMPARE(view.filterText(), typed);
        QCOMPARE(Rows(view), rows);
        auto* bar = view.findChild<QLabel*>(u"filterBar"_qs);
        QVERIFY(bar->isVisible() && bar->text().contains(typed));
        if (!rows.isEmpty())
            QCOMPARE(view.selectedItem()->Caption, rows[1]);
        else
            QVERIFY(!view.selectedItem());

        QTest::keyClick(&view, Qt::Key_Escape);
        QCOMPARE(view.filterText(), QString());
        QCOMPARE(Rows(view), all);
        QVERIFY(!bar->isVisible());
        // The match chosen stays selected in the whole list.
        if (!rows.isEmpty())
            QCOMPARE(view.selectedItem()->Caption, rows[1]);
    }

    // Backspace widens the filter again; Enter plays the first match; an
    // input method's committed text filters as typed text does; a space
    // alone starts no filter; a rebuilt list keeps the filter.
    void filterKeys() {
        VoiceListView view;
        QVERIFY(Show(view, Named()));
        QSignalSpy plays(&view, &VoiceListView::dblClick);

        QTest::keyClick(&view, Qt::Key_Space);
        QCOMPARE(view.filterText(), QString());
        QInputMethodEvent composing(u"huan"_qs, {});
        QApplication::sendEvent(&view, &composing);
        QCOMPARE(view.filterText(), QString());
        QInputMethodEvent commit;
        commit.setCommitString(u"欢迎再"_qs);
        QApplication::sendEvent(&view, &commit);
        QCOMPARE(Rows(view), (QStringList{u"[欢迎]"_qs, u"欢迎再来"_qs}));
        QTest::keyClick(&view, Qt::Key_Backspace);
        QCOMPARE(view.filterText(), u"欢迎"_qs);
        QCOMPARE(Rows(view).size(), 3);

        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(plays.size(), 1);
        QCOMPARE(view.selectedItem()->Caption, u"欢迎光临"_qs);

        view.loadCatalogue(std::make_shared<const VoiceCatalogue>(Named()));
        QCOMPARE(Rows(view).size(), 3);
        QTest::keyClick(&view, Qt::Key_End);
        QCOMPARE(view.currentIndex().data().toString(), u"欢迎再来"_qs);
    }

    // The entry that plays is marked, found by its target whatever the
    // separators; a catalogue loaded anew keeps the mark on the same file.
    void playingEntry() {
        VoiceListView view;
        view.loadCatalogue(std::make_shared<const VoiceCatalogue>(Named()));
        QCOMPARE(view.playingItem(), nullptr);
        view.setPlayingTarget(u"D:/clips/下机提醒.wav"_qs);
        QVERIFY(view.playingItem());
        QCOMPARE(view.playingItem()->Caption, u"下机提醒"_qs);
        const QModelIndex marked = view.indexOfItem(3);
        QCOMPARE(view.model()->data(marked, Qt::AccessibleDescriptionRole).toString(),
                 u"正在播放"_qs);
        QCOMPARE(view.model()->data(view.indexOfItem(2), Qt::AccessibleDescriptionRole),
                 QVariant());
        view.loadCatalogue(std::make_shared<const VoiceCatalogue>(Named()));
        QCOMPARE(view.playingItem()->Caption, u"下机提醒"_qs);
        view.setPlayingTarget({});
        QCOMPARE(view.playingItem(), nullptr);
    }

    // The window's hints are off: resting on an entry or a header shows no
    // tooltip.
    void noTooltips() {
        VoiceListView view;
        QVERIFY(Show(view, Catalogue(3)));
        QTRY_VERIFY(view.visualRect(view.indexOfItem(5)).isValid());
        for (const QModelIndex& index : {view.indexOfItem(1), view.indexOfGroup(1)}) {
            QCOMPARE(view.model()->data(index, Qt::ToolTipRole), QVariant());
            const QPoint at = view.visualRect(index).center();
            QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
            QApplication::sendEvent(view.viewport(), &help);
            QVERIFY(!QToolTip::isVisible());
        }
    }

    // Assistive technology sees the rows on screen as the list's children,
    // however long the list; the focused entry is reported wherever it is.
    void accessibility() {
        VoiceListView view;
        QVERIFY(Show(view, Catalogue(10000))); // 20,000 entries
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QTRY_VERIFY(list->childCount() > 4);
        QVERIFY(list->childCount() < 200);
        QAccessibleInterface* header = list->child(0);
        QCOMPARE(header->role(), QAccessible::Heading);
        QCOMPARE(header->text(QAccessible::Name), u"组 0"_qs);
        QAccessibleInterface* first = list->child(1);
        QCOMPARE(first->role(), QAccessible::ListItem);
        QCOMPARE(first->text(QAccessible::Name), u"语音 0-0"_qs);
        QCOMPARE(first->parent(), list);
        QCOMPARE(list->indexOfChild(first), 1);
        QCOMPARE(list->child(1), first); // made once
        QVERIFY(!first->state().invisible && first->state().focusable);
        QCOMPARE(list->childAt(first->rect().center().x(), first->rect().center().y()), first);
        QVERIFY(!list->child(list->childCount()));

        // Far down the list: the children are the rows shown there.
        view.setFocus();
        view.activateWindow();
        QTRY_VERIFY(view.hasFocus());
        const QModelIndex far = view.indexOfItem(15000);
        QTRY_VERIFY(view.visualRect(far).isValid()); // laid out
        view.setCurrentIndex(far);
        QTRY_VERIFY(list->childCount() > 0 && list->child(0) != header);
        QAccessibleInterface* focused = list->focusChild();
        QVERIFY(focused);
        QCOMPARE(focused->text(QAccessible::Name), u"语音 1-5000"_qs);
        QVERIFY(focused->state().focused && focused->state().selected);
        QVERIFY(list->indexOfChild(focused) >= 0);
        QCOMPARE(list->child(list->indexOfChild(focused)), focused);
        QCOMPARE(list->indexOfChild(first), -1); // scrolled out of view
        QVERIFY(first->state().invisible);

        // A rebuild, and a filter, lay the rows out anew: the children follow.
        view.loadCatalogue(std::make_shared<const VoiceCatalogue>(Catalogue(1)));
        QTRY_COMPARE(list->childCount(), 3 + 2);
        QCOMPARE(list->child(1)->text(QAccessible::Name), u"语音 0-0"_qs);
        view.setFilterText(u"1-0"_qs);
        QTRY_COMPARE(list->childCount(), view.model()->rowCount());
        QStringList names;
        for (int i = 0; i < list->childCount(); ++i)
            names.append(list->child(i)->text(QAccessible::Name));
        QVERIFY2(names.contains(u"语音 1-0"_qs) && !names.contains(u"语音 0-0"_qs),
                 qPrintable(names.join(u", "_qs)));
    }
};

QTEST_MAIN(TestTVoiceListView)
#include "test_voicelistview.moc"
