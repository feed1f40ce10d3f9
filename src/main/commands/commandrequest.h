// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commandresult.h"
#include "icommandtarget.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <variant>

namespace announcer {

//! A command a later start of the program sends to the running copy over the
//! single-copy socket: one JSON object on one line of UTF-8, with the
//! request format's version,
//!   {"v":1,"cmd":"play","entry":"欢迎光临"}           (also "GROUP/CAPTION")
//!   {"v":1,"cmd":"play","entry":"a.wav","path":"/home/u/a.wav"}
//!   {"v":1,"cmd":"playFile","path":"/home/u/a.wav"}
//!   {"v":1,"cmd":"say","text":"请到前台","lang":"zh"}  ("zh" or "en")
//!   {"v":1,"cmd":"stop"}
//!   {"v":1,"cmd":"show"}
//! "play" with a path plays the file when no entry has the name: the name on
//! the command line named a file that exists. Fields other than a command's
//! own are refused, as are a version other than Version and sizes beyond
//! CommandLimits.
struct CommandRequest {
    static constexpr int Version = 1;

    enum class Command { Play, PlayFile, Say, Stop, Show };

    Command command{Command::Show};
    //! Play: the name as given.
    QString entry;
    //! PlayFile; Play: the file the name also stands for, when it does.
    QString path;
    //! Say.
    QString text;
    ICommandTarget::Language language{ICommandTarget::Language::Chinese};

    //! The request as it is sent, ending in "\n".
    [[nodiscard]] QByteArray toLine() const;
    //! A line read back (without its "\n"), or the BadRequest, TextEmpty or
    //! TextTooLong that says why it is none.
    [[nodiscard]] static std::variant<CommandRequest, CommandResult> fromLine(QByteArrayView line);

    friend bool operator==(const CommandRequest&, const CommandRequest&) = default;
};

} // namespace announcer
