// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakeremotebackend.h"
#include "httptestclient.h"
#include "remotefailurelimiter.h"
#include "remotekey.h"
#include "remoteserver.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

#include <unistd.h>

using namespace announcer;
using namespace std::chrono_literals;

//! {"id": "ID"}
static QByteArray PlayBody(const QString& id) {
    // Compact form has no spaces or line breaks, so the body for id X is exactly {"id":"X"}.
    return QJsonDocument(QJsonObject{{u"id"_qs, id}}).toJson(QJsonDocument::Compact);
}

//! The remote page's server on loopback, driven by a client that sends what
//! it is told byte for byte, over a backend that records its calls.
class TestRemoteServer : public QObject {
    Q_OBJECT
private:
    // A running server with its own backend and key, so that no calls or failure counts pass from
    // one test to the next. Members are built in the order of declaration and destroyed in
    // reverse: the backend exists before the server that is given it and outlives it.
    struct Server {
        FakeRemoteBackend backend;
        RemoteServer server;
        QByteArray key{RemoteKey::generate()};

        // Port 0 lets the system choose a free one, which port() then tells. The key is already
        // made when the body runs, as its initializer comes before. A test that needs a hung
        // backend to be given up on sooner passes a shorter limit.
        explicit Server(std::chrono::milliseconds backendLimit = 5s)
            : server{backend, {true, backendLimit}} {
            if (!server.start(0, key))
                qFatal("the server does not start: %s", qPrintable(server.errorString()));
        }
        [[nodiscard]] quint16 port() const { return server.port(); }
        HttpTestResponse send(const QByteArray& request, const char* source = "127.0.0.1") {
            return HttpTestSend(port(), request, source);
        }
        // Takes an entry's position and looks its id up in the backend, so tests need not know the
        // ids.
        HttpTestResponse play(qsizetype entry, const char* source = "127.0.0.1") {
            return send(HttpTestRequest("POST", "/api/play", key, PlayBody(backend.id(entry))),
                        source);
        }
    };

    //! No response lets another site's page read it or carries a cookie.
    static void checkNothingShared(const HttpTestResponse& response) {
        for (auto it = response.headers.cbegin(); it != response.headers.cend(); ++it) {
            // The prefix covers the whole family of CORS headers, not just
            // Access-Control-Allow-Origin. Both checks compare with names in small letters.
            QVERIFY2(!it.key().startsWith("access-control-"), it.key().constData());
            QVERIFY2(it.key() != "set-cookie", it.value().constData());
        }
    }

    //! How many of connections the server holds open.
    static int openCount(std::vector<std::unique_ptr<HttpTestConnection>>& connections) {
        int open = 0;
        for (auto& connection : connections)
            open += connection->isConnected() && !connection->isClosed();
        return open;
    }

private Q_SLOTS:
    // Each row is a raw request, the status it must get and the calls the backend must have
    // recorded. Rows that name no calls expect none, so a refusal also has to leave the backend
    // untouched.
    void answers_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("calls");

        // {KEY} and {ID} stand for the server's key and the first entry's id.
        const QByteArray key = "{KEY}";
        const auto row = [](const char* name, const QByteArray& request, int status,
                            const QStringList& calls = {}) {
            QTest::newRow(name) << request << status << calls;
        };
        // The key is sent unless a row passes {} for it, which makes the request one without a
        // key.
        const auto post = [&](const QByteArray& path, const QByteArray& body,
                              const QByteArray& withKey = "{KEY}") {
            return HttpTestRequest("POST", path, withKey, body);
        };
        // The JSON writer escapes what the text needs, such as the line break in the row of
        // spaces.
        const auto say = [&](const QString& text, const char* lang) {
            return post("/api/say",
                        QJsonDocument(QJsonObject{{u"text"_qs, text},
                                                  {u"lang"_qs, QString::fromLatin1(lang)}})
                            .toJson(QJsonDocument::Compact));
        };

