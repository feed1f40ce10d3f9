#pragma once

#include "itimesource.h"

namespace announcer {

//! The computer's local clock.
class TSystemTimeSource final : public ITimeSource {
public:
    [[nodiscard]] QDateTime Now() const override { return QDateTime::currentDateTime(); }
};

} // namespace announcer
