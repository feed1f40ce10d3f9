// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "busentry.h"
#include "commandresult.h"

#include <QDBusContext>
#include <QObject>

namespace announcer {

class ICommandTarget;

//! The program's own D-Bus interface, org.announcer.Announcer1 at
//! /org/announcer/Announcer (docs/dbus-api.md): the command line's commands
//! for scripts and other programs, logged with the origin 命令行. A command
//! that cannot be carried out answers with a named error,
//! "org.announcer.Announcer1.Error." and the CommandResult's error name.
class AnnouncerBus : public QObject, protected QDBusContext {
    // The members below are D-Bus names: they keep the interface's spelling.
    // NOLINTBEGIN(readability-identifier-naming)
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.announcer.Announcer1")
public:
    static constexpr char16_t Interface[] = u"org.announcer.Announcer1";
    static constexpr char16_t Path[] = u"/org/announcer/Announcer";

    explicit AnnouncerBus(ICommandTarget& target, QObject* parent = nullptr);

public Q_SLOTS:
    //! Plays the first sound entry with caption, in group when group is not "".
    void PlayEntry(const QString& group, const QString& caption);
    //! Plays the sound file at an absolute path.
    void PlayFile(const QString& path);
    //! Speaks text; language "zh", "en", or "" for Chinese.
    void Say(const QString& text, const QString& language);
    void StopAll();
    void Show();
    //! The catalogue's entries in the list's order.
    QList<announcer::BusEntry> Entries();

    // NOLINTEND(readability-identifier-naming)
private:
    //! Answers the call with result's error, when it is one.
    void reply(const CommandResult& result);

    ICommandTarget& m_target;
};

} // namespace announcer
