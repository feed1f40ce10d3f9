// SPDX-License-Identifier: GPL-3.0-or-later
#include "shortcutkeys.h"
#include "x11globalshortcuts.h"
#include "xvfbserver.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

using namespace announcer;

namespace {

bool g_haveDisplay = false;
using Grab = IGlobalShortcuts::Grab;

//! Presses keys as a user would, through the XTEST extension.
void Press(const QString& keys) {
    QProcess::execute(u"xdotool"_qs, {u"key"_qs, keys});
}

} // namespace

class TestHotkeysX11 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        if (!g_haveDisplay)
            QSKIP("no Xvfb");
    }

    //! A grabbed key comes whichever client has the focus, with the lock
    //! keys on or off; other modifiers do not set it off, nor a key given up.
    void grabbedKeysCome() {
        X11GlobalShortcuts shortcuts;
        QVERIFY(shortcuts.isAvailable());
        QSignalSpy activated(&shortcuts, &IGlobalShortcuts::activated);
        QCOMPARE(
            shortcuts.setKeys(ShortcutKeys({u"Ctrl+Alt+S"_qs, u"Shift+F9"_qs, u"Ctrl+A, B"_qs})),
            (QList<Grab>{Grab::Taken, Grab::Taken, Grab::NotAKey}));
        Press(u"ctrl+alt+s"_qs);
        QTRY_COMPARE(activated.size(), 1);
        QCOMPARE(activated[0][0].toInt(), 0);
        Press(u"Num_Lock"_qs);
        Press(u"shift+F9"_qs);
        QTRY_COMPARE(activated.size(), 2);
        QCOMPARE(activated[1][0].toInt(), 1);
        Press(u"Num_Lock"_qs);
        Press(u"Caps_Lock"_qs);
        Press(u"ctrl+alt+s"_qs);
        QTRY_COMPARE(activated.size(), 3);
        Press(u"Caps_Lock"_qs);
        Press(u"ctrl+shift+alt+s"_qs);
        Press(u"F9"_qs);
        shortcuts.setKeys(ShortcutKeys({u"Shift+F9"_qs}));
        Press(u"ctrl+alt+s"_qs);
        QTest::qWait(300);
        QCOMPARE(activated.size(), 3);
    }

    //! A key that another client has grabbed is reported, and the other
    //! keys are the program's all the same; once the other lets go, it is
    //! to be had.
    void keyHeldByAnotherClient() {
        xcb_connection_t* other = xcb_connect(nullptr, nullptr);
        QVERIFY(!xcb_connection_has_error(other));
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(other);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, 'h');
        QVERIFY(codes);
        const xcb_keycode_t code = codes[0];
        std::free(codes);
        xcb_key_symbols_free(symbols);
        QVERIFY(!xcb_request_check(
            other, xcb_grab_key_checked(other, 1, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1, code,
                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));

        X11GlobalShortcuts shortcuts;
        QSignalSpy activated(&shortcuts, &IGlobalShortcuts::activated);
        QCOMPARE(shortcuts.setKeys(ShortcutKeys({u"Ctrl+Alt+H"_qs, u"Ctrl+Alt+J"_qs})),
                 (QList<Grab>{Grab::HeldElsewhere, Grab::Taken}));
        Press(u"ctrl+alt+j"_qs);
        QTRY_COMPARE(activated.size(), 1);
        QCOMPARE(activated[0][0].toInt(), 1);

        xcb_disconnect(other);
        QCOMPARE(shortcuts.setKeys(ShortcutKeys({u"Ctrl+Alt+H"_qs})), QList<Grab>{Grab::Taken});
    }
};

int main(int argc, char** argv) {
    return RunOnXvfb<TestHotkeysX11>(argc, argv, g_haveDisplay);
}

#include "test_hotkeys_x11.moc"
