// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "playlog.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace announcer {

//! Reads the play log's month files on a thread of its own, newest month
//! first, each only as far as it reached when it was listed (what is
//! written after comes to the viewer as it is written), and hands over each
//! month's lines as one batch, in the compact form the viewer keeps them in.
class PlayLogLoader {
public:
    //! A line: its wall second (PlayLogText), its origin and outcome, its
    //! file; the last two index the lists of the batch (or the model).
    struct Row {
        qint64 wall{0};
        quint32 fields{0};
        quint32 file{0};
    };
    //! An origin and an outcome field as they read in the file.
    struct Fields {
        QString origin;
        QString outcome;
        bool isFile{true}; //!< the line names a file (not what speech said)
    };
    //! A month's lines, oldest first (lines of one second in file order).
    struct Batch {
        QDate month;
        std::vector<Row> rows;
        QList<Fields> fields;
        QStringList files;
    };
    //! Called on the loader's thread with each month, newest first, then
    //! done once (also when stopped).
    using Deliver = std::function<void(Batch batch)>;

    PlayLogLoader(QList<PlayLog::MonthFile> months, Deliver deliver, std::function<void()> done);
    //! Stops reading and waits for the thread (no more than a few thousand lines).
    ~PlayLogLoader();
    PlayLogLoader(const PlayLogLoader&) = delete;
    PlayLogLoader& operator=(const PlayLogLoader&) = delete;

    //! One month's lines; lines that are not ours are passed over. Stops
    //! early once stop is set.
    [[nodiscard]] static Batch readMonth(const PlayLog::MonthFile& month,
                                         const std::atomic<bool>* stop = nullptr);

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace announcer
