// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"
#include "commandreply.h"
#include "commandrequest.h"
#include "fakecommandtarget.h"
#include "requesthandler.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace announcer;

namespace {

using Error = CommandResult::Error;
using Command = CommandRequest::Command;

//! The error a line is refused with, or None.
Error refusal(const QByteArray& line) {
    // The parser gives back either a request or the result that refuses it. Only the second
    // carries an error, so a line that parses becomes None and both outcomes fit one table column.
    const auto parsed = CommandRequest::fromLine(line);
    return std::holds_alternative<CommandResult>(parsed) ? std::get<CommandResult>(parsed).error
                                                         : Error::None;
}

// Goes through toLine so that line breaks and quotes in the text get escaped by the program's own
// writer. The last character cut off is the newline toLine adds, since the rows hold lines without
// it.
QByteArray sayLine(const QString& text) {
    CommandRequest request;
    request.command = Command::Say;
    request.text = text;
    return request.toLine().chopped(1);
}

} // namespace

// Checks the command path in pieces: request lines and replies as text, requests carried out on a
// fake target, pausing, and program arguments turned into requests. The larger tests are tables: a
// function ending in _data fills the rows and the function of the same name runs once for each, so
// a new case is usually just a new row. No state is kept between rows; the target and the
// temporary folder are made anew where they are needed.
class TestCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requestLines_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("error");
        // The error travels as an int because the column is declared as one; the type streamed
        // here must match the type in addColumn and in QFETCH.
        const auto row = [](const char* name, QByteArray line, Error error) {
            QTest::newRow(name) << line << int(error);
        };
        row("play", R"({"v":1,"cmd":"play","entry":"欢迎光临"})", Error::None);
        row("play, with the file it names", R"({"v":1,"cmd":"play","entry":"a","path":"/h/a"})",
            Error::None);
        // The version comes last here: the order of the keys must not matter.
        row("play a file", R"({"cmd":"playFile","path":"/h/a.wav","v":1})", Error::None);
        row("say, Chinese by default", R"({"v":1,"cmd":"say","text":"请到前台"})", Error::None);
        row("say in English", R"({"v":1,"cmd":"say","text":"hi","lang":"en"})", Error::None);
        row("stop", R"({"v":1,"cmd":"stop"})", Error::None);
        row("show", R"({"v":1,"cmd":"show"})", Error::None);
        row("the start's own line", "activate", Error::BadRequest);
        // Valid JSON, yet refused, because a request has to be an object.
        row("not an object", R"([1,2])", Error::BadRequest);
        row("cut short", "{\"v\":1,\"cmd\":\"st", Error::BadRequest);
        row("a later version", R"({"v":2,"cmd":"stop"})", Error::BadRequest);
        row("no version", R"({"cmd":"stop"})", Error::BadRequest);
        row("a version as text", R"({"v":"1","cmd":"stop"})", Error::BadRequest);
        row("an unknown command", R"({"v":1,"cmd":"quit"})", Error::BadRequest);
        // The key is a known one, but stop takes no path. An extra field refuses the whole line
        // instead of being ignored.
        row("a field another command takes", R"({"v":1,"cmd":"stop","path":"/a"})",
            Error::BadRequest);
        row("a name that is a number", R"({"v":1,"cmd":"play","entry":5})", Error::BadRequest);
        row("no name", R"({"v":1,"cmd":"play","entry":""})", Error::BadRequest);
        row("a relative path", R"({"v":1,"cmd":"playFile","path":"a.wav"})", Error::BadRequest);
        // In a raw string the escape stays as six plain characters, so the line itself holds no
        // NUL byte. It appears only once the JSON is decoded, which means the check has to look at
        // the decoded path.
        row("a path with a NUL", R"({"v":1,"cmd":"playFile","path":"/a\u0000.sh"})",
            Error::BadRequest);
        // The slash and 4096 letters make a path of 4097 characters.
        row("a path too long",
            "{\"v\":1,\"cmd\":\"playFile\",\"path\":\"/" + QByteArray(4096, 'a') + "\"}",
            Error::BadRequest);
        row("a name too long",
            "{\"v\":1,\"cmd\":\"play\",\"entry\":\"" + QByteArray(1025, 'a') + "\"}",
            Error::BadRequest);
        row("another language", R"({"v":1,"cmd":"say","text":"hi","lang":"fr"})",
            Error::BadRequest);
        // An ordinary literal, not a raw one, so that the two escapes become the bytes FF and FE,
        // which cannot occur in UTF-8.
        row("not UTF-8", "{\"v\":1,\"cmd\":\"say\",\"text\":\"\xff\xfe\"}", Error::BadRequest);
        // The line is well formed, so the error is TextEmpty and not BadRequest: text made only of
        // white space counts as empty.
        row("nothing to say", sayLine(u" \r\n "_qs), Error::TextEmpty);
        // The limit is inclusive: 2000 characters pass, and the row with 2001 is refused.
        row("the longest text", sayLine(QString(2000, u'字')), Error::None);
        // Characters, not UTF-16 units: 2000 of them outside the BMP.
        row("the longest text, in emoji", sayLine(QString::fromUcs4(U"😀").repeated(2000)),
            Error::None);
        row("a text too long", sayLine(QString(2001, u'字')), Error::TextTooLong);
    }
    void requestLines() {
        QFETCH(QByteArray, line);
        QFETCH(int, error);
        QCOMPARE(int(refusal(line)), error);
        // What is taken is sent back as it came.
        const auto parsed = CommandRequest::fromLine(line);
        // Refused rows end here; only an accepted request has something to send back.
        if (const auto* request = std::get_if<CommandRequest>(&parsed)) {
            const QByteArray again = request->toLine();
            // A newline ends a message, so exactly one may appear, at the very end. One left
            // unescaped inside a text would split the request in two.
            QVERIFY(again.endsWith('\n') && again.count('\n') == 1);
            const auto back = CommandRequest::fromLine(again.chopped(1));
            QVERIFY(std::holds_alternative<CommandRequest>(back));
            // Compares the requests and not the bytes, since the line written again may order its
            // keys differently or spell out a default.
            QCOMPARE(std::get<CommandRequest>(back), *request);
        }
    }

    void replies() {
        // The name with a quote and a newline is the hard case: both must be escaped for the reply
        // to stay on one line and come back unchanged.
        for (const CommandResult& result :
             {CommandResult::done(), CommandResult::unknownEntry(u"x\"\n"_qs),
              CommandResult::notASound(u"主页"_qs), CommandResult::fileMissing(u"/a"_qs),
              CommandResult::textEmpty(), CommandResult::textTooLong(2001, 2000),
              CommandResult::nothingPlaying(), CommandResult::badRequest(u"x"_qs),
              CommandResult::failed(u"espeak"_qs)}) {
            const QByteArray line = CommandReply::toLine(result);
            QCOMPARE(line.count('\n'), 1);
            // Reading a reply gives an optional, empty when the line is not a reply, so the
            // expected result is wrapped in one too.
            QCOMPARE(CommandReply::fromLine(line), std::optional(result));
        }
        // None of these may pass as a reply: no text, no JSON, an object without the field, a
        // field of the wrong type, and an array.
        for (const char* line : {"", "ok", "{}", R"({"ok":"yes"})", "[true]"})
            QVERIFY2(!CommandReply::fromLine(line), line);
    }

    //! Requests carried out on a target, with the origin 命令行, and the
    //! answer each gets.
    void requestsRunOnTheTarget_data() {
        // The call column is the recorded call's name and argument joined by a space, or empty
        // when the target must not be asked at all.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("error");
        const auto row = [](const char* name, const QByteArray& line, const char* call,
                            Error error) {
            QTest::newRow(name) << line << QString::fromUtf8(call) << int(error);
        };
        row("a caption", R"({"v":1,"cmd":"play","entry":"欢迎光临"})", "entry g1|欢迎光临",
            Error::None);
        // Both g1 and g2 have this caption; g1 wins because its entry stands earlier in the
        // target's list.
        row("a shared caption: the first in the list", R"({"v":1,"cmd":"play","entry":"同名"})",
            "entry g1|同名", Error::None);
        row("a shared caption in a group", R"({"v":1,"cmd":"play","entry":"g2/同名"})",
            "entry g2|同名", Error::None);
        // The group's own name holds a slash. Splitting at the first one would look for b/c in
        // group a and find nothing.
        row("a group with a slash", R"({"v":1,"cmd":"play","entry":"a/b/c"})", "entry a/b|c",
            Error::None);
        // There is no group called 1, so the whole text has to be tried as a caption as well.
        row("a caption with a slash", R"({"v":1,"cmd":"play","entry":"1/2"})", "entry g1|1/2",
            Error::None);
        row("a web address", R"({"v":1,"cmd":"play","entry":"主页"})", "", Error::NotASound);
        row("no such caption", R"({"v":1,"cmd":"play","entry":"无"})", "", Error::UnknownEntry);
        // The name is not in the list, so the path sent along with it is played instead.
        row("no such caption, but the file", R"({"v":1,"cmd":"play","entry":"无","path":"FILE"})",
            "file FILE", Error::None);
        row("a file", R"({"v":1,"cmd":"playFile","path":"FILE"})", "file FILE", Error::None);
        row("a missing file", R"({"v":1,"cmd":"playFile","path":"/nowhere/a.wav"})", "",
            Error::FileMissing);
        row("say", R"({"v":1,"cmd":"say","text":"请到前台","lang":"en"})", "say en 请到前台",
            Error::None);
        // FAIL in the line makes the test set a failing result on the target; no call is expected
        // to be recorded then.
        row("say, and the engine fails", R"({"v":1,"cmd":"say","text":"FAIL"})", "", Error::Failed);
        // The space at the end belongs there: the argument is empty, but the joining space is
        // still added.
        row("stop", R"({"v":1,"cmd":"stop"})", "stop ", Error::None);
        row("show", R"({"v":1,"cmd":"show"})", "show ", Error::None);
        row("not a request", "activate please", "", Error::BadRequest);
    }
    void requestsRunOnTheTarget() {
        QFETCH(QByteArray, line);
        QFETCH(QString, call);
        QFETCH(int, error);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"a.wav"_qs);
        // Opening for writing creates the file, and the temporary QFile closes it at the end of
        // the statement. An empty file is enough, as nothing is really played.
        QFile(file).open(QIODevice::WriteOnly);
        line.replace("FILE", file.toUtf8());
        call.replace(u"FILE"_qs, file);

        FakeCommandTarget target;
        // The order matters to the rows: the first of the two shared captions must be the one in
        // g1. The false entry is the one that is not a sound.
        target.list = {{u"g1"_qs, u"欢迎光临"_qs, true}, {u"g1"_qs, u"主页"_qs, false},
                       {u"g1"_qs, u"同名"_qs, true},     {u"g2"_qs, u"同名"_qs, true},
                       {u"a/b"_qs, u"c"_qs, true},       {u"g1"_qs, u"1/2"_qs, true}};
        if (line.contains("FAIL"))
            target.sayResult = CommandResult::failed(u"no voice"_qs);
        RequestHandler handler(target);
        // The answer is read back through the reply parser, so each row also covers the way
        // replies are written.
        const std::optional<CommandResult> reply = CommandReply::fromLine(handler.answer(line));
        QVERIFY(reply);
        QCOMPARE(int(reply->error), error);
        // A message is present exactly when the request was not carried out.
        QCOMPARE(reply->ok(), reply->message.isEmpty());
        QCOMPARE(target.calls.size(), call.isEmpty() ? 0 : 1);
        if (!call.isEmpty()) {
            const FakeCommandTarget::Call& made = target.calls.constFirst();
            QCOMPARE(made.what + u' ' + made.argument, call);
            if (made.what != u"show")
                QCOMPARE(made.origin, PlayOrigin::CommandLine);
        }
    }

    void togglePause() {
        FakeCommandTarget target;
        // With no file set there is nothing to toggle, so the first call has to report that.
        QCOMPARE(target.togglePause(PlayOrigin::MediaControl).error, Error::NothingPlaying);
        target.now.file = u"/a.wav"_qs;
        target.now.state = ICommandTarget::State::Playing;
        QVERIFY(target.togglePause(PlayOrigin::MediaControl).ok());
        QCOMPARE(target.now.state, ICommandTarget::State::Paused);
        QVERIFY(target.togglePause(PlayOrigin::MediaControl).ok());
        QCOMPARE(target.now.state, ICommandTarget::State::Playing);
        QCOMPARE(target.calls.last().origin, PlayOrigin::MediaControl);
    }

    void commandLines_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("request");
        using A = CommandLine::Action;
        // The request text describes what is expected: the command and its fields for Send, the
        // word minimized or nothing for Run.
        const auto row = [](const char* name, QStringList arguments, A action,
                            const char* request = "") {
            QTest::newRow(name) << arguments << int(action) << QString::fromUtf8(request);
        };
        row("the window", {}, A::Run);
        row("minimised", {u"--minimized"_qs}, A::Run, "minimized");
        row("minimised, one dash", {u"-minimized"_qs}, A::Run, "minimized");
        row("shown", {u"--show"_qs}, A::Run);
        row("help", {u"--help"_qs}, A::Help);
        row("help, short", {u"-h"_qs}, A::Help);
        row("version", {u"--version"_qs}, A::Version);
        row("version, short", {u"-v"_qs}, A::Version);
        // Help wins even though a valid command stands before it.
        row("help before another option", {u"--stop"_qs, u"--help"_qs}, A::Help);
        row("reading", {u"--reading"_qs, u"银行"_qs}, A::Reading);
        // Ends in a space because the path after the name is empty: no file of that name lies in
        // the folder.
        row("a caption", {u"--play"_qs, u"欢迎光临"_qs}, A::Send, "play 欢迎光临 ");
        row("a caption in a group", {u"--play=欢迎语音/新会员"_qs}, A::Send,
            "play 欢迎语音/新会员 ");
        // The test creates here.wav in the folder, so the name is sent together with the file's
        // full path. The receiver can then try the caption first and fall back to the file.
        row("a caption a file in the folder also has", {u"--play"_qs, u"here.wav"_qs}, A::Send,
            "play here.wav DIR/here.wav");
        // Written as a path, so it becomes playFile with no entry, hence the two spaces. The dots
        // are resolved against the folder by text alone: neither sub nor a.wav exists there.
        row("a path", {u"--play"_qs, u"./sub/../a.wav"_qs}, A::Send, "playFile  DIR/a.wav");
        row("an absolute path", {u"--play"_qs, u"/x/a.wav"_qs}, A::Send, "playFile  /x/a.wav");
        row("say", {u"--say"_qs, u"请到前台"_qs}, A::Send, "say 请到前台 zh");
        row("say in English", {u"--say"_qs, u"hi"_qs, u"--lang"_qs, u"en"_qs}, A::Send,
            "say hi en");
        row("stop", {u"--stop"_qs}, A::Send, "stop");
        row("an unknown option", {u"--bogus"_qs}, A::Error);
        row("an argument of none", {u"欢迎光临"_qs}, A::Error);
        row("a value missing", {u"--play"_qs}, A::Error);
        row("an empty name", {u"--play"_qs, u""_qs}, A::Error);
        row("two commands", {u"--stop"_qs, u"--play"_qs, u"x"_qs}, A::Error);
        // Starting minimised belongs to running the window, so it cannot be combined with a
        // command to send.
        row("a command and the tray", {u"--minimized"_qs, u"--say"_qs, u"x"_qs}, A::Error);
        row("two plays", {u"--play"_qs, u"a"_qs, u"--play"_qs, u"b"_qs}, A::Error);
        row("a language without speech", {u"--lang"_qs, u"en"_qs}, A::Error);
        row("another language", {u"--say"_qs, u"x"_qs, u"--lang"_qs, u"fr"_qs}, A::Error);
    }
    void commandLines() {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QString, request);
        QTemporaryDir dir;
        QFile(dir.filePath(u"here.wav"_qs)).open(QIODevice::WriteOnly);
        request.replace(u"DIR"_qs, dir.path());
        // The first argument is the program's own path, as in argv, and is not read as an option.
        arguments.prepend(u"/usr/bin/announcer"_qs);
        // The folder is passed in, so relative names resolve against the temporary one and not the
        // directory the test was started from.
        const CommandLine line = CommandLine::parse(arguments, dir.path());
        QCOMPARE(int(line.action), action);
        QCOMPARE(line.error.isEmpty(), line.action != CommandLine::Action::Error);
        if (line.action == CommandLine::Action::Run)
            QCOMPARE(line.minimized, request == u"minimized");
        // The remaining actions send nothing, so there is no request to compare.
        if (line.action != CommandLine::Action::Send)
            return;
        const CommandRequest& r = line.request;
        QString got;
        switch (r.command) {
        case Command::Play:
            got = u"play "_qs + r.entry + u' ' + r.path;
            break;
        case Command::PlayFile:
            got = u"playFile  "_qs + r.path;
            break;
        case Command::Say:
            got = u"say "_qs + r.text +
                  (r.language == ICommandTarget::Language::English ? u" en"_qs : u" zh"_qs);
            break;
        case Command::Stop:
            got = u"stop"_qs;
            break;
        case Command::Show:
            got = u"show"_qs;
            break;
        }
        QCOMPARE(got, request);
    }
};

// Runs without a GUI application, so no display is needed. The moc include after it is required
// because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestCommands)
#include "test_commands.moc"
