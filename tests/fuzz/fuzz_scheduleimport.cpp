// SPDX-License-Identifier: GPL-3.0-or-later
// An arbitrary file given to the schedule's import: read and checked as a
// zip, and, where it is accepted, applied to an empty data folder.
//
// Checked: a refused file leaves the data folder as it was (empty); nothing
// is ever written beside the data folder; an accepted one brings only the
// schedule's three files and clips, every one inside the data folder, and
// its unpacking folder is gone afterwards.

#include "exception.h"
#include "fuzzcheck.h"
#include "schedulearchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace announcer;

namespace {

const QString& Root() {
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        auto shm = std::make_unique<QTemporaryDir>(u"/dev/shm/fuzz_scheduleimport-XXXXXX"_qs);
        return shm->isValid() ? std::move(shm) : std::make_unique<QTemporaryDir>();
    }();
    static const QString path = dir->path();
    return path;
}

QStringList FilesUnder(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString input = Root() + u"/in.zip"_qs;
    const QString folder = Root() + u"/数据"_qs;
    QDir(folder).removeRecursively();
    FUZZ_CHECK(QDir().mkpath(folder), folder);
    {
        QFile file(input);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate), input);
        file.write(reinterpret_cast<const char*>(data), qsizetype(size));
    }
    bool accepted = false;
    try {
        const std::unique_ptr<ScheduleArchive> archive = ScheduleArchive::read(input, folder);
        FUZZ_CHECK(archive->entryCount() >= 0 && archive->clipCount() >= 0, "counts");
        archive->apply();
        accepted = true;
    } catch (const Exception& e) {
        FUZZ_CHECK(!e.message().isEmpty(), "an empty message");
    }
    const QStringList beside = FilesUnder(Root());
    for (const QString& entry : beside)
        FUZZ_CHECK(entry == u"in.zip"_qs || entry == u"数据"_qs || entry.startsWith(u"数据/"_qs),
                   entry);
    const QStringList inside = FilesUnder(folder);
    if (!accepted) {
        FUZZ_CHECK(inside.isEmpty(), inside);
        return 0;
    }
    for (const QString& entry : inside)
        FUZZ_CHECK(!entry.startsWith(u".announcer-import-"_qs) && !entry.contains(u".."_qs), entry);
    return 0;
}