        row("the page", HttpTestRequest("GET", "/"), 200);
        row("the page's script", HttpTestRequest("GET", "/app.js"), 200);
        row("the page's style", HttpTestRequest("GET", "/app.css"), 200);
        row("the page posted to", HttpTestRequest("POST", "/", {}, "x"), 405);
        row("a file that is not there", HttpTestRequest("GET", "/favicon.ico"), 404);
        // The path goes out as written; a browser would have resolved the dots before sending it.
        row("a path out of the page", HttpTestRequest("GET", "/../../etc/passwd"), 404);

        row("no key", HttpTestRequest("GET", "/api/entries"), 401);
        row("a wrong key",
            HttpTestRequest("GET", "/api/entries", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"),
            401);
        // One character short and, below, one too many: a comparison over the shorter length would
        // accept both.
        row("the key less its last character", HttpTestRequest("GET", "/api/entries", "{KEY-1}"),
            401);
        row("the key and one character more", HttpTestRequest("GET", "/api/entries", key + "A"),
            401);
        row("an empty key", HttpTestRequest("GET", "/api/entries", ""), 401);
        row("the key in the query", HttpTestRequest("GET", "/api/entries?key={KEY}"), 401);
        row("the key as Basic",
            HttpTestRequest("GET", "/api/entries", {}, {}, {"Authorization: Basic {KEY}"}), 401);
        row("the key in a cookie",
            HttpTestRequest("GET", "/api/entries", {}, {}, {"Cookie: key={KEY}"}), 401);
        row("the key without a scheme",
            HttpTestRequest("GET", "/api/entries", {}, {}, {"Authorization: {KEY}"}), 401);
        row("the scheme in small letters",
            HttpTestRequest("GET", "/api/entries", {}, {}, {"Authorization: bearer  {KEY}"}), 200);
        // The key is checked before the path. Without it an unknown call looks like a known one,
        // 401; with it the answer is 404.
        row("an unknown call without a key", HttpTestRequest("GET", "/api/files"), 401);
        row("an unknown call", HttpTestRequest("GET", "/api/files", key), 404);

        row("entries", HttpTestRequest("GET", "/api/entries", key), 200);
        row("status", HttpTestRequest("GET", "/api/status", key), 200);
        row("play by GET", HttpTestRequest("GET", "/api/play", key), 405);
        row("entries by POST", post("/api/entries", "{}"), 405);

        row("play", post("/api/play", R"({"id":"{ID}"})"), 200, {u"play {ID} 127.0.0.1"_qs});
        row("play without a key", post("/api/play", R"({"id":"{ID}"})", {}), 401);
        // A string that names no entry is 404, while a body of the wrong shape, as in the rows
        // after the next, is 400.
        row("play an unknown id", post("/api/play", R"({"id":"nope"})"), 404);
        row("play a path", post("/api/play", R"({"id":"/srv/voice/a.wav"})"), 404);
        row("play an id that is a number", post("/api/play", R"({"id":1})"), 400);
        // The id is good here; the member beside it is enough to have the request refused and
        // nothing played.
        row("play with another member", post("/api/play", R"({"id":"{ID}","path":"/x.wav"})"), 400);
        row("play a form", post("/api/play", "id={ID}"), 400);
        row("play an array", post("/api/play", R"(["{ID}"])"), 400);
        row("play an empty body", post("/api/play", ""), 400);
        row("play without a body", HttpTestRequest("POST", "/api/play", key), 400);
        // The bytes FF and FE occur in no UTF-8 text, so the body cannot be read as JSON.
        row("play text that is not UTF-8", post("/api/play", "{\"id\":\"\xff\xfe\"}"), 400);

        row("say in Chinese", say(u"欢迎光临"_qs, "zh"), 200, {u"say zh 欢迎光临 127.0.0.1"_qs});
        row("say in English", say(u"Welcome"_qs, "en"), 200, {u"say en Welcome 127.0.0.1"_qs});
        // Exactly at the limit, and 6000 bytes in UTF-8, so well below the limit of 16 KiB on the
        // body.
        const QString longest(2000, u'字');
        row("say 2000 characters", say(longest, "zh"), 200,
            {u"say zh "_qs + longest + u" 127.0.0.1"_qs});
        // Each of these takes two UTF-16 units, so the string's size() is 4000 for 2000
        // characters. A limit on size() would wrongly refuse it.
        QString astral;
        for (int i = 0; i < 2000; ++i)
            astral += u"😀"_qs;
        row("say 2000 characters beyond 16 bits", say(astral, "zh"), 200,
            {u"say zh "_qs + astral + u" 127.0.0.1"_qs});
        row("say 2001 characters", say(longest + u'字', "zh"), 400);
        row("say an empty text", say({}, "zh"), 400);
        row("say only spaces", say(u"  \n "_qs, "zh"), 400);
        row("say in another language", say(u"Bonjour"_qs, "fr"), 400);
        row("say without a language", post("/api/say", R"({"text":"hi"})"), 400);
        row("say a text that is a number", post("/api/say", R"({"text":5,"lang":"zh"})"), 400);

        // Stop needs no arguments: an empty body, no body and {} all do the same, but a member it
        // does not know is refused.
        row("stop", post("/api/stop", ""), 200, {u"stop 127.0.0.1"_qs});
        row("stop without a body", HttpTestRequest("POST", "/api/stop", key), 200,
            {u"stop 127.0.0.1"_qs});
        row("stop with {}", post("/api/stop", "{}"), 200, {u"stop 127.0.0.1"_qs});
        row("stop with a member", post("/api/stop", R"({"all":true})"), 400);
        row("stop without a key", post("/api/stop", "", {}), 401);

        // 16384 spaces are within the limit and fail only as JSON, with 400. One byte more is
        // refused for its size, with 413.
        row("a body of 16 KiB", post("/api/play", QByteArray(16 * 1024, ' ')), 400);
        row("a body over 16 KiB", post("/api/play", QByteArray(16 * 1024 + 1, ' ')), 413);
        // The key comes before the size as well: a client without one gets 401 and does not learn
        // of the limit.
        row("a body over 16 KiB without a key", post("/api/play", QByteArray(64 * 1024, ' '), {}),
            401);
        // The body is written out in chunks by hand, one of 2 bytes and the closing one of 0. The
        // server wants a Content-Length and answers 411, even to a client with the key.
        row("a chunked body",
            HttpTestRequest("POST", "/api/stop", key, {}, {"Transfer-Encoding: chunked"}) +
                "2\r\n{}\r\n0\r\n\r\n",
            411);
        // A browser sends this preflight without the key, to ask whether the real request may
        // follow. An answer without access-control headers, which answers() checks for, makes it
        // stop there.
        row("another site's preflight",
            HttpTestRequest("OPTIONS", "/api/say", {}, {},
                            {"Origin: http://evil.example", "Access-Control-Request-Method: POST",
                             "Access-Control-Request-Headers: authorization"}),
            401);
        // A text/plain post needs no preflight, so a browser would send it straight away. What
        // stops it is that the other site has no key to put in.
        row("another site's form",
            HttpTestRequest("POST", "/api/say", {}, R"({"text":"hi","lang":"en"})",
                            {"Origin: http://evil.example", "Content-Type: text/plain"}),
            401);
    }

