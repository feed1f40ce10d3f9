// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <stdexcept>

namespace announcer {

//! Base of the errors that platform objects raise. The message is shown to the
//! user as it stands by the error guard (see errorguard.h).
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message{message} {}

    [[nodiscard]] const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};

//! An INI file could not be written; the message names the file.
class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

//! A text could not be converted (for example an invalid time text).
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

//! The media engine refused a call.
class EMediaError : public Exception {
public:
    using Exception::Exception;
};

} // namespace announcer
