// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11globalshortcuts.h"

#include "commandslog.h"
#include "sharedlibrary.h"

#include <QSocketNotifier>
#include <QVariant>

#include <algorithm>

#include <cstdlib>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace announcer {

namespace {

// Grabs global keys on the X root window and turns their presses into activated() with the
// shortcut's index. setKeys() drops the old grabs, translates each shortcut into a chord and its
// keycodes, and has grabAll() take them. m_keys keeps the order of the list it was given, so one
// index serves for the keys, the returned grabs and activated(). A socket notifier wakes
// readEvents(), which also runs setKeys() again on m_shortcuts when the keyboard mapping changes.
// Connection::ok() has to hold before anything is grabbed.
constexpr std::uint32_t NumLockKeysym = 0xff7f;
// The X protocol's error code for a key combination another client has grabbed; grab() uses it to
// tell HeldElsewhere from Refused.
constexpr std::uint8_t BadAccess = 10;

//! xcb-keysyms, opened when the X11 hotkeys are first made: the keys are off
//! until the user turns them on, and xcb itself is Qt's already.
struct KeySymbols {
    // decltype takes the types from the header without referring to the symbols, so calls are
    // type-checked while the library need not be linked.
    decltype(&::xcb_key_symbols_alloc) alloc{};
    decltype(&::xcb_key_symbols_free) free{};
    decltype(&::xcb_key_symbols_get_keycode) getKeycode{};
    decltype(&::xcb_refresh_keyboard_mapping) refreshKeyboardMapping{};
    QString error; //!< naming the library when it or a function is missing

    static constexpr char Library[] = "libxcb-keysyms.so.1";

    void resolve(SharedLibrary& library) {
        library.resolve(alloc, "xcb_key_symbols_alloc");
        library.resolve(free, "xcb_key_symbols_free");
        library.resolve(getKeycode, "xcb_key_symbols_get_keycode");
        library.resolve(refreshKeyboardMapping, "xcb_refresh_keyboard_mapping");
    }

    static const KeySymbols& get() { return SharedLibrary::functions<KeySymbols>(); }
};

} // namespace

//! The connection and what it needs freed.
struct X11GlobalShortcuts::Connection {
    explicit Connection(const QByteArray& display)
        : connection{
              xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber)} {
        // xcb_connect() does not return null on failure but a connection in an error state, which
        // the destructor still has to disconnect.
        if (xcb_connection_has_error(connection))
            return;
        const xcb_setup_t* setup = xcb_get_setup(connection);
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
        // Steps to the screen the display name asks for: ":0.1" gives screen 1, so one step. If
        // there is no such screen, root stays XCB_NONE and ok() is false.
        for (int i = 0; i < screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        if (screens.rem)
            root = screens.data->root;
        // With the library missing the function pointers cannot be called; symbols stays null, and
        // that alone makes ok() false.
        if (KeySymbols::get().error.isEmpty())
            symbols = KeySymbols::get().alloc(connection);
    }
    ~Connection() {
        // The symbols belong to the connection, so they go first.
        if (symbols)
            KeySymbols::get().free(symbols);
        xcb_disconnect(connection);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    [[nodiscard]] bool ok() const {
        // The connection's error state is asked for at each call, so this turns false when the
        // server goes away later.
        return !xcb_connection_has_error(connection) && root != XCB_NONE && symbols;
    }

    // Must stay declared before connection: members are initialised in this order, and the 0 would
    // otherwise overwrite the number xcb_connect() stored.
    int screenNumber{0};
    xcb_connection_t* connection;
    xcb_window_t root{XCB_NONE};
    xcb_key_symbols_t* symbols{nullptr};
};

X11GlobalShortcuts::X11GlobalShortcuts(const QByteArray& display, QObject* parent)
    : IGlobalShortcuts(parent)
    , m_connection{std::make_unique<Connection>(display)} {
    // Tested before ok(), which is false in this case too, so that the log names the library and
    // not the X server.
    if (!KeySymbols::get().error.isEmpty()) {
        qCWarning(lcCommands).noquote() << "no global hotkeys:" << KeySymbols::get().error;
        return;
    }
    if (!m_connection->ok()) {
        qCInfo(lcCommands) << "no X server for global hotkeys";
        return;
    }
    // Declared after m_connection in the class, the notifier is destroyed before it, while the
    // descriptor is still open.
    m_notifier = std::make_unique<QSocketNotifier>(
        xcb_get_file_descriptor(m_connection->connection), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &X11GlobalShortcuts::readEvents);
}

X11GlobalShortcuts::~X11GlobalShortcuts() {
    if (m_connection->ok()) {
        ungrabAll();
        // xcb buffers requests; the ungrabs are sent only by this flush.
        xcb_flush(m_connection->connection);
    }
}

bool X11GlobalShortcuts::isAvailable() const {
    return m_connection->ok();
}

QString X11GlobalShortcuts::description() const {
    return u"X11"_qs;
}

// Finds which modifier row holds a Num Lock keycode. The map has eight rows of
// keycodes_per_modifier each: with four per row, a match at index 17 is row 4, so the mask is 1 <<
// 4 = 16. Returns 0 when the reply fails or no row has the key.
std::uint16_t X11GlobalShortcuts::numLockMask() const {
    xcb_connection_t* c = m_connection->connection;
    xcb_keycode_t* numLock = KeySymbols::get().getKeycode(m_connection->symbols, NumLockKeysym);
    std::uint16_t mask = 0;
    xcb_get_modifier_mapping_reply_t* reply =
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr);
    if (reply && numLock) {
        const xcb_keycode_t* map = xcb_get_modifier_mapping_keycodes(reply);
        const int perModifier = reply->keycodes_per_modifier;
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int i = 0; i < perModifier; ++i) {
                // The list ends with XCB_NO_SYMBOL. Unused places in the map hold 0 too, but the
                // loop stops before comparing that value.
                for (const xcb_keycode_t* k = numLock; *k != XCB_NO_SYMBOL; ++k) {
                    if (map[modifier * perModifier + i] == *k)
                        mask |= std::uint16_t(1 << modifier);
                }
            }
        }
    }
    std::free(reply);
    std::free(numLock);
    return mask;
}

