// SPDX-License-Identifier: GPL-3.0-or-later
#include "remotesettings.h"

#include "remotekey.h"
#include "remotelog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace announcer {

namespace {

// Reads and writes the remote page's settings through QSettings in INI format, a fresh object for
// each call. load() starts from the defaults and takes over only a port and a key that pass their
// checks. save() narrows the file's permissions before the key is written and again after the
// write, and fails if either step or the write fails.
constexpr auto EnabledKey = u"remote/enabled";
constexpr auto PortKey = u"remote/port";
constexpr auto KeyKey = u"remote/key";

std::unique_ptr<QSettings> userSettings() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, u"announcer"_qs,
                                       u"announcer"_qs);
}

// The file exists and only its owner may read or write it, before the key
// goes in: QSettings replaces the file keeping its permissions.
bool makeOwnerOnly(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray native = QFile::encodeName(path);
    // Without O_TRUNC the settings already in the file survive; it is opened only to make it exist
    // and to reach its permissions.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    // The mode given to open() counts only for a file it creates; one that was there with, say,
    // 0644 is brought to 0600 here.
    const bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    ::close(fd);
    return ok;
}

} // namespace

QString RemoteSettings::fileName() {
    return userSettings()->fileName();
}

RemoteSettings RemoteSettings::load() {
    const std::unique_ptr<QSettings> settings = userSettings();
    RemoteSettings result;
    result.enabled = settings->value(QString::fromUtf16(EnabledKey), false).toBool();
    bool ok = false;
    // A missing or non-numeric value leaves ok false. The range is checked before the cast, which
    // would turn 70000 into 4464.
    const uint port = settings->value(QString::fromUtf16(PortKey)).toUInt(&ok);
    if (ok && port > 0 && port <= 65535)
        result.port = quint16(port);
    const QByteArray key = settings->value(QString::fromUtf16(KeyKey)).toString().toLatin1();
    if (RemoteKey::isWellFormed(key))
        result.key = key;
    return result;
}

bool RemoteSettings::save() const {
    const std::unique_ptr<QSettings> settings = userSettings();
    if (!makeOwnerOnly(settings->fileName())) {
        qCInfo(lcRemote) << "Cannot make" << settings->fileName() << "its owner's only";
        return false;
    }
    settings->setValue(QString::fromUtf16(EnabledKey), enabled);
    settings->setValue(QString::fromUtf16(PortKey), port);
    settings->setValue(QString::fromUtf16(KeyKey), QString::fromLatin1(key));
    // Writes to disk now, so that status() below tells how this save went.
    settings->sync();
    // Once more, should the file have been made anew without its permissions.
    const bool ownerOnly = makeOwnerOnly(settings->fileName());
    return settings->status() == QSettings::NoError && ownerOnly;
}

} // namespace announcer
