// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakedesktop.h"
#include "tlumolabel.h"

#include <QEnterEvent>
#include <QTest>

using namespace announcer;

namespace {

// Hover is simulated by sending the event straight to the widget. sendEvent returns only after the
// handler has run, so a colour can be compared on the next line without an event loop or a real
// pointer.
void enter(QWidget* w) {
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(w, &event);
}

void leave(QWidget* w) {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(w, &event);
}

// Reads the colour from the palette rather than from shownColor(), so a test can check both:
// clBlue has to arrive here as QColor(0, 0, 255).
QColor shown(const TLumoLabel& l) {
    return l.palette().color(QPalette::WindowText);
}

} // namespace

// Each slot builds its own owner, desktop and label, so no colour, hint or recorded call carries
// over between slots.
class TestTLumoLabel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void colourStates() {
        QWidget owner;
        QFont font(u"Noto Sans CJK SC"_qs);
        font.setPixelSize(12);
        owner.setFont(font);
        FakeDesktop desktop;
        // Declared after its owner and the desktop, so it is destroyed before them; an owner
        // destroyed first would delete this stack object as its child.
        TLumoLabel label(&owner, &desktop);
        QCOMPARE(label.font().pixelSize(), 12);
        QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(label.toolTip().isEmpty());

        // White until a resting colour is set.
        QCOMPARE(label.shownColor(), clWhite);
        QCOMPARE(shown(label), QColor(Qt::white));
        enter(&label);
        QCOMPARE(label.shownColor(), clRed);
        leave(&label);
        QCOMPARE(label.shownColor(), clWhite);

        // SetFColor while hovered shows the new resting colour at once.
        enter(&label);
        label.SetFColor(clBlue);
        QCOMPARE(label.shownColor(), clBlue);
        QCOMPARE(shown(label), QColor(0, 0, 255));
        leave(&label);
        QCOMPARE(label.shownColor(), clBlue);
        // Entering again gives red, so the blue shown under the pointer above replaced the hover
        // colour only for that visit.
        enter(&label);
        QCOMPARE(shown(label), QColor(255, 0, 0));

        // No red under the pointer while being designed; leaving still restores.
        leave(&label);
        label.setDesignState(true);
        enter(&label);
        QCOMPARE(label.shownColor(), clBlue);
    }

    void clickOpensHint() {
        QWidget owner;
        owner.resize(200, 50);
        FakeDesktop desktop;
        TLumoLabel label(&owner, &desktop);
        label.setGeometry(0, 0, 120, 12);
        owner.show();
        QVERIFY(!label.Hint().isEmpty()); // the default link

        label.SetHint(u"https://example.org/voices"_qs);
        QTest::mouseClick(&label, Qt::LeftButton);
        QTest::mouseClick(&label, Qt::LeftButton);
        const FakeDesktop::Call expected{
            u"https://example.org/voices"_qs, {}, {}, IDesktop::ShowMode::Normal};
        QCOMPARE(desktop.calls, (QList<FakeDesktop::Call>{expected, expected}));

        // A double-click opens the target once, on its first click.
        desktop.calls.clear();
        QTest::mouseClick(&label, Qt::LeftButton);
        // On a widget this sends only the double-click event, so the click before it and the
        // release after it complete the sequence; that last release must not open the target
        // again.
        QTest::mouseDClick(&label, Qt::LeftButton);
        QTest::mouseRelease(&label, Qt::LeftButton);
        QCOMPARE(desktop.calls.size(), 1);
        // Puts back the two earlier calls, so the final count of 3 is these two plus the file
        // path, with nothing added by the empty hint.
        desktop.calls = {expected, expected};

        // A file path is handed over just the same; an empty hint does nothing.
        label.SetHint(u"/srv/readme.txt"_qs);
        QTest::mouseClick(&label, Qt::LeftButton);
        QCOMPARE(desktop.calls.last().target, u"/srv/readme.txt"_qs);
        label.SetHint({});
        QTest::mouseClick(&label, Qt::LeftButton);
        QCOMPARE(desktop.calls.size(), 3);
        QVERIFY(label.toolTip().isEmpty());
    }
};

// Creates the application object before any slot runs, which the widgets need.
QTEST_MAIN(TestTLumoLabel)
#include "test_tlumolabel.moc"
