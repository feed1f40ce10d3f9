// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace announcer {

//! Keys the desktop hands to the program whichever window has the focus.
class IGlobalShortcuts : public QObject {
    Q_OBJECT
public:
    //! What became of one key.
    enum class Grab {
        //! The key is the program's.
        Taken,
        //! Another program holds it.
        HeldElsewhere,
        //! No key of this keyboard gives it, or a sequence of several keys.
        NotAKey,
        //! Asked for; the desktop has not answered yet (grabsChanged tells).
        Pending,
        //! The desktop refused it, or gives no global keys at all.
        Refused,
    };
    Q_ENUM(Grab)

    //! A key, and what it does in words (the desktop may show them).
    struct Shortcut {
        QKeySequence key;
        QString description;
    };

    using QObject::QObject;
    ~IGlobalShortcuts() override = default;

    //! Whether the desktop gives global keys at all.
    [[nodiscard]] virtual bool isAvailable() const = 0;
    //! What gives them, for the settings dialog ("X11", "XDG 桌面门户 GlobalShortcuts 1").
    [[nodiscard]] virtual QString description() const = 0;
    //! Gives up the keys held and asks for keys instead; the outcome of each,
    //! in order.
    virtual QList<Grab> setKeys(const QList<Shortcut>& keys) = 0;

    //! The shortcuts of the desktop this program runs on: X11's grabs, the
    //! XDG desktop portal on Wayland, else none available.
    [[nodiscard]] static std::unique_ptr<IGlobalShortcuts> forThisDesktop();

Q_SIGNALS:
    //! The key at index of the last SetKeys was pressed.
    void activated(int index);
    //! The keys' outcomes changed after SetKeys returned (an answer came,
    //! the keyboard's layout changed).
    void grabsChanged(const QList<announcer::IGlobalShortcuts::Grab>& grabs);
};

} // namespace announcer
