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

    [[nodiscard]] bool ok() const noexcept { return error == Error::None; }

    [[nodiscard]] static CommandResult done() { return {}; }
    [[nodiscard]] static CommandResult unknownEntry(const QString& name);
    [[nodiscard]] static CommandResult notASound(const QString& caption);
    [[nodiscard]] static CommandResult fileMissing(const QString& path);
    [[nodiscard]] static CommandResult textEmpty();
    [[nodiscard]] static CommandResult textTooLong(qsizetype length, qsizetype limit);
    [[nodiscard]] static CommandResult nothingPlaying();
    [[nodiscard]] static CommandResult badRequest(const QString& why);
    [[nodiscard]] static CommandResult failed(const QString& why);

    //! The error's name in the requests' replies and in D-Bus error names:
    //! "UnknownEntry", "NotASound"...; "" for None.
    [[nodiscard]] static QString errorName(Error error);
    //! The error of a name ErrorName gives; Failed for a name it does not.
    [[nodiscard]] static Error errorFromName(QStringView name);

    friend bool operator==(const CommandResult&, const CommandResult&) = default;
};

} // namespace announcer
