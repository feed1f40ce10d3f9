// SPDX-License-Identifier: GPL-3.0-or-later
#include "sapilangtag.h"

#include <QRegularExpression>

namespace announcer {

namespace SapiLangTag {

Split splitLeadingTag(const QString& text) {
    // <LANG LANGID="804">, also with single quotes, other letter case, extra
    // blanks, and a list of identifiers ("409;9") of which the first counts.
    static const QRegularExpression tag(
        uR"(^\s*<\s*LANG\s+LANGID\s*=\s*(["'])\s*([0-9A-Fa-f]{1,4})[^"'>]*\1\s*>)"_qs,
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = tag.match(text);
    if (!m.hasMatch())
        return {std::nullopt, text};
    return {m.captured(2).toUInt(nullptr, 16), text.mid(m.capturedEnd(0))};
}

} // namespace SapiLangTag

} // namespace announcer
