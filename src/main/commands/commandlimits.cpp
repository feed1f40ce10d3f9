// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandlimits.h"

#include <QFile>

namespace announcer {

// Checks the length and form of values in a request and answers each with a CommandResult, done or
// the refusal to hand back; the values themselves are left unchanged.
CommandResult CommandLimits::checkText(const QString& text) {
    if (text.trimmed().isEmpty())
        return CommandResult::textEmpty();
    // A character outside the BMP takes two QChars but counts once here: 2000 emoji pass, though
    // size() would give 4000.
    const qsizetype length = QStringView(text).toUcs4().size();
    if (length > MaxText)
        return CommandResult::textTooLong(length, MaxText);
    return CommandResult::done();
}

CommandResult CommandLimits::checkName(const QString& name, const QString& what) {
    if (name.size() > MaxName)
        return CommandResult::badRequest(u"%1超过 %2 字"_qs.arg(what).arg(MaxName));
    return CommandResult::done();
}

CommandResult CommandLimits::checkPath(const QString& path) {
    if (path.isEmpty() || !path.startsWith(u'/'))
        return CommandResult::badRequest(u"文件路径必须是绝对路径"_qs);
    if (path.contains(QChar(0)) || QFile::encodeName(path).size() > MaxPath)
        return CommandResult::badRequest(u"文件路径无效或太长"_qs);
    return CommandResult::done();
}

} // namespace announcer
