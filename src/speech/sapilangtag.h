// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>
#include <span>

namespace announcer {

//! The one piece of SAPI markup the voice understands: a leading
//! `<LANG LANGID="804">` element that picks the voice. The rest of the text is
//! plain text, never parsed as markup (an end tag, if any, is spoken as typed).
namespace SapiLangTag {

struct Split {
    //! The first language identifier of the tag (hexadecimal in the text);
    //! empty when the text does not begin with a LANG tag.
    std::optional<unsigned> langId;
    //! The text after the tag (the whole text when there is none).
    QString text;
};

[[nodiscard]] Split SplitLeadingTag(const QString& text);

//! The espeak-ng voice for a Windows language identifier: Mandarin for
//! Chinese (0x0804 and the other Mandarin regions), Cantonese for Hong Kong
//! and Macao, American or British English for English. Any other language,
//! or no tag, gets Mandarin, the default voice of the program's users.
[[nodiscard]] const char* VoiceForLangId(std::optional<unsigned> langId);

//! Every voice that VoiceForLangId can answer.
[[nodiscard]] std::span<const char* const> Voices();

} // namespace SapiLangTag

} // namespace announcer
