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

constexpr quint32 NotOurs = std::numeric_limits<quint32>::max();
// Lines between two looks at the stop flag.
constexpr int LinesPerLook = 4096;

} // namespace

PlayLogLoader::PlayLogLoader(QList<TPlayLog::MonthFile> months, Deliver deliver,
                             std::function<void()> done)
    : m_thread{
          [this, months = std::move(months), deliver = std::move(deliver), done = std::move(done)] {
              for (const TPlayLog::MonthFile& month : months) {
                  Batch batch = ReadMonth(month, &m_stop);
                  if (m_stop)
                      break;
                  deliver(std::move(batch));
              }
              done();
          }} {}

PlayLogLoader::~PlayLogLoader() {
    m_stop = true;
    m_thread.join();
}

PlayLogLoader::Batch PlayLogLoader::ReadMonth(const TPlayLog::MonthFile& month,
                                              const std::atomic<bool>* stop) {
    Batch batch;
    batch.month = month.month;
    QFile file(month.path);
    if (!file.open(QIODevice::ReadOnly))
        return batch;
    const QByteArray bytes = file.read(month.size);
    QHash<QByteArray, quint32> fieldIds;
    QHash<QByteArray, quint32> fileIds;
    const auto intern = [](QHash<QByteArray, quint32>& ids, QByteArrayView text, auto make) {
        const auto found = ids.constFind(QByteArray::fromRawData(text.data(), text.size()));
        if (found != ids.cend())
            return *found;
        const quint32 id = make();
        ids.insert(text.toByteArray(), id);
        return id;
    };

    const char* at = bytes.constData();
    const char* const end = at + bytes.size();
    int sinceLook = 0;
    while (at < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
        if (!lineEnd)
            lineEnd = end;
        const QByteArrayView line(at, lineEnd - at);
        at = lineEnd + 1;
        if (++sinceLook == LinesPerLook) {
            sinceLook = 0;
            if (stop && *stop)
                return batch;
        }
        const auto split = PlayLogText::Split(line);
        if (!split)
            continue;
        const QByteArrayView middle(split->origin.data(), split->outcome.data() +
                                                              split->outcome.size() -
                                                              split->origin.data());
        const quint32 fields = intern(fieldIds, middle, [&] {
            Fields read{QString::fromUtf8(split->origin), QString::fromUtf8(split->outcome)};
            PlayLogLine parsed;
            if (!PlayLogLine::ReadFields(read.origin, read.outcome, parsed))
                return NotOurs;
            read.isFile = parsed.origin != PlayOrigin::Speech;
            batch.fields.append(read);
            return quint32(batch.fields.size() - 1);
        });
        if (fields == NotOurs)
            continue;
        const quint32 name = intern(fileIds, split->file, [&] {
            // Not whole: cut inside a character, as lines on a full disk were.
            if (!split->file.isValidUtf8())
                return NotOurs;
            batch.files.append(QString::fromUtf8(split->file));
            return quint32(batch.files.size() - 1);
        });
        if (name != NotOurs)
            batch.rows.push_back({split->wall, fields, name});
    }
    const auto earlier = [](const Row& a, const Row& b) { return a.wall < b.wall; };
    if (!std::is_sorted(batch.rows.begin(), batch.rows.end(), earlier))
        std::stable_sort(batch.rows.begin(), batch.rows.end(), earlier);
    return batch;
}

} // namespace announcer
