// SPDX-License-Identifier: GPL-3.0-or-later
#include "remoteapi.h"

#include "remotekey.h"
#include "remotelog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <memory>

namespace announcer {

namespace {

using Reply = RemoteApi::Reply;

// Answers the remote page's HTTP requests: the page's files from memory, and JSON calls passed on
// to the program's IRemoteBackend. begin() judges a request by its head and returns either a
// finished reply or nothing, which means that the body is to go to finish(). finish() checks
// neither key nor method, so it must only follow a begin() that returned nothing. The parsers
// return nothing on bad input, which their handlers turn into a 400. The backend is reached
// through m_callBackend alone, and a false from it becomes a 503.
constexpr QByteArrayView ApiPrefix = "/api/";

// An API path with the one method it accepts; begin() copies that method into the Allow header of
// a 405.
struct Route {
    QByteArrayView path;
    QByteArrayView method;
};
// A new route needs its line here and a branch as well: in begin() if the head is enough to answer
// it, in finish() if it takes a body.
constexpr std::array Routes{
    Route{"/api/entries", "GET"}, Route{"/api/status", "GET"}, Route{"/api/play", "POST"},
    Route{"/api/say", "POST"},    Route{"/api/stop", "POST"},
};

// Compares exactly, so "/api/play/" finds nothing. The pointer leads into the constant table and
// stays valid.
const Route* findRoute(QByteArrayView path) {
    for (const Route& route : Routes) {
        if (route.path == path)
            return &route;
    }
    return nullptr;
}

// no-store keeps catalogue, status and error replies out of caches, so each poll gets a fresh
// answer.
Reply jsonReply(int status, const QJsonDocument& document) {
    return {status,
            "application/json; charset=utf-8",
            document.toJson(QJsonDocument::Compact),
            {{"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"}}};
}

Reply errorReply(int status, const QString& message) {
    return jsonReply(status, QJsonDocument(QJsonObject{{u"error"_qs, message}}));
}

Reply okReply() {
    return jsonReply(200, QJsonDocument(QJsonObject{{u"ok"_qs, true}}));
}

Reply busyReply() {
    return errorReply(503, u"the program did not answer in time"_qs);
}

// The page's files, with what keeps them to themselves: nothing but the
// program's own files and requests, never inside another site's frame.
Reply fileReply(const QString& resource, const QByteArray& contentType) {
    QFile file(resource);
    const bool opened = file.open(QIODevice::ReadOnly);
    Q_ASSERT(opened);
    // no-cache lets a browser keep a copy but makes it ask again before using it. The policy
    // starts from 'none', so content of a kind not listed, such as a font, stays blocked until it
    // is given an entry here.
    return {200,
            contentType,
            opened ? file.readAll() : QByteArray(),
            {{"Cache-Control", "no-cache"},
             {"X-Content-Type-Options", "nosniff"},
             {"X-Frame-Options", "DENY"},
             {"Referrer-Policy", "no-referrer"},
             {"Content-Security-Policy",
              "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data:; "
              "connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'"}}};
}

std::optional<QJsonObject> jsonObject(const QByteArray& body, const QStringList& keys) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    QJsonObject object = document.object();
    // Both lists are sorted so that the order of keys does not matter, and compared whole so that
    // a missing or an extra key fails alike.
    QStringList present = object.keys();
    present.sort();
    QStringList wanted = keys;
    wanted.sort();
    if (present != wanted)
        return std::nullopt;
    return object;
}

// Content-Length as a count of bytes; nothing for anything but digits.
std::optional<qint64> byteCount(QByteArrayView text) {
    // Eighteen digits stay below 10^18, and qint64 holds about 9.2 * 10^18, so the sum below
    // cannot overflow.
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    qint64 count = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        count = count * 10 + (c - '0');
    }
    return count;
}

} // namespace

// Reads the page's files once; requests are then served from m_files. A path added here is served
// without a key, since begin() looks here before it asks for one.
RemoteApi::RemoteApi(QByteArray key, BackendCall callBackend)
    : m_key{std::move(key)}
    , m_callBackend{std::move(callBackend)} {
    m_files.insert("/", fileReply(u":/remote/index.html"_qs, "text/html; charset=utf-8"));
    m_files.insert("/app.js", fileReply(u":/remote/app.js"_qs, "text/javascript; charset=utf-8"));
    m_files.insert("/app.css", fileReply(u":/remote/app.css"_qs, "text/css; charset=utf-8"));
}

