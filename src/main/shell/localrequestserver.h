// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace announcer {

//! A local socket on which other processes of the same user send one line
//! and get one line back: a Unix domain socket file on Linux, a named pipe on
//! Windows. What the answer is, the server's owner decides for each line it
//! reads; an empty answer closes the connection without one. A line longer
//! than MaxLine is no request, and is answered with nothing.
//!
//! Connections cost the program descriptors it needs for its files, so on
//! Linux they are limited: at most MaxConnections are held at once (a new one lets the
//! oldest go), and one whose line has not come within ConnectionTimeout is
//! closed. A request is sent with the connection and answered at once, so a
//! process that opens connections by the thousand and holds them keeps
//! neither the files nor a later start from the program.
//!
//! Call order: Listen() once; the answer function is then called from the
//! event loop of the thread that made the server, once for each whole line.
class LocalRequestServer : public QObject {
    Q_OBJECT
public:
    //! Bytes of a line without its "\n": room for a text to speak and a
    //! path, each at their longest and escaped.
    static constexpr qsizetype MaxLine = 64 * 1024;
    static constexpr int MaxConnections = 8;
    static constexpr std::chrono::milliseconds ConnectionTimeout{2000};

    //! The answer to a line (given without its "\n"): a whole line ending in
    //! "\n", or empty to close the connection without one. It may run the
    //! request; the connection is no longer held while it does.
    using Answer = std::function<QByteArray(const QByteArray& line)>;

    explicit LocalRequestServer(Answer answer, QObject* parent = nullptr);
    //! Stops listening and removes the socket file.
    ~LocalRequestServer() override;

    //! Listens on name (a socket file's path on Linux), replacing a socket
    //! file left by a process that died. False, with ErrorString(), when the
    //! system refuses.
    bool listen(const QString& name);
    [[nodiscard]] QString errorString() const { return m_error; }

    //! Sends request to the server listening on name and returns its answer
    //! line; empty when nothing listens there (at once), the server closes
    //! the connection without answering, or no line came within timeout.
    [[nodiscard]] static QByteArray ask(const QString& name, const QByteArray& request,
                                        std::chrono::milliseconds timeout);

private:
    class Listener;

    Answer m_answer;
    QString m_error;
    std::unique_ptr<Listener> m_listener;
};

} // namespace announcer
