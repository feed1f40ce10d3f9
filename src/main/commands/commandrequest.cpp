// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandrequest.h"

#include "commandlimits.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <initializer_list>

namespace announcer {

namespace {

// Turns a CommandRequest into one line of JSON and a received line back into a checked request.
// The Commands table supplies the names for both directions, and takes says which fields each
// command may carry. fromLine checks the JSON, the version, the command, surplus fields and field
// types in that order, then the values through CommandLimits; the first failure is returned as a
// CommandResult in place of the request. toLine checks nothing, so the limits hold on the reading
// side.
struct CommandName {
    CommandRequest::Command command;
    QLatin1StringView name;
};

// A new command needs a row here and a larger array size. Without a row nameOf gives an empty
// name, which fromLine refuses as unknown.
constexpr std::array<CommandName, 5> Commands{{
    {CommandRequest::Command::Play, QLatin1StringView("play")},
    {CommandRequest::Command::PlayFile, QLatin1StringView("playFile")},
    {CommandRequest::Command::Say, QLatin1StringView("say")},
    {CommandRequest::Command::Stop, QLatin1StringView("stop")},
    {CommandRequest::Command::Show, QLatin1StringView("show")},
}};

QLatin1StringView nameOf(CommandRequest::Command command) {
    for (const CommandName& c : Commands) {
        if (c.command == command)
            return c.name;
    }
    return {};
}

//! The fields a command takes besides "v" and "cmd".
bool takes(CommandRequest::Command command, QStringView key) {
    using C = CommandRequest::Command;
    // There is no default case, so the compiler can warn when a command is added to the enum but
    // not here.
    switch (command) {
    case C::Play:
        return key == u"entry" || key == u"path";
    case C::PlayFile:
        return key == u"path";
    case C::Say:
        return key == u"text" || key == u"lang";
    case C::Stop:
    case C::Show:
        return false;
    }
    return false;
}

//! The string field key of object into out; false when it is there and not
//! a string.
bool readString(const QJsonObject& object, QLatin1StringView key, QString& out) {
    const QJsonValue value = object.value(key);
    // A missing field leaves out as it was, and the command's own checks decide whether it was
    // needed. A JSON null is not undefined and is refused as a wrong type.
    if (value.isUndefined())
        return true;
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

} // namespace

QByteArray CommandRequest::toLine() const {
    QJsonObject object{{u"v"_qs, Version}, {u"cmd"_qs, nameOf(command)}};
    switch (command) {
    case Command::Play:
        object.insert(u"entry"_qs, entry);
        if (!path.isEmpty())
            object.insert(u"path"_qs, path);
        break;
    case Command::PlayFile:
        object.insert(u"path"_qs, path);
        break;
    case Command::Say:
        object.insert(u"text"_qs, text);
        object.insert(u"lang"_qs,
                      language == ICommandTarget::Language::English ? u"en"_qs : u"zh"_qs);
        break;
    case Command::Stop:
    case Command::Show:
        break;
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::variant<CommandRequest, CommandResult> CommandRequest::fromLine(QByteArrayView line) {
    QJsonParseError error{};
    // The trailing "\n" need not be cut off, since JSON allows white space after the object.
    const QJsonDocument document = QJsonDocument::fromJson(line.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return CommandResult::badRequest(u"不是一个 JSON 对象"_qs);
    const QJsonObject object = document.object();
    const QJsonValue version = object.value(QLatin1StringView("v"));
    // Compared as a double, 1 and 1.0 are the same version, while 1.5 and the string "1" are
    // refused.
    if (!version.isDouble() || version.toDouble() != Version)
        return CommandResult::badRequest(u"不支持的请求版本"_qs);
    const QJsonValue name = object.value(QLatin1StringView("cmd"));
    const CommandName* found = nullptr;
    for (const CommandName& c : Commands) {
        if (name.isString() && name.toString() == c.name)
            found = &c;
    }
    if (!found)
        return CommandResult::badRequest(u"未知的命令"_qs);

    CommandRequest request;
    request.command = found->command;
    for (auto it = object.begin(); it != object.end(); ++it) {
        // A misspelt key such as "langs" is refused here instead of being ignored, which would
        // speak the text in the default language. The key is cut to 32 characters to keep the
        // message short.
        if (it.key() != u"v" && it.key() != u"cmd" && !takes(request.command, it.key()))
            return CommandResult::badRequest(u"多余的字段 %1"_qs.arg(it.key().left(32)));
    }
    QString lang;
    // All four are read whatever the command is: the loop above has refused those it does not
    // take, so they are absent and stay empty.
    if (!readString(object, QLatin1StringView("entry"), request.entry) ||
        !readString(object, QLatin1StringView("path"), request.path) ||
        !readString(object, QLatin1StringView("text"), request.text) ||
        !readString(object, QLatin1StringView("lang"), lang))
        return CommandResult::badRequest(u"字段的类型不对"_qs);

    switch (request.command) {
    case Command::Play:
        // checkName sets only an upper limit, so an empty name has to be caught here.
        if (request.entry.isEmpty())
            return CommandResult::badRequest(u"没有语音的名称"_qs);
        if (const CommandResult r = CommandLimits::checkName(request.entry, u"名称"_qs); !r.ok())
            return r;
        // For Play the path is an optional fallback, so it is checked only when given; for
        // PlayFile checkPath itself refuses an empty one.
        if (!request.path.isEmpty()) {
            if (const CommandResult r = CommandLimits::checkPath(request.path); !r.ok())
                return r;
        }
        break;
    case Command::PlayFile:
        if (const CommandResult r = CommandLimits::checkPath(request.path); !r.ok())
            return r;
        break;
    case Command::Say:
        if (lang == u"en")
            request.language = ICommandTarget::Language::English;
        else if (!lang.isEmpty() && lang != u"zh")
            return CommandResult::badRequest(u"语言只能是 zh 或 en"_qs);
        if (const CommandResult r = CommandLimits::checkText(request.text); !r.ok())
            return r;
        break;
    case Command::Stop:
    case Command::Show:
        break;
    }
    return request;
}

} // namespace announcer
