// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

namespace announcer {

//! A scheduled entry as it comes due, with how it plays: the chime first
//! (when chime names a file), then the entry's file times times over, each
//! whole; cutting what plays, or, with queue, after it has ended.
struct ScheduledPlay {
    QString file;
    //! The start of the entry's second.
    QDateTime due;
    //! Begun after its second (a catch-up).
    bool late{false};
    //! The chime's file; empty for none.
    QString chime;
    int times{1};
    bool queue{false};
};

} // namespace announcer
