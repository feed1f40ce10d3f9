// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "iremotebackend.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace announcer {

//! The entries the remote page offers, each under an id made from its group,
//! its caption and how many entries of the same group and caption came
//! before it: the same for the catalogue as loaded (and across a reload that
//! keeps the entry in its place), and telling nothing of the entry's file.
class RemoteCatalogue {
public:
    //! Adds an entry that the backend plays by ref (its index in the
    //! catalogue, say) and returns its id.
    QString add(const QString& group, const QString& caption, qsizetype ref);

    [[nodiscard]] const QList<IRemoteBackend::Entry>& entries() const { return m_entries; }
    //! The ref of the entry with id; nothing for an id not made here.
    [[nodiscard]] std::optional<qsizetype> find(const QString& id) const;

private:
    QList<IRemoteBackend::Entry> m_entries;
    QHash<QString, qsizetype> m_refs;
    QHash<QString, int> m_sameNames;
};

} // namespace announcer
