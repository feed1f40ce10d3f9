/*
 * Checks a grouped list view through its public face: geometry, mouse and keyboard, rebuilding,
 * tooltips. Each test builds its own view and fills it from a hand-made catalogue, so no state
 * passes from one test to the next. Tests that need geometry show the view first, then turn entry
 * and group numbers into model indexes and those into rectangles to measure or click. Entries are
 * numbered through all groups, so a test's expected file name follows from the group size it
 * chose.
 */
#include "clicks.h"
#include "tvoicelistview.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

using namespace announcer;

namespace {

//! Two groups of entries plus an empty third group, built by hand.
VoiceCatalogue Catalogue(int perGroup) {
    // Entry i of group g gets number g * perGroup + i: with perGroup 3, number 4 is "1-1".
    VoiceCatalogue c;
    QPixmap picture(32, 32);
    picture.fill(Qt::blue);
    c.Images.AddImage(QIcon(picture));
    const int fileImage = c.Images.AddImage(QIcon(picture));
    for (int g = 0; g < 3; ++g) {
        VoiceGroup& group = c.Groups.emplace_back();
        group.Header = u"组 %1"_qs.arg(g);
        group.GroupID = g;
        // The g < 2 test leaves the third group with a header and no entries.
        for (int i = 0; g < 2 && i < perGroup; ++i) {
            VoiceItem item;
            item.Caption = u"语音 %1-%2"_qs.arg(g).arg(i);
            item.Target = u"/clips/%1-%2.wav"_qs.arg(g).arg(i);
            item.WorkingFolder = u"/clips/"_qs;
            // The first entry of each group has no picture, so both cases occur in every filled
            // group.
            item.ImageIndex = i == 0 ? -1 : fileImage;
            item.GroupID = g;
            // Taken before the append below, the size is the number the new entry is about to get.
            group.Items.append(c.Items.size());
            c.Items.append(item);
        }
    }
    return c;
}

} // namespace

