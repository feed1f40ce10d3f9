// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <utility>

#include <unistd.h>

namespace announcer {

//! A POSIX file descriptor, closed with the object (Unix only).
class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) noexcept
        : m_fd{fd} {}
    UniqueFd(UniqueFd&& other) noexcept
        : m_fd{std::exchange(other.m_fd, -1)} {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd& operator=(UniqueFd&&) = delete;
    ~UniqueFd() { Close(); }

    [[nodiscard]] int get() const noexcept { return m_fd; }
    [[nodiscard]] bool isOpen() const noexcept { return m_fd >= 0; }
    //! Gives the descriptor up without closing it.
    [[nodiscard]] int release() noexcept { return std::exchange(m_fd, -1); }
    //! Closes the descriptor held and holds fd instead.
    void reset(int fd) noexcept {
        Close();
        m_fd = fd;
    }
    bool Close() noexcept {
        const bool ok = m_fd < 0 || ::close(m_fd) == 0;
        m_fd = -1;
        return ok;
    }

private:
    int m_fd;
};

} // namespace announcer
