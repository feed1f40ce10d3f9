// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "icommandtarget.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QVariantMap>

namespace announcer {

//! MPRIS 2's org.mpris.MediaPlayer2.Player: what plays (its caption or file
//! name as the title, its length) and Play, Pause, PlayPause and Stop acting
//! on it, with the origin 媒体控制. Stop stops all sound, speech too; Play
//! after a stop or the end plays the clip again. There is no track list: no
//! next or previous, no seeking. Changes go out as PropertiesChanged.
class MprisPlayer : public QDBusAbstractAdaptor {
    // The members below are D-Bus names: they keep the interface's spelling.
    // NOLINTBEGIN(readability-identifier-naming)
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(double Rate READ Rate WRITE SetRate)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(double MinimumRate READ Rate)
    Q_PROPERTY(double MaximumRate READ Rate)
    Q_PROPERTY(bool CanGoNext READ No)
    Q_PROPERTY(bool CanGoPrevious READ No)
    Q_PROPERTY(bool CanPlay READ CanPlay)
    Q_PROPERTY(bool CanPause READ CanPause)
    Q_PROPERTY(bool CanSeek READ No)
    Q_PROPERTY(bool CanControl READ Yes)
public:
    static constexpr char16_t Path[] = u"/org/mpris/MediaPlayer2";

    //! Sends its PropertiesChanged on bus.
    MprisPlayer(QObject* object, ICommandTarget& target, QDBusConnection bus);

    [[nodiscard]] QString PlaybackStatus() const;
    [[nodiscard]] double Rate() const { return 1.0; }
    void SetRate(double) {}
    [[nodiscard]] QVariantMap Metadata() const;
    [[nodiscard]] double Volume() const { return 1.0; }
    void SetVolume(double) {}
    //! Microseconds.
    [[nodiscard]] qlonglong Position() const;
    [[nodiscard]] bool CanPlay() const;
    [[nodiscard]] bool CanPause() const;
    [[nodiscard]] bool No() const { return false; }
    [[nodiscard]] bool Yes() const { return true; }

public Q_SLOTS:
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void Next() {}
    void Previous() {}
    void Seek(qlonglong) {}
    void SetPosition(const QDBusObjectPath&, qlonglong) {}
    void OpenUri(const QString&) {}

Q_SIGNALS:
    void Seeked(qlonglong position);

    // NOLINTEND(readability-identifier-naming)
private:
    void changed();
    //! The properties that PropertiesChanged tells.
    [[nodiscard]] QVariantMap told() const;

    ICommandTarget& m_target;
    QDBusConnection m_bus;
    QVariantMap m_told;
    //! What the track id stands for, and its number; moved on by Metadata.
    mutable QString m_track;
    mutable int m_trackNumber{0};
};

} // namespace announcer
