// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace announcer {

//! Work that runs off the GUI thread while a progress box (IDialogs::RunProgress)
//! shows how far it is. Every member may be called from any thread.
class IProgressJob {
public:
    virtual ~IProgressJob() = default;

    //! How much there is to do, in the units the box counts (for instance characters).
    [[nodiscard]] virtual qint64 total() const = 0;
    //! How much is done so far: from 0 up to Total(), never going back.
    [[nodiscard]] virtual qint64 done() const = 0;
    //! True once the work has ended: completed, failed or cancelled.
    [[nodiscard]] virtual bool finished() const = 0;
    //! Asks the work to stop soon; Finished() turns true once it has stopped.
    virtual void cancel() = 0;
};

} // namespace announcer