class TestTVoiceListView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // With seven entries a group, 0 to 6 belong to the first group and 7 to 13 to the second,
    // enough to wrap at this width.
    void layout() {
        TVoiceListView view;
        view.resize(420, 400);
        view.LoadCatalogue(Catalogue(7));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Waits until the last entry has a place; the comparisons after it read the geometry once,
        // without retrying.
        QTRY_VERIFY(view.visualRect(view.IndexOfItem(13)).isValid());

        const auto rect = [&](const QModelIndex& i) { return view.visualRect(i); };
        const int width = view.viewport()->width();
        for (int g = 0; g < 3; ++g) {
            // Runs to the third group too: a header spans the width even with no entries under it.
            const QRect header = rect(view.IndexOfGroup(g));
            QVERIFY2(header.left() <= 4 && header.right() >= width - 6,
                     qPrintable(u"%1"_qs.arg(g)));
        }
        // Entries follow their header, left to right, wrapping to new lines;
        // the next header starts below the last entry of the group before it.
        const QRect header0 = rect(view.IndexOfGroup(0));
        const QRect header1 = rect(view.IndexOfGroup(1));
        QVERIFY(rect(view.IndexOfItem(0)).top() >= header0.bottom());
        QCOMPARE(rect(view.IndexOfItem(1)).top(), rect(view.IndexOfItem(0)).top());
        QVERIFY(rect(view.IndexOfItem(1)).left() > rect(view.IndexOfItem(0)).right());
        QVERIFY(rect(view.IndexOfItem(6)).top() > rect(view.IndexOfItem(0)).bottom());
        QVERIFY(header1.top() >= rect(view.IndexOfItem(6)).bottom());
        QVERIFY(rect(view.IndexOfItem(7)).top() >= header1.bottom());
        QCOMPARE(rect(view.IndexOfItem(7)).left(), rect(view.IndexOfItem(0)).left());
        // Entry 0 has no picture and entry 5 has one, yet both take the same space.
        QCOMPARE(rect(view.IndexOfItem(0)).size(), rect(view.IndexOfItem(5)).size());

        // Narrower: the entries are arranged anew on more lines, and the
        // headers follow the width.
        const int before = rect(view.IndexOfItem(13)).top();
        view.resize(220, 400);
        // Retried because the new arrangement may come after the resize call returns.
        QTRY_VERIFY(rect(view.IndexOfItem(13)).top() > before);
        QTRY_VERIFY(rect(view.IndexOfGroup(1)).right() < 220);
        QVERIFY(rect(view.IndexOfGroup(1)).right() >= view.viewport()->width() - 6);
    }

    void activation() {
        TVoiceListView view;
        view.resize(420, 400);
        view.LoadCatalogue(Catalogue(3));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy spy(&view, &TVoiceListView::DblClick);
        QVERIFY(!view.SelectedItem());

        // Entry 4 is the second one of the second group, hence "1-1" below.
        const QPoint entry = view.visualRect(view.IndexOfItem(4)).center();
        DoubleClick(view.viewport(), entry);
        QCOMPARE(spy.size(), 1);
        QVERIFY(view.SelectedItem());
        QCOMPARE(view.SelectedItem()->Target, u"/clips/1-1.wav"_qs);
        QVERIFY(view.findChildren<QLineEdit*>().isEmpty()); // no in-place renaming

        // One selection at a time, even with Ctrl held.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier,
                          view.visualRect(view.IndexOfItem(1)).center());
        QCOMPARE(view.selectionModel()->selectedIndexes().size(), 1);
        QCOMPARE(view.SelectedItem()->Target, u"/clips/0-1.wav"_qs);

        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(spy.size(), 2);

        // The keyboard moves between entries; header rows are passed over.
        QTest::keyClick(&view, Qt::Key_End);
        // The last entry, not the header of the empty third group.
        QCOMPARE(view.SelectedItem()->Target, u"/clips/1-2.wav"_qs);
        QTest::keyClick(&view, Qt::Key_Home);
        QCOMPARE(view.SelectedItem()->Target, u"/clips/0-0.wav"_qs);
        QTest::keyClick(&view, Qt::Key_Down);
        QCOMPARE(view.SelectedItem()->GroupID, 1);
        QTest::keyClick(&view, Qt::Key_Right);
        // Arriving at "1-1" shows that Down had stopped on "1-0".
        QCOMPARE(view.SelectedItem()->Target, u"/clips/1-1.wav"_qs);
        QTest::keyClick(&view, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(spy.size(), 3);

        // A header row takes no selection and does not activate.
        DoubleClick(view.viewport(), view.visualRect(view.IndexOfGroup(1)).center());
        QCOMPARE(spy.size(), 3);

        // Empty space below the last row: the selection goes, nothing happens.
        const QPoint empty(view.viewport()->width() - 5, view.viewport()->height() - 5);
        // Makes sure the point really is empty; otherwise the checks below would test an entry.
        QVERIFY(!view.indexAt(empty).isValid());
        DoubleClick(view.viewport(), empty);
        QCOMPARE(spy.size(), 3);
        QVERIFY(!view.SelectedItem());
        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(spy.size(), 3);
    }

    // A rebuild replaces everything in one reset, drawn once afterwards.
    void reload() {
        TVoiceListView view;
        view.LoadCatalogue(Catalogue(5));
        view.setCurrentIndex(view.IndexOfItem(2));
        // Both spies start after the first load and watch the model in place, so they count the
        // second load alone and need it to keep the same model.
        QSignalSpy resets(view.model(), &QAbstractItemModel::modelReset);
        QSignalSpy inserts(view.model(), &QAbstractItemModel::rowsInserted);
        view.LoadCatalogue(Catalogue(2));
        QCOMPARE(resets.size(), 1);
        QCOMPARE(inserts.size(), 0);
        // Headers are rows as well: three of them plus two groups of two entries.
        QCOMPARE(view.model()->rowCount(), 3 + 4);
        QCOMPARE(view.Catalogue().Items.size(), 4);
        // The new catalogue also has an entry 2, but the selection must not carry over to it.
        QVERIFY(!view.SelectedItem());
        QCOMPARE(view.model()->data(view.IndexOfItem(0), Qt::DecorationRole), QVariant());
        QCOMPARE(view.model()->data(view.IndexOfItem(1), Qt::DisplayRole).toString(),
                 u"语音 0-1"_qs);
        QVERIFY(!(view.model()->flags(view.IndexOfItem(1)) & Qt::ItemIsEditable));

        view.LoadCatalogue(VoiceCatalogue{});
        QCOMPARE(view.model()->rowCount(), 0);
    }

    // The window's hints are off: resting on an entry or a header shows no
    // tooltip.
    void noTooltips() {
        TVoiceListView view;
        view.resize(420, 400);
        view.LoadCatalogue(Catalogue(3));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY(view.visualRect(view.IndexOfItem(5)).isValid());
        for (const QModelIndex& index : {view.IndexOfItem(1), view.IndexOfGroup(1)}) {
            QCOMPARE(view.model()->data(index, Qt::ToolTipRole), QVariant());
            const QPoint at = view.visualRect(index).center();
            // Sending the help event directly spares the test the wait for the hover delay.
            QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
            QApplication::sendEvent(view.viewport(), &help);
            QVERIFY(!QToolTip::isVisible());
        }
    }
};

QTEST_MAIN(TestTVoiceListView)
#include "test_tvoicelistview.moc"
