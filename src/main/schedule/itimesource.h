#pragma once

#include <QDateTime>

namespace announcer {

//! Where the schedule takes "now" from: the local date and time. The clock
//! asks it at every tick and the editor when it makes a stamp; tests inject
//! one they move by hand.
class ITimeSource {
public:
    virtual ~ITimeSource() = default;

    [[nodiscard]] virtual QDateTime Now() const = 0;
};

} // namespace announcer
