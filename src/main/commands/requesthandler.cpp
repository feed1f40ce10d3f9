// SPDX-License-Identifier: GPL-3.0-or-later
#include "requesthandler.h"

#include "commandreply.h"
#include "commandslog.h"
#include "entrylookup.h"
#include "exception.h"
#include "icommandtarget.h"

namespace announcer {

// Turns one request line into one reply line. The parsed request goes through run, which calls the
// command target, and a Play goes on to playNamed, which tries the readings of the name. Refusals
// and exceptions thrown while running both end up as a CommandResult, so the sender gets a reply
// for them too.
QByteArray RequestHandler::answer(QByteArrayView line) {
    auto parsed = CommandRequest::fromLine(line);
    CommandResult result;
    try {
        // A line that did not parse already holds its CommandResult, which becomes the answer
        // without run being called.
        result = std::holds_alternative<CommandRequest>(parsed)
                     ? run(std::get<CommandRequest>(parsed))
                     : std::get<CommandResult>(parsed);
    } catch (const Exception& error) {
        result = CommandResult::failed(error.message());
    } catch (const std::exception& error) {
        result = CommandResult::failed(QString::fromLocal8Bit(error.what()));
    }
    if (!result.ok())
        qCInfo(lcCommands).noquote() << "a request over the single-copy socket was refused:"
                                     << CommandResult::errorName(result.error) << result.message;
    return CommandReply::toLine(result);
}

CommandResult RequestHandler::run(const CommandRequest& request) {
    constexpr PlayOrigin origin = PlayOrigin::CommandLine;
    switch (request.command) {
    case CommandRequest::Command::Play: {
        CommandResult result = playNamed(m_target, request.entry, origin);
        // The file is only the second choice, for a name no entry has. With entry "a.wav" and path
        // "/home/u/a.wav", an entry captioned "a.wav" wins, and NotASound is returned without
        // trying the file.
        if (result.error == CommandResult::Error::UnknownEntry && !request.path.isEmpty())
            return m_target.playFile(request.path, origin);
        return result;
    }
    case CommandRequest::Command::PlayFile:
        return m_target.playFile(request.path, origin);
    case CommandRequest::Command::Say:
        return m_target.say(request.text, request.language, origin);
    case CommandRequest::Command::Stop:
        // stopAll reports nothing back, so the request counts as done whether or not something was
        // playing.
        m_target.stopAll(origin);
        return CommandResult::done();
    case CommandRequest::Command::Show:
        m_target.show();
        return CommandResult::done();
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return CommandResult::badRequest(u"未知的命令"_qs);
}

CommandResult RequestHandler::playNamed(ICommandTarget& target, const QString& name,
                                        const PlaySource& source) {
    // A sound entry under any reading wins; a reading that finds only other
    // entries says so when no sound is found.
    CommandResult best = CommandResult::unknownEntry(name);
    for (const auto& [group, caption] : EntryLookup::readings(name)) {
        CommandResult result = target.playEntry(group, caption, source);
        // Any other error means an entry matched but could not be played; going on could hide that
        // error behind a later reading.
        if (result.ok() || (result.error != CommandResult::Error::UnknownEntry &&
                            result.error != CommandResult::Error::NotASound))
            return result;
        // Only the first NotASound is kept. If "A/B" is a document's caption and group "A" has a
        // clip "B", the loop goes on and plays the clip.
        if (result.error == CommandResult::Error::NotASound &&
            best.error == CommandResult::Error::UnknownEntry)
            best = result;
    }
    return best;
}

} // namespace announcer
