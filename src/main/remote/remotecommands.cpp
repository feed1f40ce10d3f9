// SPDX-License-Identifier: GPL-3.0-or-later
#include "remotecommands.h"

#include <utility>

namespace announcer {

RemoteCommands::RemoteCommands(ICommandTarget& target, NextSource next)
    : m_target{target}
    , m_next{std::move(next)} {}

const RemoteCatalogue& RemoteCommands::catalogue() {
    QList<ICommandTarget::Entry> listed = m_target.entries();
    if (m_made && listed == m_listed)
        return m_catalogue;
    m_catalogue = {};
    for (qsizetype i = 0; i < listed.size(); ++i) {
        if (listed[i].isSound)
            m_catalogue.add(listed[i].group, listed[i].caption, i);
    }
    m_listed = std::move(listed);
    m_made = true;
    return m_catalogue;
}

QList<IRemoteBackend::Entry> RemoteCommands::entries() {
    return catalogue().entries();
}

bool RemoteCommands::play(const QString& id, const QString& peer) {
    // The id names the entry's place in the list as it is now: of several
    // entries with one caption, the one the phone was shown.
    const std::optional<qsizetype> index = catalogue().find(id);
    if (!index)
        return false;
    return m_target.playEntryAt(*index, {PlayOrigin::Remote, peer}).ok();
}

std::optional<QString> RemoteCommands::say(const QString& text, Language language,
                                           const QString& peer) {
    // The core puts the language's tag before the text; the text itself is
    // never read as markup.
    const CommandResult result =
        m_target.say(text,
                     language == Language::English ? ICommandTarget::Language::English
                                                   : ICommandTarget::Language::Chinese,
                     {PlayOrigin::Remote, peer});
    if (result.ok())
        return std::nullopt;
    return result.message;
}

void RemoteCommands::stopAll(const QString& peer) {
    m_target.stopAll({PlayOrigin::Remote, peer});
}

IRemoteBackend::Status RemoteCommands::status() {
    Status status;
    const ICommandTarget::NowPlaying now = m_target.nowPlaying();
    if (now.state == ICommandTarget::State::Playing)
        status.playing = now.title;
    else if (now.state == ICommandTarget::State::Paused)
        status.playing = now.title + u"（已暂停）"_qs;
    if (m_next)
        status.next = m_next();
    return status;
}

} // namespace announcer
