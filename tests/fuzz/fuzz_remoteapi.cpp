// SPDX-License-Identifier: GPL-3.0-or-later
// The remote page's requests as the server hands them over: a method, a
// path, the Authorization, Content-Length and Transfer-Encoding headers and
// a body, one per line of the input (the body the rest), answered by a fresh
// RemoteApi over a recording backend.
//
// Checked: every answer is one of the API's statuses, JSON under /api/, and
// shares nothing with other sites (no CORS header, no cookie); nothing but
// "Bearer KEY" gets past 401; the backend hears only of well-formed
// commands: a play of an id the catalogue has, a text of 1 to 2000
// characters in Chinese or English.

#include "fakeremotebackend.h"
#include "fuzzcheck.h"
#include "remoteapi.h"
#include "remotekey.h"

#include <QJsonDocument>

#include <cstddef>
#include <cstdint>

using namespace announcer;

namespace {

constexpr QByteArrayView Key = "Zm9vYmFyZm9vYmFyZm9vYmFyZm9v";

void checkReply(const RemoteApi::Head& head, const RemoteApi::Reply& reply) {
    static const QList<int> statuses{200, 400, 401, 404, 405, 411, 413, 429, 503};
    FUZZ_CHECK(statuses.contains(reply.status), head.path << reply.status);
    for (const auto& [name, value] : reply.headers) {
        FUZZ_CHECK(!name.toLower().startsWith("access-control-") && name.toLower() != "set-cookie",
                   name);
    }
    if (head.path.startsWith("/api/") || reply.status != 200) {
        QJsonParseError error{};
        QJsonDocument::fromJson(reply.body, &error);
        FUZZ_CHECK(error.error == QJsonParseError::NoError, reply.body);
    }
    const std::optional<QByteArrayView> token = RemoteKey::bearerToken(head.authorization);
    const bool keyed = token && *token == Key;
    if (head.path.startsWith("/api/") && reply.status != 401)
        FUZZ_CHECK(keyed, head.authorization << reply.status);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<QByteArray> fields = input.split('\n');
    while (fields.size() < 6)
        fields.append(QByteArray());
    RemoteApi::Head head;
    head.method = fields[0];
    head.path = fields[1];
    head.authorization = fields[2];
    head.contentLength = fields[3];
    head.transferEncoding = fields[4];
    head.peer = u"10.0.0.1"_qs;
    const QByteArray body = input.sliced(
        std::min(input.size(), qsizetype(fields[0].size() + fields[1].size() + fields[2].size() +
                                         fields[3].size() + fields[4].size() + 5)));

    FakeRemoteBackend backend;
    RemoteApi api(Key.toByteArray(), [&](const std::function<void(IRemoteBackend&)>& work) {
        work(backend);
        return true;
    });
    const std::optional<RemoteApi::Reply> early = api.begin(head);
    const RemoteApi::Reply reply = early ? *early : api.finish(head, body);
    checkReply(head, reply);

    FUZZ_CHECK(backend.calls.size() <= 1, backend.calls);
    if (backend.calls.isEmpty())
        return 0;
    FUZZ_CHECK(reply.status == 200 && !early && head.method == "POST", reply.status);
    const QString call = backend.calls.front();
    if (head.path == "/api/play") {
        FUZZ_CHECK(backend.catalogue.find(RemoteApi::parsePlay(body).value_or(QString())), call);
    } else if (head.path == "/api/say") {
        const std::optional<RemoteApi::Speech> speech = RemoteApi::parseSay(body);
        FUZZ_CHECK(speech && !speech->text.trimmed().isEmpty() &&
                       QStringView(speech->text).toUcs4().size() <= RemoteApi::MaxText,
                   call);
    } else {
        FUZZ_CHECK(head.path == "/api/stop" && RemoteApi::parseStop(body), call);
    }
    return 0;
}
