// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exception.h"

namespace announcer {

//! The speech engine, a voice or a speech output stream failed: the engine is
//! missing, a file cannot be created or written, a value is not supported.
class ESpeechError : public Exception {
public:
    using Exception::Exception;
};

} // namespace announcer