    // Fills the placeholders in, sends the request to a fresh server and compares the status, the
    // backend's calls and the headers. The fresh server matters because wrong keys from the same
    // address would otherwise add up over the rows to a lock-out.
    void answers() {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        QFETCH(QStringList, calls);
        Server s;
        const QString id = s.backend.id(0);
        request.replace("{KEY-1}", s.key.chopped(1))
            .replace("{KEY}", s.key)
            .replace("{ID}", id.toLatin1());
        // The body's length as it is now that the id is in.
        static const QRegularExpression length(u"Content-Length: \\d+\r\n"_qs);
        // The first blank line ends the head; its four bytes are skipped to reach the body.
        const qsizetype bodyAt = request.indexOf("\r\n\r\n") + 4;
        // Just the head goes through QString, since the body may hold UTF-8 that Latin-1 would
        // garble. The play body {"id":"{ID}"} has 13 bytes as written and 25 once a 16-character
        // id is in; with the old length the server would read just a part of it.
        request = QString::fromLatin1(request.first(bodyAt))
                      .replace(length, u"Content-Length: %1\r\n"_qs.arg(request.size() - bodyAt))
                      .toLatin1() +
                  request.sliced(bodyAt);
        calls.replaceInStrings(u"{ID}"_qs, id);

        const HttpTestResponse response = s.send(request);
        QCOMPARE(response.status, status);
        QCOMPARE(s.backend.calls, calls);
        checkNothingShared(response);
        // The server handles connections apart from this thread, so calls have to be handed over
        // to the backend's thread before they are made.
        QVERIFY(!s.backend.calledOffThread);
        if (status == 401) {
            // Whatever was wrong, the answer is the same.
            QCOMPARE(response.body, QByteArray(R"({"error":"unauthorized"})"));
            QCOMPARE(response.headers.value("www-authenticate"), QByteArray("Bearer"));
        } else if (request.contains(" /api/")) {
            // The space before /api/ ties the match to the request's target. Errors on these paths
            // must be JSON too, so that the page can read them as it reads any answer.
            QCOMPARE(response.headers.value("content-type"),
                     QByteArray("application/json; charset=utf-8"));
            QVERIFY2(!response.json().isNull(), response.body.constData());
        }
    }

