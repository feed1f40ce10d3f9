// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commandrequest.h"

#include <QString>
#include <QStringList>

namespace announcer {

//! The program's command line, read before any window or display is needed.
//!   announcer [--minimized | --show]      the window (a running copy's, when there is one)
//!   announcer --play CAPTION|GROUP/CAPTION|FILE
//!   announcer --say TEXT [--lang zh|en]
//!   announcer --stop
//!   announcer --reading TEXT              prints what the voices say, and ends
//!   announcer --help | --version
//! --play, --say and --stop go to the copy running for the data folder and
//! start none.
struct CommandLine {
    //! The exit codes of the command line's commands.
    enum ExitCode {
        Done = 0,
        //! The running copy could not do it: an unknown entry, a missing file,
        //! a text too long; the message says what.
        Refused = 1,
        //! The arguments are wrong.
        Usage = 2,
        //! No copy runs for the data folder.
        NotRunning = 3,
        //! A copy runs but did not answer in time.
        NoAnswer = 4,
    };

    enum class Action {
        //! Start the window, or bring the running copy's to the front.
        Run,
        Help,
        Version,
        Reading,
        //! Send request to the running copy.
        Send,
        //! Wrong arguments: error says why.
        Error,
    };

    Action action{Action::Run};
    bool minimized{false};
    QString readingText;
    CommandRequest request;
    QString error;

    //! arguments as main gets them, the program first; a file named by
    //! --play is taken relative to workingFolder.
    [[nodiscard]] static CommandLine parse(const QStringList& arguments,
                                           const QString& workingFolder);
    //! What --help prints.
    [[nodiscard]] static QString helpText();
    //! What --version prints: "announcer 1.1.0.1015".
    [[nodiscard]] static QString versionText();
};

} // namespace announcer
