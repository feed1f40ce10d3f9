// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "itimesource.h"

namespace announcer {

//! The computer's local clock.
class TSystemTimeSource final : public ITimeSource {
public:
    [[nodiscard]] QDateTime Now() const override { return QDateTime::currentDateTime(); }
    //! To the microsecond, from the system's real-time clock (a local second
    //! begins where a second of UTC does).
    [[nodiscard]] std::chrono::microseconds UntilNextSecond() const override;
};

} // namespace announcer