    void thePageKeepsToItself() {
        Server s;
        const HttpTestResponse page = s.send(HttpTestRequest("GET", "/"));
        QCOMPARE(page.status, 200);
        QCOMPARE(page.headers.value("content-type"), QByteArray("text/html; charset=utf-8"));
        QVERIFY(page.body.contains("全部停止"));
        QVERIFY(page.body.contains(R"(<script src="app.js")"));
        // Nothing fetched from elsewhere, never framed by another site.
        QVERIFY(!page.body.contains("http"));
        const QByteArray policy = page.headers.value("content-security-policy");
        // Whatever the policy does not allow by name is blocked. frame-ancestors does not fall
        // back to default-src, so it has to be there as well; X-Frame-Options below says the same
        // to browsers that do not know it.
        QVERIFY(policy.contains("default-src 'none'"));
        QVERIFY(policy.contains("frame-ancestors 'none'"));
        QCOMPARE(page.headers.value("x-frame-options"), QByteArray("DENY"));
    }

    void entriesAndStatus() {
        Server s;
        const HttpTestResponse entries = s.send(HttpTestRequest("GET", "/api/entries", s.key));
        QCOMPARE(entries.status, 200);
        const QJsonArray list = entries.json().array();
        QCOMPARE(list.size(), 4);
        QStringList ids;
        for (const QJsonValue& value : list) {
            const QJsonObject entry = value.toObject();
            // keys() is sorted, hence this order. The comparison is exact, so a further member,
            // such as a file's path, would fail here.
            QCOMPARE(entry.keys(), (QStringList{u"caption"_qs, u"group"_qs, u"id"_qs}));
            ids << entry.value(u"id").toString();
        }
        QCOMPARE(list.at(3).toObject().value(u"group").toString(), u"提醒"_qs);
        QCOMPARE(list.at(3).toObject().value(u"caption").toString(), u"保管好财物"_qs);
        // Two entries of one caption in one group still have ids of their own.
        ids.removeDuplicates();
        QCOMPARE(ids.size(), 4);

        HttpTestResponse status = s.send(HttpTestRequest("GET", "/api/status", s.key));
        QCOMPARE(status.json().object(),
                 (QJsonObject{{u"playing"_qs, QJsonValue()},
                              {u"next"_qs, QJsonObject{{u"time"_qs, u"22:00:00"_qs},
                                                       {u"file"_qs, u"close.mp3"_qs}}}}));
        // Playing the entry sets what the fake backend reports as playing, so the next status must
        // carry its caption.
        QCOMPARE(s.play(3).status, 200);
        status = s.send(HttpTestRequest("GET", "/api/status", s.key));
        QCOMPARE(status.json().object().value(u"playing").toString(), u"保管好财物"_qs);
        s.backend.current.next.reset();
        status = s.send(HttpTestRequest("GET", "/api/status", s.key));
        // The member has to be there with the value null: for a missing one value() gives
        // undefined, and isNull() is false for that.
        QVERIFY(status.json().object().value(u"next").isNull());
    }

