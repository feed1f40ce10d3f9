// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "icommandtarget.h"
#include "iremotebackend.h"
#include "remotecatalogue.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace announcer {

//! The remote page's backend over the commands every way in calls: the
//! catalogue's sound entries under opaque ids, each play and speech with the
//! origin 遥控 and the phone's address, stop all, and what plays and is due
//! next. Programs, documents, folders and web addresses are neither listed
//! nor played; what the phone sends reaches no path, shell or file.
//!
//! Call order: on the GUI thread (the server's bridge calls it there); the
//! target outlives it.
class RemoteCommands final : public IRemoteBackend {
public:
    //! The schedule's next entry as it is now; nothing when none is due.
    using NextSource = std::function<std::optional<NextEntry>()>;

    RemoteCommands(ICommandTarget& target, NextSource next);

    [[nodiscard]] QList<Entry> entries() override;
    bool play(const QString& id, const QString& peer) override;
    std::optional<QString> say(const QString& text, Language language,
                               const QString& peer) override;
    void stopAll(const QString& peer) override;
    [[nodiscard]] Status status() override;

private:
    //! The ids of the target's entries as they are now, made again only when
    //! the entries changed.
    const RemoteCatalogue& catalogue();

    ICommandTarget& m_target;
    NextSource m_next;
    QList<ICommandTarget::Entry> m_listed;
    RemoteCatalogue m_catalogue;
    bool m_made{false};
};

} // namespace announcer
