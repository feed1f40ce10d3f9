// SPDX-License-Identifier: GPL-3.0-or-later
#include "keychord.h"

#include <QStringList>

#include <array>
#include <utility>

namespace announcer {

namespace {

//! Keys whose keysym is not their character.
constexpr std::array<std::pair<int, std::uint32_t>, 32> Special{{
    {Qt::Key_Escape, 0xff1b},
    {Qt::Key_Tab, 0xff09},
    {Qt::Key_Backspace, 0xff08},
    {Qt::Key_Return, 0xff0d},
    {Qt::Key_Enter, 0xff8d},
    {Qt::Key_Insert, 0xff63},
    {Qt::Key_Delete, 0xffff},
    {Qt::Key_Pause, 0xff13},
    {Qt::Key_Print, 0xff61},
    {Qt::Key_Home, 0xff50},
    {Qt::Key_End, 0xff57},
    {Qt::Key_Left, 0xff51},
    {Qt::Key_Up, 0xff52},
    {Qt::Key_Right, 0xff53},
    {Qt::Key_Down, 0xff54},
    {Qt::Key_PageUp, 0xff55},
    {Qt::Key_PageDown, 0xff56},
    {Qt::Key_Menu, 0xff67},
    {Qt::Key_ScrollLock, 0xff14},
    {Qt::Key_Space, 0x20},
    {Qt::Key_MediaPlay, 0x1008ff14},
    {Qt::Key_MediaStop, 0x1008ff15},
    {Qt::Key_MediaPrevious, 0x1008ff16},
    {Qt::Key_MediaNext, 0x1008ff17},
    {Qt::Key_MediaPause, 0x1008ff31},
    {Qt::Key_MediaTogglePlayPause, 0x1008ff14},
    {Qt::Key_VolumeDown, 0x1008ff11},
    {Qt::Key_VolumeMute, 0x1008ff12},
    {Qt::Key_VolumeUp, 0x1008ff13},
    {Qt::Key_Launch0, 0x1008ff2d},
    {Qt::Key_Calculator, 0x1008ff1d},
    {Qt::Key_HomePage, 0x1008ff18},
}};

// Tries letters, function keys, the table and then plain characters; the first match wins.
std::optional<std::uint32_t> keysymOf(int key) {
    // Qt's letter codes are the capitals, but the keysym wanted is the small letter: Key_S (0x53)
    // gives 0x73. Shift travels in the modifier mask instead.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return std::uint32_t(key - Qt::Key_A + 'a');
    // Function keysyms run on without gaps from F1, so F5 gives 0xffbe + 4 = 0xffc2.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return std::uint32_t(0xffbe + (key - Qt::Key_F1));
    // Space has to be found here, since the character range below starts after 0x20.
    for (const auto& [qt, keysym] : Special) {
        if (qt == key)
            return keysym;
    }
    // The printable Latin-1 keys: their keysym is their character.
    if ((key > 0x20 && key < 0x7f) || (key >= 0xa0 && key <= 0xff))
        return std::uint32_t(key);
    return std::nullopt;
}

} // namespace

std::optional<KeyChord> KeyChord::fromSequence(const QKeySequence& sequence) {
    // A grab takes one key press, so "Ctrl+K, Ctrl+S" is turned down, and so is an empty sequence.
    if (sequence.count() != 1)
        return std::nullopt;
    const QKeyCombination combination = sequence[0];
    const std::optional<std::uint32_t> keysym = keysymOf(combination.key());
    if (!keysym)
        return std::nullopt;
    // Ctrl+Alt+S ends as keysym 0x73 with modifiers 0x04 | 0x08 = 0x0c. Other Qt modifiers, such
    // as the keypad's, are left out of the mask.
    KeyChord chord{*keysym, 0};
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    if (modifiers & Qt::ShiftModifier)
        chord.modifiers |= ShiftMask;
    if (modifiers & Qt::ControlModifier)
        chord.modifiers |= ControlMask;
    if (modifiers & Qt::AltModifier)
        chord.modifiers |= Mod1Mask;
    if (modifiers & Qt::MetaModifier)
        chord.modifiers |= Mod4Mask;
    return chord;
}

// Builds the text from the modifiers in a fixed order and then the key name: Ctrl+Shift+F5 gives
// "CTRL+SHIFT+F5". Callers take an empty result to mean that the key cannot be asked for.
QString KeyChord::portalTrigger(const QKeySequence& sequence) {
    if (sequence.count() != 1)
        return {};
    const QKeyCombination combination = sequence[0];
    QStringList parts;
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    if (modifiers & Qt::ControlModifier)
        parts << u"CTRL"_qs;
    if (modifiers & Qt::AltModifier)
        parts << u"ALT"_qs;
    if (modifiers & Qt::ShiftModifier)
        parts << u"SHIFT"_qs;
    if (modifiers & Qt::MetaModifier)
        parts << u"LOGO"_qs;
    const int key = combination.key();
    QString name;
    // Letters are written small, as in "CTRL+ALT+s"; Qt's own text would give the capital. Other
    // keys use Qt's portable name, which does not change with the language.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        name = QChar(u'a' + (key - Qt::Key_A));
    else
        name = QKeySequence(key).toString(QKeySequence::PortableText);
    if (name.isEmpty())
        return {};
    parts << name;
    return parts.join(u'+');
}

} // namespace announcer