    // A refusal by the program is no fault of the request, so it is 503 and not 400, and the
    // program's own text reaches the page as the error.
    void speechRefusedByTheProgram() {
        Server s;
        s.backend.sayRefusal = u"语音引擎还没有准备好"_qs;
        const HttpTestResponse response =
            s.send(HttpTestRequest("POST", "/api/say", s.key, R"({"text":"你好","lang":"zh"})"));
        QCOMPARE(response.status, 503);
        QCOMPARE(response.json().object().value(u"error").toString(), u"语音引擎还没有准备好"_qs);
    }

    void tenWrongKeysLockAnAddressOut() {
        Server s;
        // The message expected below is an info message, which has to be enabled to be seen at
        // all.
        QLoggingCategory::setFilterRules(u"announcer.remote.info=true"_qs);
        for (int i = 0; i < RemoteFailureLimiter::MaxFailures - 1; ++i)
            QCOMPARE(s.send(HttpTestRequest("GET", "/api/status", "wrong" + QByteArray::number(i)),
                            "127.0.0.3")
                         .status,
                     401);
        // Nine wrong keys: the right one is still taken.
        QCOMPARE(s.send(HttpTestRequest("GET", "/api/status", s.key), "127.0.0.3").status, 200);
        // Told before the request that causes it; the test fails if the message does not come. The
        // right key just taken did not reset the count, so the next wrong one is the tenth.
        QTest::ignoreMessage(QtInfoMsg, "Refusing 127.0.0.3 for a minute after 10 wrong keys");
        // The tenth wrong key still gets 401; the lock-out shows from the request after it.
        QCOMPARE(s.send(HttpTestRequest("GET", "/api/status", "wrong"), "127.0.0.3").status, 401);

        // This play carries the right key: during a lock-out that does not help, and the backend
        // is not called.
        const HttpTestResponse locked = s.play(0, "127.0.0.3");
        QCOMPARE(locked.status, 429);
        QCOMPARE(locked.headers.value("retry-after"), QByteArray("60"));
        QVERIFY(s.backend.calls.isEmpty());
        // The page itself still loads there, to say why; other addresses go on.
        QCOMPARE(s.send(HttpTestRequest("GET", "/"), "127.0.0.3").status, 200);
        QCOMPARE(s.play(0, "127.0.0.1").status, 200);
        QCOMPARE(s.backend.calls, QStringList{u"play "_qs + s.backend.id(0) + u" 127.0.0.1"_qs});
        // The rules hold for the whole process, so they are put back for the tests that follow.
        QLoggingCategory::setFilterRules({});
    }

