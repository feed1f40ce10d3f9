// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace announcer {

//! What the reading front end takes a character of the text for.
namespace HanText {

//! A Chinese character (the CJK unified and compatibility ideographs, and 〇).
[[nodiscard]] constexpr bool isHan(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x323AF) || c == 0x3007;
}

//! A Latin letter without marks.
[[nodiscard]] constexpr bool isLatin(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

[[nodiscard]] constexpr bool isDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

} // namespace HanText

} // namespace announcer
