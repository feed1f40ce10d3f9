// SPDX-License-Identifier: GPL-3.0-or-later
#include "iglobalshortcuts.h"

#include "portalglobalshortcuts.h"
#include "x11globalshortcuts.h"

#include <QGuiApplication>

namespace announcer {

namespace {

//! Where the desktop gives no global keys.
class NoGlobalShortcuts final : public IGlobalShortcuts {
public:
    [[nodiscard]] bool isAvailable() const override { return false; }
    [[nodiscard]] QString description() const override { return {}; }
    // Gives one Refused for each key, so the result still lines up with the list asked for; three
    // keys give three.
    QList<Grab> setKeys(const QList<Shortcut>& keys) override {
        return QList<Grab>(keys.size(), Grab::Refused);
    }
};

} // namespace

// The choice follows Qt's platform plugin, not the session type, so the application object must
// exist first. A program running on xcb inside a Wayland session gets the X11 grabs.
std::unique_ptr<IGlobalShortcuts> IGlobalShortcuts::forThisDesktop() {
    const QString platform = QGuiApplication::platformName();
    if (platform == u"xcb")
        return std::make_unique<X11GlobalShortcuts>();
    // The prefix also takes in variants such as "wayland-egl".
    if (platform.startsWith(u"wayland"))
        return std::make_unique<PortalGlobalShortcuts>(QDBusConnection::sessionBus());
    return std::make_unique<NoGlobalShortcuts>();
}

} // namespace announcer