    void connectionsHeldOpenLeaveRoomForAPlay() {
        Server s;
        // One address holds all the connections it can, and more.
        std::vector<std::unique_ptr<HttpTestConnection>> held;
        for (int i = 0; i < 20; ++i)
            held.push_back(std::make_unique<HttpTestConnection>(s.port(), "127.0.0.2"));
        // Connections over the limit are closed a little after they are made, so the count is
        // polled until it settles.
        QTRY_COMPARE(openCount(held), int(RemoteServer::MaxConnectionsPerAddress));
        QCOMPARE(s.play(0).status, 200);

        // Two more addresses: sixteen connections at once, and no more.
        for (const char* source : {"127.0.0.3", "127.0.0.4"}) {
            for (unsigned i = 0; i < RemoteServer::MaxConnectionsPerAddress; ++i)
                held.push_back(std::make_unique<HttpTestConnection>(s.port(), source));
        }
        QTRY_COMPARE(openCount(held), int(RemoteServer::MaxConnections));
        // This address holds nothing yet, so it is the total that refuses it. Status 0 means that
        // the connection ended without a response.
        const HttpTestResponse refused = s.play(1, "127.0.0.5");
        QCOMPARE(refused.status, 0);
        QCOMPARE(s.backend.calls.size(), 1);

        // Once they go, a play goes through, as soon as the server has seen them go.
        held.clear();
        int status = 0;
        for (int attempt = 0; attempt < 50 && status != 200; ++attempt) {
            // A refused attempt leaves status at 0 and waits 100 ms before the next, so 50
            // attempts allow about 5 seconds.
            QTest::qWait(status ? 0 : 100);
            status = s.play(1, "127.0.0.5").status;
        }
        QCOMPARE(status, 200);
        // The first play and the last: none of the refused attempts reached the backend.
        QCOMPARE(s.backend.calls.size(), 2);
    }

    // One client sends its body a byte at a time from another thread while this one makes ordinary
    // requests, which must be answered before the slow one is done.
    void aSlowBodyHoldsOnlyItsConnection() {
        Server s;
        std::atomic<bool> slowDone{false};
        const QByteArray body = R"({"text":"慢慢来","lang":"zh"})";
        // The sending thread has to be another one, since this thread must stay free to serve the
        // backend's calls. Of the server it reads just the port and the key.
        auto slow = std::async(std::launch::async, [&] {
            HttpTestConnection connection(s.port(), "127.0.0.2");
            QByteArray request = HttpTestRequest("POST", "/api/say", s.key, body);
            const qsizetype head = request.indexOf("\r\n\r\n") + 4;
            connection.send(request.first(head));
            // A byte every 100 ms: never idle long enough to be closed.
            for (const char byte : request.sliced(head)) {
                // The body is 32 bytes long, so sending it takes at least 3.2 seconds.
                std::this_thread::sleep_for(100ms);
                connection.send(QByteArrayView(&byte, 1));
            }
            const HttpTestResponse response = connection.read();
            slowDone = true;
            return response;
        });
        QTest::qWait(300);
        QCOMPARE(s.play(0).status, 200);
        QCOMPARE(s.send(HttpTestRequest("GET", "/api/entries", s.key)).status, 200);
        // Shows that the two answers above came while the slow request was still under way.
        QVERIFY(!slowDone);
        // The say needs this thread to run the backend's call. Waiting in get() alone would block
        // it until the server gave up with 503.
        while (slow.wait_for(5ms) != std::future_status::ready)
            QCoreApplication::processEvents();
        QCOMPARE(slow.get().status, 200);
        QCOMPARE(s.backend.calls.size(), 2);
        QCOMPARE(s.backend.calls.at(1), u"say zh 慢慢来 127.0.0.2"_qs);
    }

    void idleConnectionsAreClosed() {
        Server s;
        std::vector<std::unique_ptr<HttpTestConnection>> idle;
        // One client for each stage a request can stop at: nothing sent, a head cut short, and a
        // body that lacks its last 8 bytes.
        for (const QByteArray& start :
             {QByteArray(), QByteArray("GET /api/entries HTTP/1.1\r\nHost: 127"),
              HttpTestRequest("POST", "/api/say", s.key, R"({"text":"hi","lang":"en"})")
                  .chopped(8)}) {
            idle.push_back(std::make_unique<HttpTestConnection>(s.port()));
            QVERIFY(idle.back()->send(start));
        }
        const bool allClosed = OffThread([&] {
            bool closed = true;
            // The call stands before the && so that each connection is waited for, even after one
            // has failed to close.
            for (auto& connection : idle)
                closed = connection->closesWithin(
                             std::chrono::seconds(RemoteServer::IdleSeconds + 10)) &&
                         closed;
            return closed;
        });
        QVERIFY(allClosed);
        // The say that was cut short must not be carried out from what did arrive.
        QVERIFY(s.backend.calls.isEmpty());
    }

