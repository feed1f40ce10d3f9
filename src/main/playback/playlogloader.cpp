// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlogloader.h"

#include "playlogline.h"
#include "playlogtext.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <cstring>
#include <limits>

namespace announcer {

namespace {

// Reads the given month files on a thread of its own and hands over one batch per file, in the
// order given. A row holds its wall second and two indexes, into the batch's distinct origin and
// outcome pairs and its distinct file names, so repeated text is decoded and stored once. deliver
// and done run on the loader's thread, and the destructor raises the stop flag and waits for that
// thread.
constexpr quint32 NotOurs = std::numeric_limits<quint32>::max();
// How much of a file is read at a time; the stop flag is looked at between.
constexpr qint64 PieceSize = 1 << 20;

} // namespace

PlayLogLoader::PlayLogLoader(QList<PlayLog::MonthFile> months, Deliver deliver,
                             std::function<void()> done)
    : m_thread{
          [this, months = std::move(months), deliver = std::move(deliver), done = std::move(done)] {
              for (const PlayLog::MonthFile& month : months) {
                  Batch batch = readMonth(month, &m_stop);
                  // A stop may have left the batch half read, so it is not delivered; done is
                  // still called.
                  if (m_stop)
                      break;
                  deliver(std::move(batch));
              }
              done();
          }} {}

PlayLogLoader::~PlayLogLoader() {
    m_stop = true;
    // Waits for a running callback too, so deliver and done must not wait for the thread that
    // destroys the loader.
    m_thread.join();
}

PlayLogLoader::Batch PlayLogLoader::readMonth(const PlayLog::MonthFile& month,
                                              const std::atomic<bool>* stop) {
    Batch batch;
    batch.month = month.month;
    QFile file(month.path);
    // A file that cannot be opened still gives a batch, with its month and no rows.
    if (!file.open(QIODevice::ReadOnly))
        return batch;
    QHash<QByteArray, quint32> fieldIds;
    QHash<QByteArray, quint32> fileIds;
    const auto intern = [](QHash<QByteArray, quint32>& ids, QByteArrayView text, auto make) {
        // Looks up without copying the text; the key inserted below is a real copy, because the
        // read buffer is reused.
        const auto found = ids.constFind(QByteArray::fromRawData(text.data(), text.size()));
        if (found != ids.cend())
            return *found;
        const quint32 id = make();
        ids.insert(text.toByteArray(), id);
        return id;
    };
    const auto take = [&](QByteArrayView line) {
        const auto split = PlayLogText::split(line);
        if (!split)
            return;
        // One key from the start of the origin to the end of the outcome, the tab between
        // included. Both views must point into the same line.
        const QByteArrayView middle(split->origin.data(), split->outcome.data() +
                                                              split->outcome.size() -
                                                              split->origin.data());
        // A refusal is remembered as well, so a foreign pair that comes again is not parsed again.
        const quint32 fields = intern(fieldIds, middle, [&] {
            Fields read{QString::fromUtf8(split->origin), QString::fromUtf8(split->outcome)};
            PlayLogLine parsed;
            if (!PlayLogLine::readFields(read.origin, read.outcome, parsed))
                return NotOurs;
            read.isFile = !parsed.isSpeech();
            batch.fields.append(read);
            return quint32(batch.fields.size() - 1);
        });
        if (fields == NotOurs)
            return;
        const quint32 name = intern(fileIds, split->file, [&] {
            // Not whole: cut inside a character, as lines on a full disk were.
            if (!split->file.isValidUtf8())
                return NotOurs;
            batch.files.append(QString::fromUtf8(split->file));
            return quint32(batch.files.size() - 1);
        });
        if (name != NotOurs)
            batch.rows.push_back({split->wall, fields, name});
    };

    // Read a piece at a time, as far as the file reached when listed; a
    // line that runs over the end of a piece waits for the next.
    QByteArray buffer;
    qint64 left = month.size;
    while (left > 0) {
        const qsizetype kept = buffer.size();
        buffer.resize(kept + qsizetype(std::min<qint64>(left, PieceSize)));
        const qint64 read = file.read(buffer.data() + kept, buffer.size() - kept);
        if (read <= 0) {
            // Drops the room made for bytes that did not come, or it would be taken for text of
            // the last line.
            buffer.resize(kept);
            break;
        }
        buffer.resize(kept + qsizetype(read));
        left -= read;
        const char* at = buffer.constData();
        const char* const end = at + buffer.size();
        for (;;) {
            const auto* lineEnd = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
            if (!lineEnd)
                break;
            take(QByteArrayView(at, lineEnd - at));
            at = lineEnd + 1;
        }
        // Keeps the unfinished line for the next piece: if "2026-12-1" is left over, the next read
        // goes in right behind it.
        buffer.remove(0, at - buffer.constData());
        if (stop && *stop)
            return batch;
    }
    if (!buffer.isEmpty())
        take(buffer); // the last line, without its line break
    // Rows of one second keep their file order. The check spares the sort when times already rise,
    // which a clock set back can upset.
    const auto earlier = [](const Row& a, const Row& b) { return a.wall < b.wall; };
    if (!std::is_sorted(batch.rows.begin(), batch.rows.end(), earlier))
        std::stable_sort(batch.rows.begin(), batch.rows.end(), earlier);
    return batch;
}

} // namespace announcer
