// SPDX-License-Identifier: GPL-3.0-or-later
// The schedule's exception days read from an arbitrary "timer.exceptions.ini"
// by the real INI reader.
//
// Checked: every day read spans at least one day and is written back
// (key and value) as it was read; a date's plan is closed, or plays as a day
// of the week 1 to 7, and is decided by a day that covers it.

#include "exceptiondayfile.h"
#include "fuzzcheck.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace announcer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        QLoggingCategory::setFilterRules(u"announcer.*.info=false"_qs);
        auto shm = std::make_unique<QTemporaryDir>(u"/dev/shm/fuzz_exceptiondays-XXXXXX"_qs);
        return shm->isValid() ? std::move(shm) : std::make_unique<QTemporaryDir>();
    }();
    const QString path = dir->filePath(u"timer.exceptions.ini"_qs);
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate), path);
        file.write(reinterpret_cast<const char*>(data), qsizetype(size));
    }
    const ExceptionDays days = ExceptionDayFile(path).read();
    for (const ExceptionDay& day : days.days()) {
        FUZZ_CHECK(day.first.isValid() && day.last >= day.first, day.key());
        const std::optional<ExceptionDay> again = ExceptionDay::fromEntry(day.key(), day.value());
        FUZZ_CHECK(again && *again == day, day.key() << day.value());
        for (const QDate date : {day.first, day.last}) {
            const ExceptionDays::Plan plan = days.planOf(date);
            FUZZ_CHECK(plan.day && plan.day->covers(date), date);
            FUZZ_CHECK(plan.closed || (plan.dayOfWeek >= 1 && plan.dayOfWeek <= 7), plan.dayOfWeek);
        }
    }
    return 0;
}
