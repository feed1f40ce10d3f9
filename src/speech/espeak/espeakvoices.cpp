// SPDX-License-Identifier: GPL-3.0-or-later
#include "espeakvoices.h"

namespace announcer {

namespace EspeakVoices {

namespace {
constexpr const char* Cantonese = "yue";
constexpr const char* AmericanEnglish = "en-us";
constexpr const char* BritishEnglish = "en";
// A voice forLangId returns must be listed here: the engines probe just these at start, and
// voiceFor gives nullopt for others.
constexpr const char* AllVoices[] = {Mandarin, Cantonese, AmericanEnglish, BritishEnglish};
} // namespace

std::span<const char* const> all() {
    return AllVoices;
}

const char* forLangId(std::optional<unsigned> langId) {
    if (!langId)
        return Mandarin;
    // The low ten bits hold the primary language: 0x0C04 and 0x0804 both give 0x04.
    const unsigned primary = *langId & 0x3FF;
    if (primary == 0x04)
        return *langId == 0x0C04 || *langId == 0x1404 ? Cantonese : Mandarin;
    // The whole identifier is compared, so 0x0C09 gets American English.
    if (primary == 0x09)
        return *langId == 0x0809 ? BritishEnglish : AmericanEnglish;
    return Mandarin;
}

} // namespace EspeakVoices

} // namespace announcer
