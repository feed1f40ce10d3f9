// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace announcer {

//! The addresses a phone can reach the remote page at, and the page's
//! address with the key.
namespace RemoteAddresses {

//! The machine's addresses on its interfaces that are up and running, in
//! order().
[[nodiscard]] QStringList list();
//! IPv4 first, then IPv6, loopback last, each once, in the order given
//! otherwise; IPv6 link-local addresses (fe80::/10, which an address bar
//! cannot take without the interface) and texts that are no address left out.
[[nodiscard]] QStringList order(const QStringList& addresses);
//! "http://ADDRESS:PORT/" (an IPv6 address in brackets).
[[nodiscard]] QString pageUrl(const QString& address, quint16 port);
//! pageUrl() with "#key=KEY": the fragment stays in the browser, never in a
//! request.
[[nodiscard]] QString pageUrlWithKey(const QString& address, quint16 port, const QByteArray& key);

} // namespace RemoteAddresses

} // namespace announcer
