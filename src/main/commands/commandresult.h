// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace announcer {

//! What became of a command asked for from outside the window: done, or why
//! not, with a message for people that names what was wrong. Every way in
//! reports it in its own terms (an exit code, a D-Bus error).
struct CommandResult {
    enum class Error {
        None,
        //! No entry of the catalogue has the caption (in the group asked for).
        UnknownEntry,
        //! The entry is a program, document, folder or web address: only a
        //! double-click in the window opens those.
        NotASound,
        //! No regular file at the path.
        FileMissing,
        //! Nothing to say.
        TextEmpty,
        //! More to say than a request may carry.
        TextTooLong,
        //! Nothing is open in the player to pause or resume.
        NothingPlaying,
        //! The request is not one of ours (malformed, a field of the wrong
        //! type or too long, an unknown command or version).
        BadRequest,
        //! The command was taken but failed (the speech engine's error).
        Failed,
    };

    Error error{Error::None};
    QString message;

    [[nodiscard]] bool Ok() const noexcept { return error == Error::None; }

    [[nodiscard]] static CommandResult Done() { return {}; }
    [[nodiscard]] static CommandResult UnknownEntry(const QString& name);
    [[nodiscard]] static CommandResult NotASound(const QString& caption);
    [[nodiscard]] static CommandResult FileMissing(const QString& path);
    [[nodiscard]] static CommandResult TextEmpty();
    [[nodiscard]] static CommandResult TextTooLong(qsizetype length, qsizetype limit);
    [[nodiscard]] static CommandResult NothingPlaying();
    [[nodiscard]] static CommandResult BadRequest(const QString& why);
    [[nodiscard]] static CommandResult Failed(const QString& why);

    //! The error's name in the requests' replies and in D-Bus error names:
    //! "UnknownEntry", "NotASound"...; "" for None.
    [[nodiscard]] static QString ErrorName(Error error);
    //! The error of a name ErrorName gives; Failed for a name it does not.
    [[nodiscard]] static Error ErrorFromName(QStringView name);

    friend bool operator==(const CommandResult&, const CommandResult&) = default;
};

} // namespace announcer
