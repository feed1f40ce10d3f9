#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

namespace announcer {

//! A local socket on which other processes of the same user send one short
//! line and get a fixed answer: a Unix domain socket file on Linux, a named
//! pipe on Windows. A line other than the request is answered with nothing
//! and the connection is closed; a line longer than MaxLine is no request.
//!
//! Call order: Listen() once; requested() then comes from the event loop of
//! the thread that made the server, once for each request answered.
class LocalRequestServer : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype MaxLine = 64;

    //! request and reply: whole lines, ending in "\n".
    LocalRequestServer(QByteArray request, QByteArray reply, QObject* parent = nullptr);
    //! Stops listening and removes the socket file.
    ~LocalRequestServer() override;

    //! Listens on name (a socket file's path on Linux), replacing a socket
    //! file left by a process that died. False, with ErrorString(), when the
    //! system refuses.
    bool Listen(const QString& name);
    [[nodiscard]] QString ErrorString() const { return m_error; }

    //! Sends request to the server listening on name and returns its answer
    //! line; empty when nothing listens there (at once), the server closes
    //! the connection without answering, or no line came within timeout.
    [[nodiscard]] static QByteArray Ask(const QString& name, const QByteArray& request,
                                        std::chrono::milliseconds timeout);

Q_SIGNALS:
    //! A request came and has been answered.
    void requested();

private:
    class Listener;

    QByteArray m_request;
    QByteArray m_reply;
    QString m_error;
    std::unique_ptr<Listener> m_listener;
};

} // namespace announcer
