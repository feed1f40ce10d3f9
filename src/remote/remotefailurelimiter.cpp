// SPDX-License-Identifier: GPL-3.0-or-later
#include "remotefailurelimiter.h"

#include <algorithm>

namespace announcer {

// Keeps for each address the times of its recent failures and the end of its lockout, with one
// mutex over all of it. fail() makes room in a full table, drops times that have left the window,
// and turns the tenth remaining one into a lockout, which isLocked() then reports until it ends.
bool RemoteFailureLimiter::fail(const QString& address, Clock::time_point now) {
    const std::lock_guard lock(m_mutex);
    if (!m_records.contains(address) && m_records.size() >= MaxAddresses)
        forgetPast(now);
    Record& record = m_records[address];
    // Failures during a lockout are not recorded, so they do not prolong it.
    if (now < record.lockedUntil)
        return false;
    // A failure at 0 s still counts at 59 s and no longer at 60 s.
    while (!record.failures.empty() && record.failures.front() <= now - Window)
        record.failures.pop_front();
    record.failures.push_back(now);
    if (std::ssize(record.failures) < MaxFailures)
        return false;
    record.failures.clear();
    record.lockedUntil = now + Lockout;
    return true;
}

bool RemoteFailureLimiter::isLocked(const QString& address, Clock::time_point now) const {
    const std::lock_guard lock(m_mutex);
    const auto found = m_records.constFind(address);
    return found != m_records.constEnd() && now < found->lockedUntil;
}

qsizetype RemoteFailureLimiter::addressCount() const {
    const std::lock_guard lock(m_mutex);
    return m_records.size();
}

void RemoteFailureLimiter::forgetPast(Clock::time_point now) {
    m_records.removeIf([now](const QHash<QString, Record>::iterator& it) {
        const Record& record = it.value();
        return now >= record.lockedUntil &&
               (record.failures.empty() || record.failures.back() <= now - Window);
    });
    if (m_records.size() < MaxAddresses)
        return;
    // Still full of addresses failing now: the one that failed longest ago goes.
    auto oldest = m_records.begin();
    for (auto it = m_records.begin(); it != m_records.end(); ++it) {
        // Locking empties the deque, so the failure that caused it is recovered as lockedUntil
        // minus Lockout.
        const auto last = [](const Record& r) {
            return std::max(r.lockedUntil - Lockout,
                            r.failures.empty() ? Clock::time_point{} : r.failures.back());
        };
        if (last(it.value()) < last(oldest.value()))
            oldest = it;
    }
    m_records.erase(oldest);
}

} // namespace announcer
