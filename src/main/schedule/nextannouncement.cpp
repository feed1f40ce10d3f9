// SPDX-License-Identifier: GPL-3.0-or-later
#include "nextannouncement.h"

#include "paths.h"
#include "schedulelistmodel.h"
#include "scheduletexts.h"

#include <QCoreApplication>

#include <climits>

namespace announcer {

namespace NextAnnouncement {

namespace {

// Finds the row the schedule plays next and words it for the user. find goes through the days from
// today on, asks the exception days how each one plays, and scans all rows for the earliest second
// that counts; the first day with such a row ends the search. text turns that result into a line
// and adds one when today is an exception day. Found holds a row index, so text needs the same
// model with its rows unchanged since find.
QString dayText(const QDate& date, const QDate& today) {
    switch (today.daysTo(date)) {
    case 0:
        return QCoreApplication::translate("announcer::NextAnnouncement", "今天");
    case 1:
        return QCoreApplication::translate("announcer::NextAnnouncement", "明天");
    case 2:
        return QCoreApplication::translate("announcer::NextAnnouncement", "后天");
    default:
        return QCoreApplication::translate("announcer::NextAnnouncement", "%1月%2日 %3")
            .arg(QString::number(date.month()), QString::number(date.day()),
                 ScheduleTexts::weekday(date.dayOfWeek()));
    }
}

QString withoutExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot at the very start is no extension mark: ".mp3" stays whole, while "a.b.mp3" becomes
    // "a.b".
    return dot > 0 ? name.left(dot) : name;
}

} // namespace

std::optional<Found> find(const ScheduleListModel& model, const QDateTime& now,
                          const ExceptionDays& exceptions, QChar separator) {
    const int rows = model.rowCount();
    const QDate today = now.date();
    // Files are looked at only for rows that would come sooner; past this
    // many looks (a schedule of many thousand entries) the rest count as there.
    int looks = FileLooks;
    // The lambda captures looks by reference, so the budget is shared by all the days of one
    // search, not renewed for each.
    const auto heardRow = [&](int row) { return looks-- <= 0 || !model.fileMissing(row); };
    for (int ahead = 0; ahead < DaysAhead; ++ahead) {
        const QDate date = today.addDays(ahead);
        const ExceptionDays::Plan plan = exceptions.planOf(date);
        if (plan.closed)
            continue;
        // Today only the seconds after the one in progress are to come.
        const int after = ahead == 0 ? now.time().msecsSinceStartOfDay() / 1000 : -1;
        // INT_MAX lets the first playable row in, whatever its time. On later days after is -1, so
        // an entry at midnight, second 0, counts too.
        int second = INT_MAX;
        int heard = -1;
        for (int row = 0; row < rows; ++row) {
            const int at = model.secondOfDay(row, separator);
            // The tests run in order and the file check comes last, so a look is spent only on a
            // row that passes the others. A row at the same second as the best so far still
            // passes: of rows 2 and 5, both at 08:00:00, row 5 is kept.
            if (at <= after || at > second || !model.rule(row).playsOn(date, plan.dayOfWeek) ||
                !heardRow(row))
                continue;
            // Lowering the bound spares later rows with a later time the rule and file checks.
            second = at;
            heard = row;
        }
        // Days are tried in order, so a row found here comes before anything on the days after.
        if (heard >= 0)
            return Found{heard, QDateTime(date, QTime::fromMSecsSinceStartOfDay(second * 1000),
                                          now.timeSpec())};
    }
    return std::nullopt;
}

QString text(const ScheduleListModel& model, const std::optional<Found>& found,
             const QDateTime& now, const ExceptionDays& exceptions) {
    QString text;
    if (found) {
        const ScheduleEntry entry = model.entry(found->row);
        text = QCoreApplication::translate("announcer::NextAnnouncement", "下一条：") + entry.Time +
               u' ' + withoutExtension(entry.FileName) + u" ("_qs +
               dayText(found->at.date(), now.date()) + u')';
    } else {
        // DaysAhead counts today as well, so 8 is shown as 7.
        text = QCoreApplication::translate("announcer::NextAnnouncement",
                                           "下一条：%1天内没有要播放的条目")
                   .arg(DaysAhead - 1);
    }
    // Asked for today whatever was found: on a closed day the first line may name tomorrow's entry
    // while this one tells why today is silent.
    const ExceptionDays::Plan plan = exceptions.planOf(now.date());
    if (plan.day) {
        text += QCoreApplication::translate("announcer::NextAnnouncement", "\n今天：") +
                plan.day->kindText();
        if (!plan.day->note.isEmpty())
            text += u" · "_qs + plan.day->note;
    }
    return text;
}

} // namespace NextAnnouncement

} // namespace announcer
