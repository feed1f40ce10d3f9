// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

#include <exception>
#include <functional>
#include <utility>

namespace announcer {

//! The error guard: an exception that leaves a handler is shown in an
//! error-icon message box titled with the application title, and the program
//! goes on. Handlers never catch errors themselves; they are connected through
//! Guarded() (or run inside Guard()) so that every exit by exception ends here.
namespace ErrorGuard {

using Sink = std::function<void(const QString& message)>;

//! Replaces where errors are shown (tests install a recorder). An empty sink
//! restores the default: an error box over the active window (or the owner
//! window), titled with the application title.
void setSink(Sink sink);

//! The application title, which titles the error box exactly. It is kept
//! here rather than as Qt's application display name, which the platform
//! would append to the title of every other window and box.
void setApplicationTitle(const QString& title);
[[nodiscard]] QString applicationTitle();

//! The window an error box belongs to while no window of the program is
//! active (an error of the clock's tick while the window is in the tray):
//! the box then comes back with that window. Null: a box of its own.
void setOwnerWindow(QWidget* window);

//! Shows one error message through the current sink.
void show(const QString& message);

//! Shows the message of the exception currently being handled.
void showCurrentException() noexcept;

} // namespace ErrorGuard

//! Runs f; an exception is shown through the guard. Returns false when one was.
template <class F> bool guard(F&& f) noexcept {
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        ErrorGuard::showCurrentException();
        return false;
    }
}

//! Wraps a handler for connect(): the returned functor ignores the signal's
//! arguments and runs the handler under Guard().
template <class F> auto guarded(F f) {
    return [f = std::move(f)]() mutable { guard(f); };
}

} // namespace announcer
