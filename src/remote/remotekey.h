// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace announcer {

//! The remote page's access key: 256 random bits from the system's
//! cryptographic generator, written in URL-safe base64 without padding
//! (43 characters), so that it goes into an address's fragment as it is.
namespace RemoteKey {

//! Shorter keys are not taken from the settings: 128 bits.
inline constexpr qsizetype MinLength = 22;

//! A new key. Throws Exception when the system gives no random bytes.
[[nodiscard]] QByteArray generate();
//! At least MinLength characters, all of the URL-safe base64 alphabet.
[[nodiscard]] bool isWellFormed(QByteArrayView key);
//! Whether given is key, in a time that depends on the two lengths only.
[[nodiscard]] bool matches(QByteArrayView given, QByteArrayView key);
//! The token of an Authorization header's value "Bearer TOKEN" (the scheme
//! in any case, spaces around); nothing for any other value.
[[nodiscard]] std::optional<QByteArrayView> bearerToken(QByteArrayView authorization);

} // namespace RemoteKey

} // namespace announcer
