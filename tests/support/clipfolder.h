// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace announcer {

//! A test class's own folder, made once, with the clip its tests play.
struct ClipFolder {
    QTemporaryDir dir;
    QString clip;

    //! Puts the clip at name in the folder and has write(path) make it (a
    //! real tone, say); false when the folder or the clip could not be made.
    template <class Write> [[nodiscard]] bool MakeWith(const QString& name, Write&& write) {
        if (!dir.isValid())
            return false;
        clip = dir.filePath(name);
        return write(clip);
    }

    //! Puts a clip holding just content at name, for players that never
    //! decode it.
    [[nodiscard]] bool Make(const QString& name, const QByteArray& content) {
        return MakeWith(name, [&content](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
        });
    }
};

} // namespace announcer
