// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "itimesource.h"

namespace announcer {

//! The computer's local clock.
class SystemTimeSource final : public ITimeSource {
public:
    [[nodiscard]] QDateTime now() const override { return QDateTime::currentDateTime(); }
    //! To the microsecond, from the system's real-time clock (a local second
    //! begins where a second of UTC does).
    [[nodiscard]] std::chrono::microseconds untilNextSecond() const override;
};

} // namespace announcer