void X11GlobalShortcuts::ungrabAll() {
    for (const Key& key : m_keys) {
        // Keys that were not taken hold nothing, as grab() gives back a partial success itself.
        // The any-modifier mask releases all lock variants of a keycode in one request.
        if (key.grab != Grab::Taken)
            continue;
        for (const std::uint8_t keycode : key.keycodes)
            xcb_ungrab_key(m_connection->connection, keycode, m_connection->root, XCB_MOD_MASK_ANY);
    }
}

IGlobalShortcuts::Grab X11GlobalShortcuts::grab(Key& key) {
    xcb_connection_t* c = m_connection->connection;
    // The lock keys add their bits to what the server compares.
    std::vector<std::uint16_t> locks{0, KeyChord::LockMask};
    // With Num Lock on bit 16 there are four masks: none, Lock, 16 and both, so a key with two
    // keycodes makes eight requests. Without a Num Lock bit the extra two would repeat the first.
    if (m_numLock != 0)
        locks.insert(locks.end(), {m_numLock, std::uint16_t(KeyChord::LockMask | m_numLock)});
    std::vector<xcb_void_cookie_t> cookies;
    for (const std::uint8_t keycode : key.keycodes) {
        for (const std::uint16_t lock : locks) {
            // All requests are queued before the first is checked, which saves a round trip for
            // each. The async modes keep keyboard and pointer events flowing while the grabbed key
            // is down.
            cookies.push_back(xcb_grab_key_checked(
                c, 1, m_connection->root, std::uint16_t(key.chord.modifiers | lock), keycode,
                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
    }
    bool held = false;
    bool refused = false;
    for (const xcb_void_cookie_t cookie : cookies) {
        // Goes on after a failure, because each error has to be collected and freed; a mix of both
        // kinds is reported as held elsewhere.
        if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
            (error->error_code == BadAccess ? held : refused) = true;
            std::free(error);
        }
    }
    if (held || refused) {
        // All or nothing: a key taken only with Num Lock on would puzzle.
        for (const std::uint8_t keycode : key.keycodes) {
            for (const std::uint16_t lock : locks)
                xcb_ungrab_key(c, keycode, m_connection->root,
                               std::uint16_t(key.chord.modifiers | lock));
        }
        return held ? Grab::HeldElsewhere : Grab::Refused;
    }
    return Grab::Taken;
}

QList<IGlobalShortcuts::Grab> X11GlobalShortcuts::grabAll() {
    // Read anew each time, since a changed mapping may have moved Num Lock, and grab() and
    // readEvents() both use it.
    m_numLock = numLockMask();
    QList<Grab> grabs;
    for (Key& key : m_keys) {
        // A key without keycodes is not tried and keeps its initial NotAKey.
        if (!key.keycodes.empty())
            key.grab = grab(key);
        grabs.append(key.grab);
    }
    xcb_flush(m_connection->connection);
    return grabs;
}

QList<IGlobalShortcuts::Grab> X11GlobalShortcuts::setKeys(const QList<Shortcut>& keys) {
    if (!m_connection->ok())
        return QList<Grab>(keys.size(), Grab::Refused);
    // Has to run while m_keys still holds the old keycodes.
    ungrabAll();
    m_shortcuts = keys;
    m_keys.clear();
    for (const Shortcut& shortcut : keys) {
        Key key;
        // A shortcut with no chord, or whose symbol is on no key of this keyboard, still gets its
        // place in m_keys so that the indexes stay in step.
        if (const std::optional<KeyChord> chord = KeyChord::fromSequence(shortcut.key)) {
            key.chord = *chord;
            if (xcb_keycode_t* codes =
                    KeySymbols::get().getKeycode(m_connection->symbols, chord->keysym)) {
                for (const xcb_keycode_t* k = codes; *k != XCB_NO_SYMBOL; ++k)
                    key.keycodes.push_back(*k);
                std::free(codes);
            }
        }
        m_keys.push_back(std::move(key));
    }
    const QList<Grab> grabs = grabAll();
    for (qsizetype i = 0; i < grabs.size(); ++i) {
        if (grabs[i] != Grab::Taken)
            qCInfo(lcCommands).noquote()
                << "the global key" << keys[i].key.toString()
                << "is not the program's:" << QVariant::fromValue(grabs[i]).toString();
    }
    return grabs;
}

void X11GlobalShortcuts::readEvents() {
    xcb_connection_t* c = m_connection->connection;
    // Reads until the queue is empty: the notifier watches the socket, not events xcb has already
    // read into memory.
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
        // The top bit only marks events sent by another client.
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_KEY_RELEASE) {
            const auto* release = reinterpret_cast<xcb_key_release_event_t*>(event);
            m_releasedKey = release->detail;
            m_releasedAt = release->time;
        } else if (type == XCB_KEY_PRESS) {
            const auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
            // A key released and pressed at time 5000 is a repeat; pressed again at 5080 it is a
            // new press.
            const bool repeat = press->detail == m_releasedKey && press->time == m_releasedAt;
            // Removes the lock bits, and the mouse button bits above 0xff. Ctrl+Alt with Num Lock
            // on bit 16 arrives as 4 + 8 + 16 = 28 and is compared as 12.
            const std::uint16_t state =
                press->state & ~std::uint16_t(KeyChord::LockMask | m_numLock) & 0xff;
            for (std::size_t i = 0; i < m_keys.size() && !repeat; ++i) {
                const Key& key = m_keys[i];
                if (key.grab == Grab::Taken && state == key.chord.modifiers &&
                    std::find(key.keycodes.begin(), key.keycodes.end(), press->detail) !=
                        key.keycodes.end()) {
                    Q_EMIT activated(int(i));
                    // Leaves the loop at once, as a slot that calls setKeys() replaces m_keys.
                    break;
                }
            }
        } else if (type == XCB_MAPPING_NOTIFY) {
            // Another layout: the keys are other keycodes now.
            KeySymbols::get().refreshKeyboardMapping(
                m_connection->symbols, reinterpret_cast<xcb_mapping_notify_event_t*>(event));
            // Freed here because the continue skips the common free below.
            std::free(event);
            Q_EMIT grabsChanged(setKeys(m_shortcuts));
            continue;
        }
        std::free(event);
    }
    if (xcb_connection_has_error(c)) {
        qCInfo(lcCommands) << "the X server's connection for global hotkeys was lost";
        // A broken socket stays readable, so the notifier would fire without end.
        m_notifier->setEnabled(false);
    }
}

} // namespace announcer
