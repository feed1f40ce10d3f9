// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "filelock.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace announcer {

class LocalRequestServer;

//! One running copy of the program per program folder: two copies on the
//! same schedule file would play every announcement twice.
//!
//! The running copy holds a lock file in the user's runtime folder for its
//! whole life and listens on a local socket beside it; both are named after
//! a hash of the canonical folder, so copies in other folders stay
//! independent. A later start finds the lock held, asks the running copy
//! over the socket to come to the front and ends. The lock takes two copies
//! that start at the same instant in turn; the system releases the lock of
//! a copy that died (even by SIGKILL), and its socket file is replaced.
//!
//! Where the runtime folder cannot take the lock file (there is none, or it
//! is out of room or inodes), the lock and the socket are hidden files in the
//! program folder itself, ".announcer.lock" and ".announcer.socket"; a copy
//! that holds the runtime lock makes sure no copy holds that one.
//!
//! The socket also carries commands to the running copy (a later start's
//! --play, --say, --stop): each is one line, answered with one line by the
//! request handler the running copy sets.
//!
//! Call order: Start() once; on Running, ActivateRequested() comes from the
//! event loop for each later start until the object is destroyed, and the
//! request handler answers other lines. Or, in a copy that only sends a
//! command, Send() instead of Start().
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        //! This copy is the running one (it holds the lock and listens).
        Running,
        //! Another copy runs here and has been brought to the front.
        Activated,
        //! Another copy holds the lock but did not answer in time.
        NoAnswer,
        //! Neither lock file could be made (no runtime folder and a program
        //! folder that takes no file): this copy runs without the guard.
        Unguarded,
    };

    //! folder: the program folder whose schedule the copy plays.
    //! runtimeFolder: where the lock and the socket go; empty: the user's
    //! runtime folder (XDG_RUNTIME_DIR on Linux).
    explicit SingleInstance(const QString& folder, QString runtimeFolder = {},
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    //! The base name of the lock and the socket for folder: a hash of its
    //! canonical path (links and "." resolved; letter case ignored on Windows).
    [[nodiscard]] static QString keyFor(const QString& folder);

    //! Becomes the running copy, or asks the running one to come to the
    //! front, retrying while a copy starts or ends, up to timeout.
    Outcome start(std::chrono::milliseconds timeout = std::chrono::seconds(10));

    //! What became of a line sent to the running copy.
    struct Sent {
        enum class Status {
            //! No copy runs here (or none could be found: no lock can be made).
            NotRunning,
            //! A copy holds the lock but gave no answer within the time.
            NoAnswer,
            Answered,
        };
        Status status{Status::NotRunning};
        //! The answer line, with its "\n".
        QByteArray reply;
    };
    //! Sends request (a line ending in "\n") to the copy running here, without
    //! becoming the running copy when there is none; retries while a copy
    //! starts or ends, up to timeout.
    Sent send(const QByteArray& request,
              std::chrono::milliseconds timeout = std::chrono::seconds(10));

    //! Answers the lines other than a later start's (see LocalRequestServer);
    //! set before the event loop runs. Without it they get no answer.
    void setRequestHandler(std::function<QByteArray(const QByteArray& line)> handler);

    //! The lock and the socket in the runtime folder.
    [[nodiscard]] QString lockFileName() const;
    [[nodiscard]] QString serverName() const;
    //! The lock and the socket in the program folder, where the runtime
    //! folder cannot take them.
    [[nodiscard]] QString folderLockFileName() const;
    [[nodiscard]] QString folderServerName() const;

Q_SIGNALS:
    //! A later start in the same folder asks for the window to come to the front.
    void activateRequested();

private:
    //! Where the lock stands: free (and now held by this copy, as lock says),
    //! held by another copy (its socket in server), or not to be had.
    struct Claim {
        enum class State { Ours, Held, Unguarded } state{State::Unguarded};
        //! Ours: the socket to listen on. Held: the running copy's socket.
        QString server;
    };
    Claim claim(bool& toldFallback);
    void releaseClaim();
    bool listen(const QString& name);
    [[nodiscard]] QByteArray answer(const QByteArray& line);

    QString m_key;
    QString m_folder;
    QString m_runtimeFolder;
    FileLock m_lock;
    FileLock m_folderLock;
    std::unique_ptr<LocalRequestServer> m_server;
    std::function<QByteArray(const QByteArray& line)> m_handler;
};

} // namespace announcer
