#pragma once

#include "exclusivefilelock.h"

#include <QObject>
#include <QString>

#include <chrono>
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
//! Call order: Start() once; on true, ActivateRequested() comes from the
//! event loop for each later start until the object is destroyed.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        //! This copy is the running one (it holds the lock and listens).
        Running,
        //! Another copy runs here and has been brought to the front.
        Activated,
        //! Another copy holds the lock but did not answer in time.
        NoAnswer,
        //! The lock file could not be made (no runtime folder, no room):
        //! this copy runs without the guard.
        Unguarded,
    };

    //! folder: the program folder whose schedule the copy plays.
    //! runtimeFolder: where the lock and the socket go; empty: the user's
    //! runtime folder (XDG_RUNTIME_DIR on Linux).
    explicit TSingleInstance(const QString& folder, QString runtimeFolder = {},
                             QObject* parent = nullptr);
    ~TSingleInstance() override;

    //! The base name of the lock and the socket for folder: a hash of its
    //! canonical path (links and "." resolved; letter case ignored on Windows).
    [[nodiscard]] static QString KeyFor(const QString& folder);

    //! Becomes the running copy, or asks the running one to come to the
    //! front, retrying while a copy starts or ends, up to timeout.
    Outcome Start(std::chrono::milliseconds timeout = std::chrono::seconds(10));

    [[nodiscard]] QString LockFileName() const;
    [[nodiscard]] QString ServerName() const;

Q_SIGNALS:
    //! A later start in the same folder asks for the window to come to the front.
    void ActivateRequested();

private:
    bool listen();
    bool askRunningCopy(std::chrono::milliseconds timeout);

    QString m_key;
    QString m_runtimeFolder;
    ExclusiveFileLock m_lock;
    std::unique_ptr<LocalRequestServer> m_server;
};

} // namespace announcer