    // The test thread is also the backend's, so blocking it makes the program hang as far as the
    // server can tell.
    void aHungProgramHoldsARequestForItsLimitOnly() {
        Server s(300ms);
        HttpTestConnection connection(s.port());
        QVERIFY(connection.send(
            HttpTestRequest("POST", "/api/play", s.key, PlayBody(s.backend.id(0)))));
        // This thread, the backend's, answers nothing meanwhile.
        const HttpTestResponse response = connection.read();
        QCOMPARE(response.status, 503);
        // The play it gave up on is not made when the program comes back.
        QCoreApplication::processEvents();
        // Runs this thread's events again, so that a call still queued from the abandoned request
        // would now be made and be seen.
        QTest::qWait(50);
        QVERIFY(s.backend.calls.isEmpty());
        // Giving up on one request must leave the server able to serve the next.
        QCOMPARE(s.play(0).status, 200);
    }

    void stopsWhileRequestsWait() {
        Server s;
        HttpTestConnection waiting(s.port());
        QVERIFY(waiting.send(HttpTestRequest("GET", "/api/entries", s.key)));
        HttpTestConnection slow(s.port());
        QVERIFY(slow.send(HttpTestRequest("POST", "/api/stop", s.key, "{}").chopped(1)));
        // qSleep() and not qWait(): running events here would let the entries be answered, and no
        // request would be waiting when stop() is called.
        QTest::qSleep(200);
        // Called on the backend's thread, while a request waits for it.
        s.server.stop();
        QVERIFY(!s.server.isRunning());
        QVERIFY(waiting.closesWithin(5s));
        QVERIFY(slow.closesWithin(5s));
        // The stop request lacked the last byte of its body, so it never became a call.
        QVERIFY(s.backend.calls.isEmpty());
    }

    void listensOnEveryAddress() {
        // As the program runs it: IPv6 with IPv4 beside it where the machine
        // has IPv6; an IPv4 phone is still known by its IPv4 address.
        FakeRemoteBackend backend;
        // Without the options the other tests pass, so it listens as the program does.
        RemoteServer server(backend);
        const QByteArray key = RemoteKey::generate();
        QVERIFY(server.start(0, key));
        const QByteArray play = PlayBody(backend.id(0));
        QCOMPARE(
            HttpTestSend(server.port(), HttpTestRequest("POST", "/api/play", key, play)).status,
            200);
        QCOMPARE(backend.calls, QStringList{u"play "_qs + backend.id(0) + u" 127.0.0.1"_qs});

        RemoteServer second(backend);
        // The first server still holds the port, so the second must fail and say why, instead of
        // sharing it.
        QVERIFY(!second.start(server.port(), RemoteKey::generate()));
        QCOMPARE(second.failure(), RemoteServer::Failure::PortInUse);
    }

    // A plain socket takes a port first, so the failure is shown against another program's kind of
    // socket, and on loopback alone.
    void aPortInUseIsReported() {
        const UniqueFd taken(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is still 0 from the initializer, so the system picks one; getsockname() below
        // reads back which.
        QCOMPARE(::bind(taken.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        QCOMPARE(::listen(taken.get(), 1), 0);
        socklen_t length = sizeof address;
        ::getsockname(taken.get(), reinterpret_cast<sockaddr*>(&address), &length);

        FakeRemoteBackend backend;
        RemoteServer server(backend, {true, 5s});
        // sin_port is in network byte order, while start() takes the port as an ordinary number.
        QVERIFY(!server.start(ntohs(address.sin_port), RemoteKey::generate()));
        QCOMPARE(server.failure(), RemoteServer::Failure::PortInUse);
        QVERIFY(!server.isRunning());
        // A failed start leaves the object usable: the same server starts on a free port, and the
        // earlier failure is cleared.
        QVERIFY(server.start(0, RemoteKey::generate()));
        QCOMPARE(server.failure(), RemoteServer::Failure::None);
    }
};

QTEST_GUILESS_MAIN(TestRemoteServer)
#include "test_remoteserver.moc"
