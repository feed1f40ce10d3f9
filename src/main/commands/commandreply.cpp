// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandreply.h"

#include "commandrequest.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace announcer {

// Writes a CommandResult as one line of JSON and reads such a line back. Compact JSON escapes a
// line break inside a message, so the final "\n" is the only one and marks the end of the answer.
// Error codes travel by name.
QByteArray CommandReply::toLine(const CommandResult& result) {
    QJsonObject object{{u"v"_qs, CommandRequest::Version}, {u"ok"_qs, result.ok()}};
    if (!result.ok()) {
        object.insert(u"error"_qs, CommandResult::errorName(result.error));
        object.insert(u"message"_qs, result.message);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<CommandResult> CommandReply::fromLine(QByteArrayView line) {
    if (line.endsWith('\n'))
        line.chop(1);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue ok = object.value(QLatin1StringView("ok"));
    if (!ok.isBool())
        return std::nullopt;
    if (ok.toBool())
        return CommandResult::done();
    // A refusal without "error" or "message" still counts as an answer: the missing strings are
    // read as empty.
    CommandResult result;
    result.error =
        CommandResult::errorFromName(object.value(QLatin1StringView("error")).toString());
    result.message = object.value(QLatin1StringView("message")).toString();
    return result;
}

} // namespace announcer
