// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>

namespace announcer {

//! The espeak-ng voices the program speaks with, by language.
namespace EspeakVoices {

//! espeak-ng's Mandarin voice, which reads pinyin with tone numbers.
inline constexpr char Mandarin[] = "cmn-latn-pinyin";

//! The voice for a Windows language identifier: Mandarin for Chinese
//! (0x0804 and the other Mandarin regions), Cantonese for Hong Kong and
//! Macao, American or British English for English. Any other language, or
//! no tag, gets Mandarin, the default voice of the program's users.
[[nodiscard]] const char* forLangId(std::optional<unsigned> langId);

//! Every voice that forLangId can answer.
[[nodiscard]] std::span<const char* const> all();

} // namespace EspeakVoices

} // namespace announcer
