// SPDX-License-Identifier: GPL-3.0-or-later
#include "requesthandler.h"

#include "commandreply.h"
#include "commandslog.h"
#include "entrylookup.h"
#include "exception.h"
#include "icommandtarget.h"

namespace announcer {

QByteArray RequestHandler::Answer(QByteArrayView line) {
    auto parsed = CommandRequest::FromLine(line);
    CommandResult result;
    try {
        result = std::holds_alternative<CommandRequest>(parsed)
                     ? Run(std::get<CommandRequest>(parsed))
                     : std::get<CommandResult>(parsed);
    } catch (const Exception& error) {
        result = CommandResult::Failed(error.message());
    } catch (const std::exception& error) {
        result = CommandResult::Failed(QString::fromLocal8Bit(error.what()));
    }
    if (!result.Ok())
        qCInfo(lcCommands).noquote() << "a request over the single-copy socket was refused:"
                                     << CommandResult::ErrorName(result.error) << result.message;
    return CommandReply::ToLine(result);
}

CommandResult RequestHandler::Run(const CommandRequest& request) {
    constexpr PlayOrigin origin = PlayOrigin::CommandLine;
    switch (request.command) {
    case CommandRequest::Command::Play: {
        CommandResult result = PlayNamed(m_target, request.entry, origin);
        if (result.error == CommandResult::Error::UnknownEntry && !request.path.isEmpty())
            return m_target.playFile(request.path, origin);
        return result;
    }
    case CommandRequest::Command::PlayFile:
        return m_target.playFile(request.path, origin);
    case CommandRequest::Command::Say:
        return m_target.say(request.text, request.language, origin);
    case CommandRequest::Command::Stop:
        m_target.stopAll(origin);
        return CommandResult::Done();
    case CommandRequest::Command::Show:
        m_target.show();
        return CommandResult::Done();
    }
    return CommandResult::BadRequest(u"未知的命令"_qs);
}

CommandResult RequestHandler::PlayNamed(ICommandTarget& target, const QString& name,
                                        const PlaySource& source) {
    // A sound entry under any reading wins; a reading that finds only other
    // entries says so when no sound is found.
    CommandResult best = CommandResult::UnknownEntry(name);
    for (const auto& [group, caption] : EntryLookup::Readings(name)) {
        CommandResult result = target.playEntry(group, caption, source);
        if (result.Ok() || (result.error != CommandResult::Error::UnknownEntry &&
                            result.error != CommandResult::Error::NotASound))
            return result;
        if (result.error == CommandResult::Error::NotASound &&
            best.error == CommandResult::Error::UnknownEntry)
            best = result;
    }
    return best;
}

} // namespace announcer
