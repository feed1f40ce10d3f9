// SPDX-License-Identifier: GPL-3.0-or-later
// The running copy's requests over the single-copy socket (see
// CommandRequest), on a command target that records what it is asked.
//
// Input: one line as a later start would send it, without its line break.
//
// Checked: every line gets one answer line that reads back; a request is
// carried out only when the answer says done, and at most one command runs;
// what is taken keeps to the limits (an absolute path, a text of at most
// CommandLimits::MaxText characters) and reads back from its own line.

#include "commandlimits.h"
#include "commandreply.h"
#include "fakecommandtarget.h"
#include "fuzzcheck.h"
#include "requesthandler.h"

#include <cstddef>
#include <cstdint>

using namespace announcer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray line(reinterpret_cast<const char*>(data), qsizetype(size));
    FakeCommandTarget target;
    target.list = {{u"欢迎语音"_qs, u"欢迎光临"_qs, true},
                   {u"工具"_qs, u"主页"_qs, false},
                   {u"a/b"_qs, u"c"_qs, true}};
    RequestHandler handler(target);
    const QByteArray answer = handler.answer(line);
    FUZZ_CHECK(answer.endsWith('\n') && answer.count('\n') == 1, answer);
    const std::optional<CommandResult> reply = CommandReply::fromLine(answer);
    FUZZ_CHECK(reply, answer);
    FUZZ_CHECK(target.calls.size() <= 1, target.calls.size());
    const bool ran = !target.calls.isEmpty();
    FUZZ_CHECK(ran == reply->ok(), answer);

    const auto parsed = CommandRequest::fromLine(line);
    if (const auto* request = std::get_if<CommandRequest>(&parsed)) {
        FUZZ_CHECK(request->path.isEmpty() || request->path.startsWith(u'/'), request->path);
        FUZZ_CHECK(QStringView(request->text).toUcs4().size() <= CommandLimits::MaxText,
                   request->text.size());
        const auto again = CommandRequest::fromLine(request->toLine().chopped(1));
        FUZZ_CHECK(std::holds_alternative<CommandRequest>(again) &&
                       std::get<CommandRequest>(again) == *request,
                   line);
    } else {
        FUZZ_CHECK(!ran, line);
    }
    return 0;
}
