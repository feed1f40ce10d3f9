// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

#include <chrono>
#include <deque>
#include <mutex>

namespace announcer {

//! Counts wrong keys by address: MaxFailures within Window lock the address
//! out for the Lockout that follows. Bounded: at most MaxAddresses are kept,
//! those whose failures are all past forgotten first. Safe to call from any
//! thread.
class RemoteFailureLimiter {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int MaxFailures = 10;
    static constexpr Clock::duration Window = std::chrono::minutes(1);
    static constexpr Clock::duration Lockout = std::chrono::minutes(1);
    static constexpr qsizetype MaxAddresses = 4096;

    //! Counts a failure of address at now; true when it locks the address out.
    bool fail(const QString& address, Clock::time_point now);
    [[nodiscard]] bool isLocked(const QString& address, Clock::time_point now) const;
    [[nodiscard]] qsizetype addressCount() const;

private:
    struct Record {
        std::deque<Clock::time_point> failures;
        Clock::time_point lockedUntil{};
    };
    void forgetPast(Clock::time_point now);

    mutable std::mutex m_mutex;
    QHash<QString, Record> m_records;
};

} // namespace announcer