// The order of the checks matters. Files come before the key, because the browser has to load the
// page before its script can send one. The route is looked up after the key, so a caller without
// it gets 401 for known and unknown API paths alike.
std::optional<Reply> RemoteApi::begin(const Head& head) {
    const auto file = m_files.constFind(head.path);
    if (file != m_files.constEnd()) {
        if (head.method == "GET" || head.method == "HEAD")
            return *file;
        Reply refused = errorReply(405, u"method not allowed"_qs);
        refused.headers.emplaceBack("Allow", "GET, HEAD");
        return refused;
    }
    if (!head.path.startsWith(ApiPrefix))
        return errorReply(404, u"not found"_qs);

    // One reading of the clock serves both isLocked() and fail(). The lock is tested before the
    // key, so a locked peer is refused even with the right one.
    const auto now = RemoteFailureLimiter::Clock::now();
    if (m_failures.isLocked(head.peer, now)) {
        Reply refused = errorReply(429, u"too many wrong keys: try again in a minute"_qs);
        refused.headers.emplaceBack("Retry-After", "60");
        return refused;
    }
    const std::optional<QByteArrayView> token = RemoteKey::bearerToken(head.authorization);
    if (!token || !RemoteKey::matches(*token, m_key)) {
        // A missing token counts as a failure just as a wrong one does. The result of fail()
        // decides only whether a line is logged; the reply is 401 either way.
        if (m_failures.fail(head.peer, now)) {
            qCInfo(lcRemote).noquote() << "Refusing" << head.peer << "for a minute after"
                                       << RemoteFailureLimiter::MaxFailures << "wrong keys";
        }
        Reply refused = errorReply(401, u"unauthorized"_qs);
        refused.headers.emplaceBack("WWW-Authenticate", "Bearer");
        return refused;
    }

    const Route* route = findRoute(head.path);
    if (!route)
        return errorReply(404, u"not found"_qs);
    if (head.method != route->method) {
        Reply refused = errorReply(405, u"method not allowed"_qs);
        refused.headers.emplaceBack("Allow", route->method.toByteArray());
        return refused;
    }
    // "identity" means no transfer coding and passes. Others, such as "chunked", are refused
    // because they carry no length to judge beforehand.
    if (!head.transferEncoding.isEmpty() &&
        QByteArrayView(head.transferEncoding).compare("identity", Qt::CaseInsensitive) != 0)
        return errorReply(411, u"a body needs a Content-Length"_qs);
    // An absent Content-Length passes here; finish() measures the body itself.
    if (!head.contentLength.isEmpty()) {
        const std::optional<qint64> length = byteCount(head.contentLength);
        if (!length)
            return errorReply(400, u"bad Content-Length"_qs);
        if (*length > MaxBody)
            return errorReply(413, u"the body is over 16 KiB"_qs);
    }
    if (route->path == "/api/entries")
        return entries();
    if (route->path == "/api/status")
        return status();
    // Just the POST routes get this far, and they need their body.
    return std::nullopt;
}

Reply RemoteApi::finish(const Head& head, const QByteArray& body) {
    // begin() saw at most a declared length; this tests the bytes that came.
    if (body.size() > MaxBody)
        return errorReply(413, u"the body is over 16 KiB"_qs);
    if (head.path == "/api/play")
        return play(body, head.peer);
    if (head.path == "/api/say")
        return say(body, head.peer);
    if (head.path == "/api/stop")
        return stop(body, head.peer);
    return errorReply(404, u"not found"_qs);
}

// Checks only the shape: an empty id passes, and the backend decides whether an entry has it.
std::optional<QString> RemoteApi::parsePlay(const QByteArray& body) {
    const std::optional<QJsonObject> object = jsonObject(body, {u"id"_qs});
    if (!object || !object->value(u"id").isString())
        return std::nullopt;
    return object->value(u"id").toString();
}

