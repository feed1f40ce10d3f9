// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace announcer {

//! ALSA devices without sound hardware for one test process, and no sound
//! server: an ALSA configuration (ALSA_CONFIG_PATH, in place of the
//! system's) whose devices take samples at the pace of real time and record
//! them raw to files, as they are written:
//! - "default": ALSA's "plug" layer (it converts the format) before "rec";
//! - "rec", "other": 16-bit samples only, as a hardware device takes them;
//! - "late": as those, but it runs out of samples once, half a second
//!   (at 44.1 kHz) after it was opened, as if its writer had been late;
//! - "stall": as those, but it stops taking samples half a second after it
//!   was opened, the first time in the process, as a device whose driver
//!   hung; opened again, it plays.
//! "rec" and "other" carry descriptions, so that ALSA lists them.
//! PULSE_SERVER names a socket that does not exist and autospawn is off, so
//! no sound server answers or is started. The tests play mono clips, so the
//! recordings are 16-bit mono.
//! Needs the paced device module (ALSA_PACED_PCM, its path).
class AlsaTestDevices {
public:
    //! withDefault false: the configuration has no "default" device at all.
    explicit AlsaTestDevices(bool withDefault = true) {
        if (!m_dir.isValid())
            return;
        QFile config(m_dir.filePath(QStringLiteral("asound.conf")));
        QFile client(m_dir.filePath(QStringLiteral("client.conf")));
        if (!config.open(QIODevice::WriteOnly) || !client.open(QIODevice::WriteOnly))
            return;
        QByteArray text = "pcm_type.paced { lib \"" ALSA_PACED_PCM "\" }\n";
        for (const char* name : {"rec", "other", "late", "stall"}) {
            const std::string_view n(name);
            text += QByteArray("pcm.") + name + " { type file slave.pcm { type paced " +
                    (n == "late"    ? "xrun_at 22050 "
                     : n == "stall" ? "stall_at 22050 "
                                    : "") +
                    "} format raw truncate false file \"" +
                    QFile::encodeName(Recording(QString::fromLatin1(name))) + "\" " +
                    (n == "rec" || n == "other"
                         ? QByteArray("hint { show on description \"Test ") + name + "\" } "
                         : QByteArray()) +
                    "}\n";
        }
        if (withDefault)
            text += "pcm.!default { type plug slave { pcm \"rec\" format S16_LE } }\n";
        config.write(text);
        client.write("autospawn = no\n");
        m_ok = true;
    }

    [[nodiscard]] bool IsValid() const { return m_ok; }

    //! Makes this process's ALSA and PulseAudio clients use these devices
    //! and find no server, from now on.
    void UseForClients() const {
        qputenv("ALSA_CONFIG_PATH",
                QFile::encodeName(m_dir.filePath(QStringLiteral("asound.conf"))));
        qputenv("PULSE_SERVER",
                "unix:" + QFile::encodeName(m_dir.filePath(QStringLiteral("none"))));
        qputenv("PULSE_CLIENTCONFIG",
                QFile::encodeName(m_dir.filePath(QStringLiteral("client.conf"))));
    }
    //! Gives the system's ALSA and PulseAudio back to the clients.
    static void Forget() {
        qunsetenv("ALSA_CONFIG_PATH");
        qunsetenv("PULSE_SERVER");
        qunsetenv("PULSE_CLIENTCONFIG");
    }

    //! The file the device ("rec" or "other") records to. Each time the
    //! device is opened, ALSA starts a new file: this name, then this name
    //! with ".0001", ".0002"... appended.
    [[nodiscard]] QString Recording(const QString& device) const {
        return QDir(m_dir.path()).canonicalPath() + u'/' + device + QStringLiteral(".raw");
    }
    //! What the device recorded, its 16-bit samples as bytes, all its
    //! recordings one after the other.
    [[nodiscard]] QByteArray Recorded(const QString& device = QStringLiteral("rec")) const {
        QByteArray all;
        const QDir dir(m_dir.path());
        for (const QString& name :
             dir.entryList({device + QStringLiteral(".raw*")}, QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                all += file.readAll();
        }
        return all;
    }
    //! How many times the device was opened.
    [[nodiscard]] int Opened(const QString& device = QStringLiteral("rec")) const {
        return int(
            QDir(m_dir.path()).entryList({device + QStringLiteral(".raw*")}, QDir::Files).size());
    }
    //! True while this process has the device open: one of its recordings.
    [[nodiscard]] bool HeldOpen(const QString& device = QStringLiteral("rec")) const {
        const std::string recording = QFile::encodeName(Recording(device)).toStdString();
        std::error_code error;
        for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", error))
            if (std::filesystem::read_symlink(fd.path(), error).string().starts_with(recording))
                return true;
        return false;
    }

private:
    QTemporaryDir m_dir;
    bool m_ok{false};
};

} // namespace announcer
