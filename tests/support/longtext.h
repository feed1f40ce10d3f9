// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace announcer {

//! Chinese announcement text of at least `characters` characters, in whole
//! sentences: speech of it renders for a while (about 23 minutes for 5000).
inline QString LongChineseText(int characters) {
    const QString sentence = QStringLiteral(
        "星禾网吧欢迎你！本店营业时间为早上九点至午夜十二点。请保管好您的贵重物品。");
    QString text;
    while (text.size() < characters)
        text += sentence;
    return text;
}

} // namespace announcer
