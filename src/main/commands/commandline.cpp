// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"

#include "commandlimits.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace announcer {

namespace {

// Turns the program's arguments into one CommandLine value, and writes the help and version texts.
// Options defines the options once, and parse and helpText both register them through addTo, so
// the help lists what the parser accepts. parse goes from the raw arguments through the parser to
// the checks for repeated options and conflicting commands, and then fills in action and, for a
// command to send, request. The first check that fails returns through usage with Action::Error.
// Nothing is printed or sent here; the caller acts on the value returned.
struct Options {
    QCommandLineOption help{
        {u"h"_qs, u"help"_qs},
        QCoreApplication::translate("announcer::CommandLine", "显示这段帮助并退出。")};
    QCommandLineOption version{
        {u"v"_qs, u"version"_qs},
        QCoreApplication::translate("announcer::CommandLine", "显示版本并退出。")};
    QCommandLineOption minimized{
        u"minimized"_qs,
        QCoreApplication::translate("announcer::CommandLine",
                                    "启动时窗口隐藏在通知区域（托盘）；自动启动项使用它。")};
    QCommandLineOption show{
        u"show"_qs,
        QCoreApplication::translate("announcer::CommandLine",
                                    "把窗口带到前面（从托盘里出来）；没有运行的程序时打开一个。")};
    QCommandLineOption play{
        u"play"_qs,
        QCoreApplication::translate("announcer::CommandLine",
                                    "播放语音目录中名为 NAME 的语音（同名时播放列表中的第一个；"
                                    "用“分组/名称”指定分组），或者播放声音文件 NAME。"),
        u"NAME"_qs};
    QCommandLineOption say{u"say"_qs,
                           QCoreApplication::translate("announcer::CommandLine",
                                                       "用语音合成读出 TEXT，和“试听”一样。"),
                           u"TEXT"_qs};
    QCommandLineOption lang{
        u"lang"_qs,
        QCoreApplication::translate("announcer::CommandLine",
                                    "--say 的语言：zh（中文，默认）或 en（英文）。"),
        u"zh|en"_qs};
    QCommandLineOption stop{u"stop"_qs,
                            QCoreApplication::translate("announcer::CommandLine",
                                                        "立即停止正在播放的声音和语音合成。")};
    QCommandLineOption reading{
        u"reading"_qs,
        QCoreApplication::translate("announcer::CommandLine",
                                    "显示中文语音将怎样读 TEXT（拼音和声调），然后退出。"),
        u"TEXT"_qs};

    void addTo(QCommandLineParser& parser) const {
        // With this mode "-play x" means "--play x"; by default the parser would read it as the
        // short options p, l, a and y. "-h" and "-v" still work, being names of their own.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        for (const QCommandLineOption* option :
             {&help, &version, &minimized, &show, &play, &say, &lang, &stop, &reading})
            parser.addOption(*option);
    }
};

//! A --play argument written as a path ("/...", "./...", "../...").
bool looksLikePath(const QString& name) {
    // A slash further in does not make a path, because "GROUP/CAPTION" has one too: "sub/a.wav"
    // counts as a name, "./sub/a.wav" as a path.
    return name.startsWith(u'/') || name.startsWith(u"./") || name.startsWith(u"../");
}

// Resolves name against workingFolder and removes "." and ".." from the text: "../a.wav" in
// "/home/u" becomes "/home/a.wav". This has to happen before sending, because the running copy may
// have another working folder and CommandLimits::checkPath refuses a relative path.
QString absolute(const QString& name, const QString& workingFolder) {
    return QDir::cleanPath(QFileInfo(QDir(workingFolder), name).absoluteFilePath());
}

// Only action and error are set, the rest keeps its defaults, so a caller must look at action
// before it uses request.
CommandLine usage(const QString& why) {
    CommandLine line;
    line.action = CommandLine::Action::Error;
    line.error = why;
    return line;
}

} // namespace

