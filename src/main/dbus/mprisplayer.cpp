// SPDX-License-Identifier: GPL-3.0-or-later
#include "mprisplayer.h"

#include <QDBusMessage>
#include <QUrl>

namespace announcer {

// Answers MPRIS player calls from the command target's nowPlaying() and tells the bus when the
// answers change. The constructor takes a first snapshot into m_told; each nowPlayingChanged then
// makes changed() take a new one, compare the two and send only what differs. Metadata() also
// keeps the current track's number, so reading it can move that number on.
MprisPlayer::MprisPlayer(QObject* object, ICommandTarget& target, QDBusConnection bus)
    : QDBusAbstractAdaptor(object)
    , m_target{target}
    , m_bus{std::move(bus)} {
    m_told = told();
    connect(&m_target, &ICommandTarget::nowPlayingChanged, this, &MprisPlayer::changed);
}

QString MprisPlayer::PlaybackStatus() const {
    switch (m_target.nowPlaying().state) {
    case ICommandTarget::State::Playing:
        return u"Playing"_qs;
    case ICommandTarget::State::Paused:
        return u"Paused"_qs;
    case ICommandTarget::State::Stopped:
        break;
    }
    return u"Stopped"_qs;
}

QVariantMap MprisPlayer::Metadata() const {
    const ICommandTarget::NowPlaying now = m_target.nowPlaying();
    // An empty title means nothing is open, which MPRIS expresses with its NoTrack path.
    if (now.title.isEmpty())
        return {{u"mpris:trackid"_qs, QVariant::fromValue(QDBusObjectPath(
                                          u"/org/mpris/MediaPlayer2/TrackList/NoTrack"_qs))}};
    // The same clip keeps its id; each other clip (or speech) gets a new one.
    const QString track = now.file.isEmpty() ? now.title : now.file;
    // Only the last track is remembered: a.wav, b.wav, a.wav get three numbers in turn, while
    // reading the same clip's metadata again keeps its number.
    if (track != m_track) {
        m_track = track;
        ++m_trackNumber;
    }
    QVariantMap metadata{
        {u"mpris:trackid"_qs,
         QVariant::fromValue(QDBusObjectPath(u"/org/announcer/Announcer/track/"_qs +
                                             QString::number(m_trackNumber)))},
        {u"xesam:title"_qs, now.title},
    };
    // MPRIS counts in microseconds, so 2.5 seconds become 2500000. A length of 0 means unknown and
    // is left out.
    if (now.length > 0)
        metadata.insert(u"mpris:length"_qs, qlonglong(now.length * 1e6));
    if (!now.file.isEmpty())
        metadata.insert(u"xesam:url"_qs, QUrl::fromLocalFile(now.file).toString());
    return metadata;
}

qlonglong MprisPlayer::Position() const {
    return qlonglong(m_target.nowPlaying().position * 1e6);
}

bool MprisPlayer::CanPlay() const {
    // Speech has no file, so while only speech is heard there is nothing to play or pause.
    return !m_target.nowPlaying().file.isEmpty();
}

bool MprisPlayer::CanPause() const {
    const ICommandTarget::NowPlaying now = m_target.nowPlaying();
    return !now.file.isEmpty() && now.state == ICommandTarget::State::Playing;
}

void MprisPlayer::Play() {
    // Play on a clip already playing does nothing. The result is dropped, so a caller gets no
    // error when there is nothing to resume.
    if (m_target.nowPlaying().state != ICommandTarget::State::Playing)
        (void)m_target.resume(PlayOrigin::MediaControl);
}

void MprisPlayer::Pause() {
    (void)m_target.pause();
}

void MprisPlayer::PlayPause() {
    (void)m_target.togglePause(PlayOrigin::MediaControl);
}

void MprisPlayer::Stop() {
    m_target.stopAll(PlayOrigin::MediaControl);
}

// Position is left out: it moves all the time, and nowPlayingChanged does not report that, so
// clients read it when they need it.
QVariantMap MprisPlayer::told() const {
    return {{u"PlaybackStatus"_qs, PlaybackStatus()},
            {u"Metadata"_qs, Metadata()},
            {u"CanPlay"_qs, CanPlay()},
            {u"CanPause"_qs, CanPause()}};
}

void MprisPlayer::changed() {
    const QVariantMap now = told();
    QVariantMap changes;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        // A key missing from m_told gives an invalid QVariant, which differs from the new value
        // and so counts as a change.
        if (m_told.value(it.key()) != it.value())
            changes.insert(it.key(), it.value());
    }
    // Stored on each call, so the next comparison starts from the latest state.
    m_told = now;
    if (changes.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        QString::fromUtf16(Path), u"org.freedesktop.DBus.Properties"_qs, u"PropertiesChanged"_qs);
    // The last argument lists properties changed without their values; it is empty because the
    // values are sent along.
    signal << u"org.mpris.MediaPlayer2.Player"_qs << changes << QStringList();
    m_bus.send(signal);
}

} // namespace announcer
