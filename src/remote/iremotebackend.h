// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace announcer {

//! What the remote page may ask of the program. Every call is made on the
//! thread the server's bridge was made on (the GUI thread); the server never
//! calls from its own threads. peer is the phone's address as text
//! ("192.168.1.23"), for the play log.
class IRemoteBackend {
public:
    //! A sound-file entry of the catalogue. id is an opaque token (see
    //! RemoteCatalogue), never a path; it stays the same while the
    //! catalogue stays as loaded.
    struct Entry {
        QString id;
        QString group;
        QString caption;

        bool operator==(const Entry&) const = default;
    };
    enum class Language { Chinese, English };
    //! The next scheduled entry: its time text ("22:00:00") and file name.
    struct NextEntry {
        QString time;
        QString file;
    };
    struct Status {
        //! The caption or file name of what plays now; empty when nothing does.
        QString playing;
        std::optional<NextEntry> next;
    };

    virtual ~IRemoteBackend() = default;

    //! The sound-file entries only: programs, documents, folders and web
    //! addresses are never offered.
    [[nodiscard]] virtual QList<Entry> entries() = 0;
    //! Plays the entry as a double-click does. False when no entry has id.
    virtual bool play(const QString& id, const QString& peer) = 0;
    //! Speaks text (checked: not empty, at most 2,000 characters). Nothing
    //! when it is spoken, else the reason it is not, for the phone.
    virtual std::optional<QString> say(const QString& text, Language language,
                                       const QString& peer) = 0;
    virtual void stopAll(const QString& peer) = 0;
    [[nodiscard]] virtual Status status() = 0;
};

} // namespace announcer
