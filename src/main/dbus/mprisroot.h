// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>

namespace announcer {

class ICommandTarget;

//! MPRIS 2's org.mpris.MediaPlayer2 on the program's media player object:
//! its name and menu entry for media widgets, and Raise, which brings the
//! window forward. The program does not quit over the bus (CanQuit false):
//! the schedule goes on until the window is closed.
class MprisRoot : public QDBusAbstractAdaptor {
    // The members below are D-Bus names: they keep the interface's spelling.
    // NOLINTBEGIN(readability-identifier-naming)
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)
public:
    //! desktopEntry: the menu entry's name without ".desktop".
    MprisRoot(QObject* object, ICommandTarget& target, QString desktopEntry);

    [[nodiscard]] bool CanQuit() const { return false; }
    [[nodiscard]] bool CanRaise() const { return true; }
    [[nodiscard]] bool HasTrackList() const { return false; }
    [[nodiscard]] QString Identity() const;
    [[nodiscard]] QString DesktopEntry() const;
    [[nodiscard]] QStringList SupportedUriSchemes() const { return {}; }
    [[nodiscard]] QStringList SupportedMimeTypes() const { return {}; }

public Q_SLOTS:
    void Raise();
    void Quit() {}

    // NOLINTEND(readability-identifier-naming)
private:
    ICommandTarget& m_target;
    QString m_desktopEntry;
};

} // namespace announcer
