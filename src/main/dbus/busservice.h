// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <memory>

namespace announcer {

class AnnouncerBus;
class ICommandTarget;

//! The program on a bus (the session bus): the MPRIS 2 player at
//! /org/mpris/MediaPlayer2 under the name org.mpris.MediaPlayer2.announcer,
//! and the program's own interface at /org/announcer/Announcer under
//! org.announcer.Announcer. A copy for another data folder that finds a name
//! taken adds ".instance" and its process id, as MPRIS has it. A bus that is
//! not there leaves one line in the commands' log, and the program runs on.
class BusService : public QObject {
    Q_OBJECT
public:
    static constexpr char16_t MprisName[] = u"org.mpris.MediaPlayer2.announcer";
    static constexpr char16_t OwnName[] = u"org.announcer.Announcer";

    //! desktopEntry: the program's menu entry, without ".desktop" (MPRIS's DesktopEntry).
    BusService(ICommandTarget& target, QString desktopEntry, QObject* parent = nullptr);
    ~BusService() override;

    //! Puts the objects on bus and asks for the names, without waiting for
    //! the bus's answer. False when bus is not connected.
    bool start(QDBusConnection bus);
    //! Start on the session bus once window has first painted itself: the
    //! connection's set-up stays off the first paint.
    void startAfterFirstPaint(QObject* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    //! The bus has given a name (the one asked for, or the instance's).
    void nameAcquired(const QString& name);

private:
    void requestName(const QString& name, const QString& fallback);

    ICommandTarget& m_target;
    QString m_desktopEntry;
    std::unique_ptr<QObject> m_mpris;
    std::unique_ptr<AnnouncerBus> m_own;
    std::unique_ptr<QDBusConnection> m_bus;
    QObject* m_window{nullptr};
};

} // namespace announcer
