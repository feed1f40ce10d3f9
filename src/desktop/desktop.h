// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace announcer {

//! The desktop hand-over: opens documents, folders and web addresses with
//! the desktop's default application and starts programs. Nothing waits for
//! what was started. No shell ever interprets the target or the parameters.
class IDesktop {
public:
    //! How a started program's window should appear.
    enum class ShowMode {
        Normal,     //!< shown normally
        Minimized,  //!< started minimised / without a window (batch files)
        ShowDefault //!< the program's own default state
    };

    virtual ~IDesktop() = default;

    //! Opens or runs target (a path or a web address) with parameters in
    //! workingFolder. True when the hand-over was accepted.
    virtual bool shellExecute(const QString& target, const QString& parameters,
                              const QString& workingFolder, ShowMode show) = 0;

    //! Starts a program named by a bare command line such as "sndrec32".
    //! True when something was started.
    virtual bool winExec(const QString& commandLine, ShowMode show) = 0;
};

} // namespace announcer
