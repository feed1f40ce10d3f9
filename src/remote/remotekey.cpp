// SPDX-License-Identifier: GPL-3.0-or-later
#include "remotekey.h"

#include "exception.h"

#include <QCoreApplication>
#include <QString>

#include <array>
#include <cerrno>
#include <cstring>

#include <sys/random.h>

namespace announcer::RemoteKey {

namespace {

// Makes access keys, checks their form, and takes the key a client sent out of its Authorization
// header to compare it with the real one. The two character tests build on each other: a bearer
// token may hold a few characters more than a key. The parsing works on views and copies nothing.
bool isKeyCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

// RFC 7235's token68: what a bearer token may be made of.
bool isToken68Character(char c) {
    return isKeyCharacter(c) || c == '.' || c == '~' || c == '+' || c == '/';
}

QByteArrayView trimmed(QByteArrayView text) {
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    return text;
}

} // namespace

QByteArray generate() {
    std::array<char, 32> bytes{};
    std::size_t filled = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes
    // on from filled until all 32 are there.
    while (filled < bytes.size()) {
        const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            throw Exception(
                QCoreApplication::translate("announcer::RemoteKey", "无法生成遥控密钥：%1")
                    .arg(QString::fromLocal8Bit(std::strerror(errno))));
        filled += std::size_t(got);
    }
    const QByteArray key =
        QByteArray(bytes.data(), qsizetype(bytes.size()))
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    bytes.fill(0);
    return key;
}

bool isWellFormed(QByteArrayView key) {
    if (key.size() < MinLength)
        return false;
    for (const char c : key) {
        if (!isKeyCharacter(c))
            return false;
    }
    return true;
}

bool matches(QByteArrayView given, QByteArrayView key) {
    // Every byte of the key is compared whatever the others hold, so the time
    // taken tells nothing of how much of a guess was right.
    auto difference = static_cast<unsigned>(given.size() != key.size());
    for (qsizetype i = 0; i < key.size(); ++i) {
        // A shorter guess is padded with zero bytes to keep the loop's length; it still fails,
        // because difference started at 1 for the unequal sizes.
        const auto other = static_cast<unsigned char>(i < given.size() ? given[i] : 0);
        difference |= static_cast<unsigned char>(key[i]) ^ other;
    }
    return difference == 0;
}

// The token returned is a view into authorization, whose bytes must outlive it.
std::optional<QByteArrayView> bearerToken(QByteArrayView authorization) {
    const QByteArrayView value = trimmed(authorization);
    constexpr QByteArrayView Scheme = "Bearer";
    // With <= a bare "Bearer" is refused here, which also leaves rest at least one character for
    // front() below.
    if (value.size() <= Scheme.size() ||
        QByteArrayView(value.first(Scheme.size())).compare(Scheme, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QByteArrayView rest = value.sliced(Scheme.size());
    // Without a space after the scheme, "Bearerabc" would pass as the token "abc".
    if (rest.front() != ' ')
        return std::nullopt;
    const QByteArrayView token = trimmed(rest);
    if (token.isEmpty())
        return std::nullopt;
    // Equals signs may only close the token: "ab==" is read to its end, while "a=b" stops at the b
    // and is refused.
    qsizetype i = 0;
    while (i < token.size() && isToken68Character(token[i]))
        ++i;
    while (i < token.size() && token[i] == '=')
        ++i;
    if (i != token.size())
        return std::nullopt;
    return token;
}

} // namespace announcer::RemoteKey
