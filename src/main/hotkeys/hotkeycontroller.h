// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "hotkeysettings.h"
#include "iglobalshortcuts.h"

#include <QObject>

#include <memory>

namespace announcer {

class ICommandTarget;

//! The user's hotkeys at work: the keys of the settings asked for from the
//! desktop's global shortcuts while they are on, and each key pressed
//! carried out on the command target with the origin 快捷键: the stop key
//! stops all sound, an entry's key plays it.
class HotkeyController : public QObject {
    Q_OBJECT
public:
    //! shortcuts: made when first needed (hotkeys that stay off never
    //! touch the desktop).
    using ShortcutsFactory = std::function<std::unique_ptr<IGlobalShortcuts>()>;

    HotkeyController(ICommandTarget& target, ShortcutsFactory shortcuts, QObject* parent = nullptr);
    ~HotkeyController() override;

    //! Takes settings: grabs their keys when they are on, else lets all go.
    void apply(const HotkeySettings& settings);
    [[nodiscard]] const HotkeySettings& Settings() const { return m_settings; }

    //! What became of each key: the stop key first, then the entries' keys,
    //! as in Settings(); empty while hotkeys are off.
    [[nodiscard]] const QList<IGlobalShortcuts::Grab>& grabs() const { return m_grabs; }
    //! The desktop's global shortcuts, once made; nullptr before.
    [[nodiscard]] IGlobalShortcuts* shortcuts() const { return m_shortcuts.get(); }
    //! The desktop's global shortcuts, made now if they were not.
    IGlobalShortcuts& ensureShortcuts();

Q_SIGNALS:
    void grabsChanged();

private:
    void pressed(int index);

    ICommandTarget& m_target;
    ShortcutsFactory m_factory;
    std::unique_ptr<IGlobalShortcuts> m_shortcuts;
    HotkeySettings m_settings;
    QList<IGlobalShortcuts::Grab> m_grabs;
};

} // namespace announcer
