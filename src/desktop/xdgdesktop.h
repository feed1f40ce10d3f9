// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop.h"

#include <QStringList>

namespace announcer {

//! The desktop hand-over on a freedesktop system. Web addresses, folders and
//! documents go to "xdg-open"; an executable file is started directly in its
//! working folder, its parameters split into arguments, with no shell in
//! between. Nothing waits for what was started: a true result means the
//! program (or xdg-open) was started, not that it succeeded.
//!
//! There are no console windows here, so a batch file (ShowMode::Minimized)
//! is simply started when it is executable; window states are otherwise left
//! to the started program.
class XdgDesktop : public IDesktop {
public:
    bool shellExecute(const QString& target, const QString& parameters,
                      const QString& workingFolder, ShowMode show) override;

    //! Starts the program that commandLine names, found on the PATH; false
    //! when there is none of that name ("sndrec32" included: the window then
    //! opens its own recorder).
    bool winExec(const QString& commandLine, ShowMode show) override;

private:
    static bool openWithDesktop(const QString& target, const QString& workingFolder);
};

} // namespace announcer
