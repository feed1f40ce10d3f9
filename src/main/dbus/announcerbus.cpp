// SPDX-License-Identifier: GPL-3.0-or-later
#include "announcerbus.h"

#include "commandlimits.h"
#include "commandresult.h"
#include "commandslog.h"
#include "icommandtarget.h"

namespace announcer {

// Offers the command target's commands as D-Bus slots. Slots that take arguments check them first,
// then call the target and hand its result to reply, which turns a failure into a D-Bus error. The
// constructor registers BusEntry before the object can be exported, because Qt must know the type
// to send what Entries returns.
AnnouncerBus::AnnouncerBus(ICommandTarget& target, QObject* parent)
    : QObject(parent)
    , m_target{target} {
    BusEntry::Register();
}

// On success nothing is sent here, as Qt answers the call itself when the slot returns. A direct
// call from within the program has no D-Bus message to answer, so its result is dropped.
void AnnouncerBus::reply(const CommandResult& result) {
    if (result.ok() || !calledFromDBus())
        return;
    qCInfo(lcCommands).noquote() << "a D-Bus call was refused:"
                                 << CommandResult::errorName(result.error) << result.message;
    // sendErrorReply also keeps Qt from sending the normal reply. An unknown caption gives
    // "org.announcer.Announcer1.Error.UnknownEntry".
    sendErrorReply(QString::fromUtf16(Interface) + u".Error."_qs +
                       CommandResult::errorName(result.error),
                   result.message);
}

void AnnouncerBus::PlayEntry(const QString& group, const QString& caption) {
    // The group is checked before the caption, and the first refusal ends the call before the
    // target is reached.
    for (const auto& [name, what] : {std::pair{&group, u"分组名"_qs}, {&caption, u"名称"_qs}}) {
        if (const CommandResult checked = CommandLimits::checkName(*name, what); !checked.ok())
            return reply(checked);
    }
    reply(m_target.playEntry(group, caption, PlayOrigin::CommandLine));
}

void AnnouncerBus::PlayFile(const QString& path) {
    if (const CommandResult checked = CommandLimits::checkPath(path); !checked.ok())
        return reply(checked);
    reply(m_target.playFile(path, PlayOrigin::CommandLine));
}

void AnnouncerBus::Say(const QString& text, const QString& language) {
    // The comparison is case-sensitive, so "ZH" is refused. An empty language passes here and
    // falls to Chinese in the call below.
    if (!language.isEmpty() && language != u"zh" && language != u"en")
        return reply(CommandResult::badRequest(u"语言只能是 zh 或 en"_qs));
    if (const CommandResult checked = CommandLimits::checkText(text); !checked.ok())
        return reply(checked);
    reply(m_target.say(text,
                       language == u"en" ? ICommandTarget::Language::English
                                         : ICommandTarget::Language::Chinese,
                       PlayOrigin::CommandLine));
}

void AnnouncerBus::StopAll() {
    m_target.stopAll(PlayOrigin::CommandLine);
}

void AnnouncerBus::Show() {
    m_target.show();
}

QList<BusEntry> AnnouncerBus::Entries() {
    QList<BusEntry> entries;
    for (const ICommandTarget::Entry& entry : m_target.entries())
        entries.append({entry.group, entry.caption, entry.isSound});
    return entries;
}

} // namespace announcer