CommandLine CommandLine::parse(const QStringList& arguments, const QString& workingFolder) {
    QCommandLineParser parser;
    const Options options;
    options.addTo(parser);
    // A value left out is named with what it should have been.
    if (arguments.size() > 1) {
        // Looking at the last argument is enough: anywhere else the parser takes the next argument
        // as the value, even one that begins with dashes. Both dash forms are compared, to match
        // the parsing mode set in addTo.
        const QString& last = arguments.constLast();
        for (const QCommandLineOption* option :
             {&options.play, &options.say, &options.lang, &options.reading}) {
            const QString name = option->names().constFirst();
            if (last == u"--"_qs + name || last == u"-"_qs + name)
                return usage(
                    QCoreApplication::translate("announcer::CommandLine", "--%1 %2：缺少 %2")
                        .arg(name, option->valueName()));
        }
    }
    // parse reports an error by its return value, where process would print it and end the program
    // itself.
    if (!parser.parse(arguments))
        return usage(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return usage(QCoreApplication::translate("announcer::CommandLine", "多余的参数：%1")
                         .arg(parser.positionalArguments().constFirst()));
    for (const QCommandLineOption* option :
         {&options.play, &options.say, &options.lang, &options.reading}) {
        // value() gives just the last of several values, so without this check "--play a --play b"
        // would drop a without a word.
        if (parser.values(*option).size() > 1)
            return usage(QCoreApplication::translate("announcer::CommandLine", "--%1 只能给一次")
                             .arg(option->names().constLast()));
    }

    CommandLine line;
    // Help and version are answered before commands are counted, so "--help --play x --stop" shows
    // the help. Unknown, surplus or repeated arguments have been refused by then.
    if (parser.isSet(options.help)) {
        line.action = Action::Help;
        return line;
    }
    if (parser.isSet(options.version)) {
        line.action = Action::Version;
        return line;
    }
    // "--play x --stop" counts 2 and is refused, and so is "--minimized --play x". --lang is left
    // out of the count because it belongs to --say and has its own check below.
    int commands = 0;
    for (const QCommandLineOption* option : {&options.play, &options.say, &options.stop,
                                             &options.reading, &options.show, &options.minimized})
        commands += parser.isSet(*option) ? 1 : 0;
    if (commands > 1)
        return usage(QCoreApplication::translate("announcer::CommandLine", "一次只能给一个命令"));
    if (parser.isSet(options.lang) && !parser.isSet(options.say))
        return usage(
            QCoreApplication::translate("announcer::CommandLine", "--lang 只和 --say 一起使用"));

    if (parser.isSet(options.reading)) {
        line.action = Action::Reading;
        line.readingText = parser.value(options.reading);
        return line;
    }
    // With none of the commands below, action stays Run. --show sets nothing, so it gives the same
    // value as no option at all.
    line.minimized = parser.isSet(options.minimized);
    if (parser.isSet(options.play)) {
        const QString name = parser.value(options.play);
        if (name.isEmpty())
            return usage(QCoreApplication::translate("announcer::CommandLine",
                                                     "--play 需要语音的名称或文件"));
        line.action = Action::Send;
        if (looksLikePath(name)) {
            line.request.command = CommandRequest::Command::PlayFile;
            line.request.path = absolute(name, workingFolder);
        } else {
            // A bare name is an entry's; a file of that name in the working
            // folder plays when the catalogue has no such entry.
            line.request.command = CommandRequest::Command::Play;
            line.request.entry = name;
            if (QFileInfo(QDir(workingFolder), name).isFile())
                line.request.path = absolute(name, workingFolder);
        }
    } else if (parser.isSet(options.say)) {
        line.action = Action::Send;
        line.request.command = CommandRequest::Command::Say;
        // The text goes out as given; its length and emptiness are checked when
        // CommandRequest::fromLine reads the request.
        line.request.text = parser.value(options.say);
        const QString lang = parser.value(options.lang);
        // An empty value covers both a missing --lang and --lang "", and leaves the request's
        // default language.
        if (lang == u"en")
            line.request.language = ICommandTarget::Language::English;
        else if (!lang.isEmpty() && lang != u"zh")
            return usage(
                QCoreApplication::translate("announcer::CommandLine", "--lang 只能是 zh 或 en"));
    } else if (parser.isSet(options.stop)) {
        line.action = Action::Send;
        line.request.command = CommandRequest::Command::Stop;
    }
    return line;
}

QString CommandLine::helpText() {
    QCommandLineParser parser;
    const Options options;
    options.addTo(parser);
    parser.setApplicationDescription(QCoreApplication::translate(
        "announcer::CommandLine",
        "朔岚播报台：网吧前台的语音播报。\n"
        "不带选项时打开窗口；同一个数据文件夹的程序已经在运行时，把它的窗口带到前面。\n"
        "--play、--say、--stop 交给已经运行的程序执行；没有运行的程序时不会启动新的。"));
    // The parser takes the program's name from the application object, so one must exist before
    // this call.
    QString text = parser.helpText();
    // The parser names the program by its full path; the command is "announcer".
    const qsizetype usageEnd = text.indexOf(u'\n');
    text.replace(0, usageEnd,
                 QCoreApplication::translate("announcer::CommandLine", "用法：announcer [选项]"));
    // This matches Qt's English heading; if a Qt translation is loaded, nothing matches and the
    // parser's own heading stays.
    text.replace(u"\nOptions:\n"_qs,
                 QCoreApplication::translate("announcer::CommandLine", "\n选项：\n"));
    // These numbers repeat CommandLine::ExitCode as text, so a code changed there must be changed
    // here too.
    text += QCoreApplication::translate(
        "announcer::CommandLine",
        "\n退出码：\n"
        "  0  完成\n"
        "  1  运行中的程序没有执行：语音目录中没有这个名称、文件不存在、文字太长等（见标准错误）\n"
        "  2  参数不对\n"
        "  3  这个数据文件夹没有运行中的程序\n"
        "  4  运行中的程序没有响应");
    return text;
}

QString CommandLine::versionText() {
    // The macro must be a string literal, since the compiler joins it to the prefix.
    return QString::fromUtf8("announcer " ANNOUNCER_VERSION_TEXT);
}

} // namespace announcer
