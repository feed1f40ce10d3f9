// SPDX-License-Identifier: GPL-3.0-or-later
#include "remotecatalogue.h"

#include <QCryptographicHash>

namespace announcer {

QString RemoteCatalogue::add(const QString& group, const QString& caption, qsizetype ref) {
    // A unit separator cannot be typed into a catalogue's section or key name.
    const QString name = group + QChar(0x1f) + caption;
    const int before = m_sameNames[name]++;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(name.toUtf8());
    hash.addData(QByteArray(1, '\x1f') + QByteArray::number(before));
    // 96 bits: no two entries of a catalogue share an id by chance.
    const QString id = QString::fromLatin1(hash.result().left(12).toBase64(
        QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    m_entries.append({id, group, caption});
    m_refs.insert(id, ref);
    return id;
}

std::optional<qsizetype> RemoteCatalogue::find(const QString& id) const {
    const auto found = m_refs.constFind(id);
    if (found == m_refs.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace announcer
