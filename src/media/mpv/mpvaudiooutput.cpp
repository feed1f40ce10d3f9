// SPDX-License-Identifier: GPL-3.0-or-later
#include "mpvaudiooutput.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace announcer::MpvAudioOutput {

namespace {

bool exists(const QString& path) {
    return !path.isEmpty() && QFileInfo::exists(path);
}

//! A PulseAudio server named in the environment, or a socket where clients
//! look for one: the user's runtime folder, then the system-wide server's.
bool hasPulseAudio(const QProcessEnvironment& env, const QString& root) {
    if (!env.value(u"PULSE_SERVER"_qs).trimmed().isEmpty())
        return true;
    const QString runtime = env.value(u"PULSE_RUNTIME_PATH"_qs);
    const QString xdgRuntime = env.value(u"XDG_RUNTIME_DIR"_qs);
    return (!runtime.isEmpty() && exists(runtime + u"/native"_qs)) ||
           (!xdgRuntime.isEmpty() && exists(xdgRuntime + u"/pulse/native"_qs)) ||
           exists(root + u"run/pulse/native"_qs) || exists(root + u"var/run/pulse/native"_qs);
}

//! PipeWire's socket: PIPEWIRE_REMOTE (a name in the runtime folder, or a
//! path), by default "pipewire-0" in PIPEWIRE_RUNTIME_DIR or XDG_RUNTIME_DIR.
bool hasPipeWire(const QProcessEnvironment& env) {
    QString remote = env.value(u"PIPEWIRE_REMOTE"_qs, u"pipewire-0"_qs);
    if (QDir::isAbsolutePath(remote))
        return exists(remote);
    QString runtime = env.value(u"PIPEWIRE_RUNTIME_DIR"_qs);
    if (runtime.isEmpty())
        runtime = env.value(u"XDG_RUNTIME_DIR"_qs);
    return !runtime.isEmpty() && exists(runtime + u'/' + remote);
}

//! A playback device of the kernel's sound drivers ("pcmC0D0p").
bool hasAlsaPlayback(const QString& root) {
    const QDir snd(root + u"dev/snd"_qs);
    return !snd.entryList({u"pcmC*D*p"_qs}, QDir::System | QDir::Files).isEmpty();
}

} // namespace

QString pick(const QProcessEnvironment& environment, const QString& root) {
#ifdef Q_OS_LINUX
    const QString base = root.endsWith(u'/') ? root : root + u'/';
    QStringList outputs;
    if (hasPulseAudio(environment, base))
        outputs << u"pulse"_qs;
    if (hasPipeWire(environment))
        outputs << u"pipewire"_qs;
    if (hasAlsaPlayback(base))
        outputs << u"alsa"_qs;
    return outputs.isEmpty() ? u"null"_qs : outputs.join(u',');
#else
    Q_UNUSED(environment);
    Q_UNUSED(root);
    return {};
#endif
}

} // namespace announcer::MpvAudioOutput