std::optional<RemoteApi::Speech> RemoteApi::parseSay(const QByteArray& body) {
    const std::optional<QJsonObject> object = jsonObject(body, {u"text"_qs, u"lang"_qs});
    if (!object)
        return std::nullopt;
    const QJsonValue text = object->value(u"text");
    const QJsonValue lang = object->value(u"lang");
    if (!text.isString() || !lang.isString())
        return std::nullopt;
    Speech speech;
    speech.text = text.toString();
    if (lang.toString() == u"zh")
        speech.language = IRemoteBackend::Language::Chinese;
    else if (lang.toString() == u"en")
        speech.language = IRemoteBackend::Language::English;
    else
        return std::nullopt;
    // Trimming serves the blank test only; the text is passed on with its outer spaces. Length is
    // counted in code points, so an emoji that takes two UTF-16 units counts as one character.
    if (speech.text.trimmed().isEmpty() || QStringView(speech.text).toUcs4().size() > MaxText)
        return std::nullopt;
    return speech;
}

// With no keys wanted, "{}" passes, while {"a": 1} and "[]" do not.
bool RemoteApi::parseStop(const QByteArray& body) {
    return body.isEmpty() || jsonObject(body, {}).has_value();
}

Reply RemoteApi::entries() {
    // The callback shares ownership of the result instead of pointing into this stack frame, so it
    // could still write safely if it ran after this function had given up waiting. The other
    // handlers hold their results the same way.
    auto result = std::make_shared<QList<IRemoteBackend::Entry>>();
    if (!m_callBackend([result](IRemoteBackend& backend) { *result = backend.entries(); }))
        return busyReply();
    QJsonArray list;
    for (const IRemoteBackend::Entry& entry : std::as_const(*result)) {
        list.append(QJsonObject{
            {u"id"_qs, entry.id}, {u"group"_qs, entry.group}, {u"caption"_qs, entry.caption}});
    }
    return jsonReply(200, QJsonDocument(list));
}

Reply RemoteApi::status() {
    auto result = std::make_shared<IRemoteBackend::Status>();
    if (!m_callBackend([result](IRemoteBackend& backend) { *result = backend.status(); }))
        return busyReply();
    QJsonObject next;
    if (result->next)
        next = QJsonObject{{u"time"_qs, result->next->time}, {u"file"_qs, result->next->file}};
    // Both keys are present in each reply, with null for nothing: an idle program with no schedule
    // gives {"next":null,"playing":null}.
    return jsonReply(
        200,
        QJsonDocument(QJsonObject{
            {u"playing"_qs, result->playing.isEmpty() ? QJsonValue() : QJsonValue(result->playing)},
            {u"next"_qs, result->next ? QJsonValue(next) : QJsonValue()}}));
}

Reply RemoteApi::play(const QByteArray& body, const QString& peer) {
    const std::optional<QString> id = parsePlay(body);
    if (!id)
        return errorReply(400, uR"(the body must be {"id": "…"})"_qs);
    // Two failures stay apart: a call that did not get through is 503, a call that ran and found
    // no entry is 404.
    auto found = std::make_shared<bool>(false);
    if (!m_callBackend(
            [found, id = *id, peer](IRemoteBackend& backend) { *found = backend.play(id, peer); }))
        return busyReply();
    return *found ? okReply() : errorReply(404, u"no such entry"_qs);
}

Reply RemoteApi::say(const QByteArray& body, const QString& peer) {
    const std::optional<Speech> speech = parseSay(body);
    if (!speech) {
        return errorReply(400, uR"(the body must be {"text": "…", "lang": "zh" or "en"}, )"
                               uR"(the text 1 to 2000 characters)"_qs);
    }
    // The inner optional is the backend's answer: empty means spoken, and a text is the reason,
    // sent to the phone as the error of a 503.
    auto refusal = std::make_shared<std::optional<QString>>();
    if (!m_callBackend([refusal, speech = *speech, peer](IRemoteBackend& backend) {
            *refusal = backend.say(speech.text, speech.language, peer);
        }))
        return busyReply();
    return *refusal ? errorReply(503, **refusal) : okReply();
}

Reply RemoteApi::stop(const QByteArray& body, const QString& peer) {
    if (!parseStop(body))
        return errorReply(400, u"the body must be empty or {}"_qs);
    // stopAll() returns nothing, so a call that got through counts as success.
    if (!m_callBackend([peer](IRemoteBackend& backend) { backend.stopAll(peer); }))
        return busyReply();
    return okReply();
}

} // namespace announcer
