// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandclient.h"

#include "appdatafolder.h"
#include "commandlimits.h"
#include "commandline.h"
#include "commandreply.h"
#include "singleinstance.h"
#include "translations.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace announcer {

namespace {

// Hands one command to the copy running for the data folder and turns every outcome into an exit
// code. A text to say is checked first, then the folder is found, the request goes out as one line
// through SingleInstance, and the reply line is read back as a result. Each failure passes through
// report(), which writes one line to standard error and returns the code it was given, so that
// callers can return it directly.
int report(const QString& text, int code) {
    std::fprintf(stderr, "announcer: %s\n", text.toLocal8Bit().constData());
    return code;
}

} // namespace

int sendCommand(int argc, char** argv, const CommandRequest& request) {
    QCoreApplication app(argc, argv);
    Translations::install();
    // Checked before the folder is looked up, so a refused text gets its reason without reaching
    // the running copy.
    if (request.command == CommandRequest::Command::Say) {
        if (const CommandResult checked = CommandLimits::checkText(request.text); !checked.ok())
            return report(checked.message, CommandLine::Refused);
    }
    const QString folder = AppDataFolder::find();
    SingleInstance instance(folder);
    const SingleInstance::Sent sent = instance.send(request.toLine());
    const QString where = QDir::toNativeSeparators(folder);
    switch (sent.status) {
    case SingleInstance::Sent::Status::NotRunning:
        return report(
            QCoreApplication::translate(
                "announcer::Program",
                "朔岚播报台没有在数据文件夹 %1 中运行；这个命令只交给运行中的程序，不会启动它。")
                .arg(where),
            CommandLine::NotRunning);
    // Kept apart from NotRunning so that a script can tell a copy that hangs from one that is
    // absent.
    case SingleInstance::Sent::Status::NoAnswer:
        return report(QCoreApplication::translate("announcer::Program",
                                                  "朔岚播报台在数据文件夹 %1 中运行，但没有响应。")
                          .arg(where),
                      CommandLine::NoAnswer);
    case SingleInstance::Sent::Status::Answered:
        break;
    }
    // A reply that cannot be parsed counts as Refused, never as Done.
    const std::optional<CommandResult> result = CommandReply::fromLine(sent.reply);
    if (!result)
        return report(QCoreApplication::translate(
                          "announcer::Program", "运行中的程序的回答无法理解（它的版本可能不同）。"),
                      CommandLine::Refused);
    if (!result->ok())
        return report(result->message, CommandLine::Refused);
    return CommandLine::Done;
}

} // namespace announcer
