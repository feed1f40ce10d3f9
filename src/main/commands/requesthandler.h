// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commandrequest.h"
#include "commandresult.h"

#include <QByteArray>
#include <QByteArrayView>

namespace announcer {

class ICommandTarget;

//! Carries out the requests the single-copy socket brings (CommandRequest)
//! on a command target, with the origin 命令行, and answers each with a
//! CommandReply. Refused requests leave a line in the commands' log.
class RequestHandler {
public:
    explicit RequestHandler(ICommandTarget& target)
        : m_target{target} {}

    //! The answer to line (a request without its "\n").
    [[nodiscard]] QByteArray answer(QByteArrayView line);
    [[nodiscard]] CommandResult run(const CommandRequest& request);

    //! Plays the entry name stands for (see EntryLookup::Readings) on target.
    [[nodiscard]] static CommandResult playNamed(ICommandTarget& target, const QString& name,
                                                 const PlaySource& source);

private:
    ICommandTarget& m_target;
};

} // namespace announcer
