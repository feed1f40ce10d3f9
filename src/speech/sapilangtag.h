// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace announcer {

//! The one piece of SAPI markup the voice understands: a leading
//! `<LANG LANGID="804">` element whose language picks the voice (the speech
//! engine says which: ISpeechEngine::voiceFor). The rest of the text is
//! plain text, never parsed as markup (an end tag, if any, is spoken as typed).
namespace SapiLangTag {

struct Split {
    //! The first language identifier of the tag (hexadecimal in the text);
    //! empty when the text does not begin with a LANG tag.
    std::optional<unsigned> langId;
    //! The text after the tag (the whole text when there is none).
    QString text;
};

[[nodiscard]] Split splitLeadingTag(const QString& text);

} // namespace SapiLangTag

} // namespace announcer
