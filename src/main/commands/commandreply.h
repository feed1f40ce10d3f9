// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commandresult.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace announcer {

//! The running copy's answer to a CommandRequest, on the same connection:
//!   {"v":1,"ok":true}
//!   {"v":1,"ok":false,"error":"UnknownEntry","message":"语音目录中没有「x」。"}
namespace CommandReply {

//! The answer for result, ending in "\n".
[[nodiscard]] QByteArray toLine(const CommandResult& result);
//! An answer read back (with or without its "\n"); nothing when it is not one.
[[nodiscard]] std::optional<CommandResult> fromLine(QByteArrayView line);

} // namespace CommandReply

} // namespace announcer
