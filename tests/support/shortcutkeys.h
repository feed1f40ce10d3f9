// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "iglobalshortcuts.h"

#include <QStringList>

namespace announcer {

//! Global keys from their portable texts ("Ctrl+Alt+S"), each described by its text.
inline QList<IGlobalShortcuts::Shortcut> ShortcutKeys(const QStringList& texts) {
    QList<IGlobalShortcuts::Shortcut> keys;
    for (const QString& text : texts)
        keys.append({QKeySequence::fromString(text, QKeySequence::PortableText), text});
    return keys;
}

} // namespace announcer
