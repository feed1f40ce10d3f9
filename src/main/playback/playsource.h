// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "playlogline.h"

#include <QString>

#include <utility>

namespace announcer {

//! Who asked for a play, as the play log keeps it: the way in, and for a
//! phone on the remote page its address.
struct PlaySource {
    //! Implicit: every way in but the remote page names its origin alone.
    PlaySource(PlayOrigin from) // NOLINT(google-explicit-constructor)
        : origin{from} {}
    PlaySource(PlayOrigin from, QString address)
        : origin{from}
        , peer{std::move(address)} {}

    PlayOrigin origin;
    //! The phone's address ("192.168.1.23"); empty for every other origin.
    QString peer;

    friend bool operator==(const PlaySource&, const PlaySource&) = default;
};

} // namespace announcer
