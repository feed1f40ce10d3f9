// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "iremotebackend.h"
#include "remotefailurelimiter.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace announcer {

//! The remote page's requests and their answers, apart from the network: the
//! page's files at "/", and the JSON API under "/api/", every call of which
//! needs "Authorization: Bearer KEY" (docs/remote-api.md). Checks everything
//! a request brings before the backend hears of it. Safe to call from any
//! thread; the backend is reached only through the BackendCall.
//!
//! Call order, per request: begin() once its headers are in; when that gives
//! no answer, finish() once its body is.
class RemoteApi {
public:
    static constexpr qsizetype MaxBody = 16 * 1024;
    //! The longest text spoken, in characters (code points).
    static constexpr qsizetype MaxText = 2000;

    //! What a request says before its body.
    struct Head {
        QByteArray method;
        //! The path, without the query.
        QByteArray path;
        //! The Authorization header's value; empty when there is none.
        QByteArray authorization;
        //! The Content-Length header's value; empty when there is none.
        QByteArray contentLength;
        //! A Transfer-Encoding header's value; empty when there is none.
        QByteArray transferEncoding;
        //! The peer's address as text, the key of the failure count.
        QString peer;
    };
    struct Reply {
        int status{200};
        QByteArray contentType;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers;
    };
    struct Speech {
        QString text;
        IRemoteBackend::Language language{IRemoteBackend::Language::Chinese};
    };
    //! Runs work with the backend where the backend lives and waits for it;
    //! false when that could not be done in time (work may then never run).
    using BackendCall = std::function<bool(const std::function<void(IRemoteBackend&)>& work)>;

    RemoteApi(QByteArray key, BackendCall callBackend);

    //! The answer when it does not need the body (a file, a refusal, a GET);
    //! nothing when the body is to be read and given to finish().
    [[nodiscard]] std::optional<Reply> begin(const Head& head);
    //! The answer to a request whose whole body (at most MaxBody bytes) is in.
    [[nodiscard]] Reply finish(const Head& head, const QByteArray& body);

    //! {"id": "…"}: the id; nothing for any other body.
    [[nodiscard]] static std::optional<QString> parsePlay(const QByteArray& body);
    //! {"text": "…", "lang": "zh"|"en"} with a text of 1 to MaxText
    //! characters that is not only spaces; nothing for any other body.
    [[nodiscard]] static std::optional<Speech> parseSay(const QByteArray& body);
    //! An empty body or {}.
    [[nodiscard]] static bool parseStop(const QByteArray& body);

private:
    [[nodiscard]] Reply entries();
    [[nodiscard]] Reply status();
    [[nodiscard]] Reply play(const QByteArray& body, const QString& peer);
    [[nodiscard]] Reply say(const QByteArray& body, const QString& peer);
    [[nodiscard]] Reply stop(const QByteArray& body, const QString& peer);

    QByteArray m_key;
    BackendCall m_callBackend;
    RemoteFailureLimiter m_failures;
    QHash<QByteArray, Reply> m_files;
};

} // namespace announcer
