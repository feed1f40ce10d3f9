// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace announcer {

//! The log of the remote page: the server started or refused, an address
//! locked out after too many wrong keys. Never a key. Silent by default,
//! shown with QT_LOGGING_RULES="announcer.remote.info=true".
Q_DECLARE_LOGGING_CATEGORY(lcRemote)

} // namespace announcer
