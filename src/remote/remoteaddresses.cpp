// SPDX-License-Identifier: GPL-3.0-or-later
#include "remoteaddresses.h"

#include <array>
#include <memory>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace announcer::RemoteAddresses {

namespace {

// Collects the machine's own IP addresses and builds the links a phone opens the remote page with.
// list() reads the interfaces and passes the raw texts to order(), which has kindOf() class each
// text and gathers the result one class at a time. pageUrl() and pageUrlWithKey() only join text
// and check nothing. No state is kept between calls.
enum class Kind { IPv4, IPv6, Loopback, Unusable };

Kind kindOf(const QString& address) {
    const QByteArray text = address.toLatin1();
    in_addr v4{};
    // ntohl comes before the shift so that the first byte is what remains; a first byte of 127
    // makes the whole block loopback, not one address.
    if (inet_pton(AF_INET, text.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127 ? Kind::Loopback : Kind::IPv4;
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.constData(), &v6) != 1)
        return Kind::Unusable;
    if (IN6_IS_ADDR_LOOPBACK(&v6))
        return Kind::Loopback;
    if (IN6_IS_ADDR_LINKLOCAL(&v6) || IN6_IS_ADDR_UNSPECIFIED(&v6))
        return Kind::Unusable;
    return Kind::IPv6;
}

} // namespace

QStringList list() {
    ifaddrs* first = nullptr;
    if (::getifaddrs(&first) != 0)
        return {};
    const std::unique_ptr<ifaddrs, decltype(&::freeifaddrs)> owned(first, &::freeifaddrs);
    QStringList addresses;
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        // An interface may have no address, so the null test must come before sa_family is read
        // below.
        if (!entry->ifa_addr || !(entry->ifa_flags & IFF_UP) || !(entry->ifa_flags & IFF_RUNNING))
            continue;
        std::array<char, INET6_ADDRSTRLEN> text{};
        if (entry->ifa_addr->sa_family == AF_INET) {
            const auto* v4 = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            inet_ntop(AF_INET, &v4->sin_addr, text.data(), text.size());
        } else if (entry->ifa_addr->sa_family == AF_INET6) {
            const auto* v6 = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
            inet_ntop(AF_INET6, &v6->sin6_addr, text.data(), text.size());
        } else {
            continue;
        }
        addresses.append(QString::fromLatin1(text.data()));
    }
    return order(addresses);
}

QStringList order(const QStringList& addresses) {
    QStringList ordered;
    // Unusable is absent from the kinds, which is how such texts drop out.
    for (const Kind kind : {Kind::IPv4, Kind::IPv6, Kind::Loopback}) {
        for (const QString& address : addresses) {
            if (kindOf(address) == kind && !ordered.contains(address))
                ordered.append(address);
        }
    }
    return ordered;
}

QString pageUrl(const QString& address, quint16 port) {
    // Only IPv6 texts hold colons; the brackets keep those apart from the port's.
    const QString host = address.contains(u':') ? u'[' + address + u']' : address;
    return u"http://%1:%2/"_qs.arg(host).arg(port);
}

QString pageUrlWithKey(const QString& address, quint16 port, const QByteArray& key) {
    return pageUrl(address, port) + u"#key="_qs + QString::fromLatin1(key);
}

} // namespace announcer::RemoteAddresses
