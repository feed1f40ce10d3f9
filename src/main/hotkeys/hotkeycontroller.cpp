// SPDX-License-Identifier: GPL-3.0-or-later
#include "hotkeycontroller.h"

#include "commandslog.h"
#include "icommandtarget.h"

#include <QCoreApplication>

namespace announcer {

// Turns the user's hotkey settings into desktop grabs, and key presses into commands. apply()
// stores the settings and hands the keys to the shortcuts object; presses come back to pressed()
// as an index into that same list. So the order in which apply() builds the list and the
// arithmetic in pressed() must agree.
HotkeyController::HotkeyController(ICommandTarget& target, ShortcutsFactory shortcuts,
                                   QObject* parent)
    : QObject(parent)
    , m_target{target}
    , m_factory{std::move(shortcuts)} {}

HotkeyController::~HotkeyController() = default;

IGlobalShortcuts& HotkeyController::ensureShortcuts() {
    if (!m_shortcuts) {
        m_shortcuts = m_factory();
        connect(m_shortcuts.get(), &IGlobalShortcuts::activated, this, &HotkeyController::pressed);
        connect(m_shortcuts.get(), &IGlobalShortcuts::grabsChanged, this,
                [this](const QList<IGlobalShortcuts::Grab>& grabs) {
                    // An answer may arrive after the hotkeys were turned off; dropping it keeps
                    // m_grabs empty while they are off.
                    if (m_settings.enabled) {
                        m_grabs = grabs;
                        Q_EMIT grabsChanged();
                    }
                });
    }
    return *m_shortcuts;
}

void HotkeyController::apply(const HotkeySettings& settings) {
    m_settings = settings;
    if (!settings.enabled) {
        // Turning off must not create the shortcuts object just to release nothing.
        if (m_shortcuts)
            m_shortcuts->setKeys({});
        m_grabs.clear();
        Q_EMIT grabsChanged();
        return;
    }
    // The stop key takes index 0, even when its sequence is empty, so entries start at 1.
    QList<IGlobalShortcuts::Shortcut> keys{{settings.stopAll, tr("全部停止")}};
    for (const HotkeySettings::EntryKey& entry : settings.entries)
        keys.append({entry.key, tr("播放“%1”").arg(entry.caption)});
    m_grabs = ensureShortcuts().setKeys(keys);
    Q_EMIT grabsChanged();
}

void HotkeyController::pressed(int index) {
    if (!m_settings.enabled)
        return;
    if (index == 0) {
        m_target.stopAll(PlayOrigin::Hotkey);
        return;
    }
    if (index < 1 || index > m_settings.entries.size())
        return;
    // Index 3, for example, is entries[2], as the stop key comes first.
    const HotkeySettings::EntryKey& entry = m_settings.entries[index - 1];
    const CommandResult result = m_target.playEntry(entry.group, entry.caption, PlayOrigin::Hotkey);
    if (!result.ok())
        qCInfo(lcCommands).noquote() << "a hotkey's entry was not played:" << result.message;
}

} // namespace announcer
