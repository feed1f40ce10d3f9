// SPDX-License-Identifier: GPL-3.0-or-later
#include "errorguard.h"
#include "exceptiondayfile.h"
#include "inifile.h"
#include "scheduleclock.h"
#include "scheduleeditor.h"
#include "scheduleeditorfixture.h"
#include "schedulefakes.h"
#include "schedulelistmodel.h"
#include "schedulerule.h"
#include "schedulerulecontrols.h"
#include "schedulerules.h"
#include "schedulestore.h"
#include "schedulewidgets.h"
#include "simulatedscheduleclock.h"
#include "testfiles.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace announcer;

namespace {

//! Monday 21 December 2026 plus day days, at time (UTC, so no daylight saving).
QDateTime week(int day, const QTime& time) {
    // Day 0 is that Monday, so 3 is Thursday 24 December, 5 is Saturday the 26th and 7 is the next
    // Monday. addDays carries over month ends.
    return QDateTime(QDate(2026, 12, 21).addDays(day), time, Qt::UTC);
}

//! The schedule clock over a real "timer.ini" and "timer.rules.ini" on a
//! simulated clock; records what it plays and what it reports missed. The
//! schedule's paths ("/a.wav") are files in the sim's folder, made for every
//! path but those with "gone" in their name; they are told without the folder.
struct ClockSim : SimulatedScheduleClock {
    // Declared before the members below because they build their paths from it. Members are
    // initialised in order of declaration and destroyed in reverse, so the folder outlives the
    // objects that name files in it.
    QTemporaryDir dir;
    // Only the name is set here. The constructor body writes the file before it starts the clock.
    TIniFile ini{dir.filePath(u"timer.ini"_qs)};
    ScheduleRules rules{dir.filePath(u"timer.rules.ini"_qs)};
    ExceptionDayFile exceptions{dir.filePath(u"timer.exceptions.ini"_qs)};
    //! "<date> <due time> <path>[ late][ (how it plays)]"
    QStringList played;
    QStringList missed; //!< "<date> <due time> <path>"
    // Entries due on a day that the exception file keeps silent. They are told apart from the
    // missed ones, so a test can check that an entry lands in one list and not the other.
    QStringList rested; //!< "<date> <due time> <path>"

    // A null ruleFile or exceptionFile, as {} gives, means that no such file is made. An empty but
    // non-null array would make an empty file.
    ClockSim(const QByteArray& schedule, const QByteArray& ruleFile, const QDateTime& start,
             const QByteArray& exceptionFile = {}) {
        QByteArray inFolder;
        // Rewrites the schedule line by line so that its paths lead into the sim's folder.
        // "[08:00:00]" holds no "=/" and is copied as it is; "d=/d.wav" becomes
        // "d=<folder>/d.wav".
        for (const QByteArray& line : schedule.split('\n')) {
            const qsizetype equals = line.indexOf("=/");
            if (equals < 0) {
                inFolder += line + '\n';
                continue;
            }
            // The slash after the equals sign is kept as the separator. For "d=/d.wav" the index
            // is 1, so mid(2) gives "/d.wav" and the folder's path goes in front of it.
            const QString path = dir.path() + QString::fromUtf8(line.mid(equals + 1));
            if (!path.contains(u"gone"_qs))
                WriteFile(path, "RIFF");
            // left(equals + 1) keeps the key together with its equals sign, "d=" in the example.
            inFolder += line.left(equals + 1) + path.toUtf8() + '\n';
        }
        WriteFile(ini.FileName(), inFolder);
        // Tested with isNull, not isEmpty, so that a test can choose between an absent file and an
        // empty one.
        if (!ruleFile.isNull())
            WriteFile(rules.FileName(), ruleFile);
        if (!exceptionFile.isNull())
            WriteFile(exceptions.FileName(), exceptionFile);
        // The callback holds this, so the sim must stay where it was built for as long as the
        // clock may fire.
        clock->setOnTimer([this] {
            // Each timer event runs one tick over the files. The callbacks only write down what
            // they are told and play no sound: the first is for entries to play, the second for
            // missed ones, the last for those an exception day keeps silent.
            clock->tick(
                ini, &rules, u':',
                [this](const ScheduleEntry& e, const QDateTime& due, bool late,
                       const ScheduleRule& rule) {
                    // The rule is added only when it changes how the entry plays. A plain
                    // "days:12345" leaves the line bare, while "queue;chime;times:2" ends it with
                    // " (chime;queue;times:2)", in the order of toText.
                    played << text(due, e) + (late ? u" late"_qs : QString()) +
                                  (rule.queue || rule.chime || rule.times > 1
                                       ? u" ("_qs + rule.toText() + u')'
                                       : QString());
                },
                [this](const ScheduleEntry& e, const QDateTime& due) { missed << text(due, e); },
                &exceptions,
                [this](const ScheduleEntry& e, const QDateTime& due) { rested << text(due, e); });
        });
        // Comes last: the files are written and the callback is set by the time the clock runs.
        startAt(start);
    }

    // The common line format of played, missed and rested. The month and day lead and the year is
    // left out; aSimulatedMonth relies on the date being the first five characters.
    [[nodiscard]] QString text(const QDateTime& due, const ScheduleEntry& e) const {
        // Cutting off as many characters as the folder's path has leaves "/a.wav" with its slash.
        // This works because the constructor put that same path in front.
        return due.toString(u"MM-dd HH:mm:ss "_qs) + e.Path.mid(dir.path().size());
    }
};

//! The editor over real files with the rule controls; rows are selected and
//! operations run as the window runs them (errors through the guard).
struct EditorSim : ScheduleEditorFixture {
    // The time is fixed because the expected results depend on it: captions leave out the year
    // 2026, and keys of added entries start with 261216.
    EditorSim(const QByteArray& schedule, const QByteArray& ruleFile)
        : ScheduleEditorFixture(QDateTime(QDate(2026, 12, 16), QTime(14, 30, 45), Qt::UTC),
                                Rules::With) {
        load(schedule, ruleFile);
    }

    // Selecting the row is not enough for the tests: refresh runs after it, and the steps then
    // expect the controls to hold the rule of that row.
    void click(int row) {
        widgets.selectRow(row);
        run(&ScheduleEditor::refresh);
    }
    // Reads through the general model interface, as a view does: column 0 for the time and the
    // stamp, column 2 for the rule's caption. An empty list gives an empty string, which is what
    // the step "=rows " compares with.
    [[nodiscard]] QString rows() const {
        QStringList out;
        const QAbstractItemModel* model = list->model();
        for (int i = 0; i < model->rowCount(); ++i) {
            out << model->index(i, 0).data().toString() + u',' +
                       model->index(i, 0).data(ScheduleListModel::StampRole).toString() + u',' +
                       model->index(i, 2).data().toString();
        }
        return out.join(u';');
    }
};

} // namespace

// Tests rules from the inside out: first their text form, then the clock that obeys them over
// simulated days, then the editor that keeps the rules file in step with the schedule, and last
// the controls alone.
class TestScheduleRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fixes the locale so that formatted dates and times do not follow the settings of the machine
    // that runs the tests.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // A stored rule, how the list shows it on 16 December 2026, and whether
    // it plays on Monday 21, Saturday 26 and Thursday 24 December.
    void ruleTexts_data() {
        // "canonical" is what toText gives back for the stored text. It is empty when the rule
        // says no more than having no rule at all.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("canonical");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("playsMonSatThu");
        QTest::newRow("every day") << ""
                                   << ""
                                   << "每天"
                                   << "yyy";
        // Days are numbered from 1 for Monday to 7 for Sunday. With 1 to 5 set, Monday and
        // Thursday play and Saturday does not.
        QTest::newRow("workdays") << "days:12345"
                                  << "days:12345"
                                  << "周一至周五"
                                  << "yny";
        QTest::newRow("weekend") << "days:67"
                                 << "days:67"
                                 << "周六、周日"
                                 << "nyn";
        // Monday is 1 and is set; Saturday is 6 and Thursday is 4, and neither is, hence "ynn".
        QTest::newRow("scattered days") << "days:1357"
                                        << "days:1357"
                                        << "周一、周三、周五、周日"
                                        << "ynn";
        // The order of the digits does not matter, and a full week is the same as no limit, so
        // nothing is left to store.
        QTest::newRow("all seven is every day") << "days:7654321"
                                                << ""
                                                << "每天"
                                                << "yyy";
        QTest::newRow("one-off") << "date:2026-12-24"
                                 << "date:2026-12-24"
                                 << "12月24日"
                                 << "nny";
        // The year appears in the caption because it differs from that of 16 December 2026, the
        // day the caption is made for. None of the three probed days is 2 January, so none plays.
        QTest::newRow("one-off next year") << "date:2027-01-02"
                                           << "date:2027-01-02"
                                           << "2027年1月2日"
                                           << "nnn";
        // Whether a date has passed is judged against the day handed to Caption, not against the
        // system clock.
        QTest::newRow("one-off done") << "date:2026-12-01"
                                      << "date:2026-12-01"
                                      << "12月1日（已过）"
                                      << "nnn";
        QTest::newRow("paused") << "paused"
                                << "paused"
                                << "已暂停"
                                << "nnn";
        // The weekdays are kept beside the pause, so that lifting it brings them back. The caption
        // shows the pause alone.
        QTest::newRow("paused weekend") << "days:67;paused"
                                        << "days:67;paused"
                                        << "已暂停"
                                        << "nnn";
        // Spaces and letter case do not count when reading, and the digits come back sorted: "21"
        // is written as "12".
        QTest::newRow("hand-written, spaced and cased") << " Days:21 ; PAUSED "
                                                        << "days:12;paused"
                                                        << "已暂停"
                                                        << "nnn";
        // 0, 8 and 9 are not weekdays. With none left the rule falls back to playing each day, so
        // a mistyped list does not silence an entry for good.
        QTest::newRow("no valid day plays every day") << "days:089"
                                                      << ""
                                                      << "每天"
                                                      << "yyy";
        // There is no month 13. The bad part alone is dropped and the Saturday after it still
        // counts.
        QTest::newRow("a date that is none is passed over") << "date:2026-13-40;days:6"
                                                            << "days:6"
                                                            << "周六"
                                                            << "nyn";
        QTest::newRow("a week's promotion") << "from:2026-12-20;until:2026-12-27"
                                            << "from:2026-12-20;until:2026-12-27"
                                            << "每天，12月20日至12月27日"
                                            << "yyy";
        // Weekdays and range must both allow a day. Thursday the 24th fails both, Saturday the
        // 26th passes both.
        QTest::newRow("weekends from a date") << "days:67;from:2026-12-25"
                                              << "days:67;from:2026-12-25"
                                              << "周六、周日，12月25日起"
                                              << "nyn";
        // The parts are written in a fixed order, days before until, whatever order they were read
        // in. Monday the 21st is an allowed weekday but lies after the 10th, so it stays silent.
        QTest::newRow("until a date gone by") << "until:2026-12-10;days:1"
                                              << "days:1;until:2026-12-10"
                                              << "周一，至12月10日（已过）"
                                              << "nnn";
        // A single date already names its day, so the range is dropped even though it was read
        // first.
        QTest::newRow("a one-off date leaves no range") << "from:2026-12-01;date:2026-12-24"
                                                        << "date:2026-12-24"
                                                        << "12月24日"
                                                        << "nny";
        // These parts say how an entry plays, not when: all three days stay "y". The written order
        // is fixed as chime, queue, times.
        QTest::newRow("chime, times, queue") << "times:2;queue;chime"
                                             << "chime;queue;times:2"
                                             << "每天，提示音，2遍，依次播放"
                                             << "yyy";
        QTest::newRow("a one-off with its chime") << "date:2026-12-24;chime"
                                                  << "date:2026-12-24;chime"
                                                  << "12月24日，提示音"
                                                  << "nny";
        // 11 and 0 lie outside the range and x is no number. Each is passed over, leaving the
        // default of one play, which is not written.
        QTest::newRow("times out of range play once") << "days:67;times:11;times:0;times:x"
                                                      << "days:67"
                                                      << "周六、周日"
                                                      << "nyn";
        QTest::newRow("once is the default") << "times:1"
                                             << ""
                                             << "每天"
                                             << "yyy";
        QTest::newRow("unknown parts are passed over") << "loud;days:1"
                                                       << "days:1"
                                                       << "周一"
                                                       << "ynn";
    }
    // Checks one row both ways: the stored text gives the canonical one, and the canonical one
    // reads back as an equal rule, so that saving a rule again does not alter it.
    void ruleTexts() {
        QFETCH(QString, stored);
        // The filter is global to the process and stays set after this test. It hides the info
        // messages of these categories but leaves warnings visible.
        QLoggingCategory::setFilterRules(u"announcer.*.info=false"_qs);
        const ScheduleRule rule = ScheduleRule::fromText(stored);
        QTEST(rule.toText(), "canonical");
        QCOMPARE(ScheduleRule::fromText(rule.toText()), rule);
        QTEST(rule.Caption(QDate(2026, 12, 16)), "caption");
        QString plays;
        // The order of the days is that of the letters in playsMonSatThu, not that of the
        // calendar.
        for (const QDate day : {QDate(2026, 12, 21), QDate(2026, 12, 26), QDate(2026, 12, 24)})
            plays += rule.playsOn(day) ? u'y' : u'n';
        QTEST(plays, "playsMonSatThu");
    }

    //! A week of the clock, Monday to the next Monday, with an entry of each
    //! kind at 08:00:00. Between mornings the clock jumps (as over a night
    //! asleep): nothing due in the night, so nothing is missed.
    void aSimulatedWeek() {
        // The expected list holds no /handwritten.wav: the section written "[8:00:00]" does not
        // play at 08:00:00. /paused.wav stays silent even on Thursday the 24th, its own weekday,
        // and the orphan rule under 09:00:00 has no entry to act on.
        ClockSim sim("[08:00:00]\nd=/daily.wav\nw=/workdays.wav\ne=/weekend.wav\n"
                     "o=/once.wav\np=/paused.wav\n[8:00:00]\nh=/handwritten.wav\n",
                     "[08:00:00]\nw=days:12345\ne=days:67\no=date:2026-12-24\np=paused;days:4\n"
                     "[09:00:00]\norphan=days:1\n",
                     week(0, QTime(7, 59, 58, 500)));
        // Eight mornings, so that Monday comes up twice. Each starts one and a half seconds before
        // eight and ends three seconds after, so the due second is reached by normal running and
        // nothing is marked late.
        for (int day = 0; day <= 7; ++day) {
            sim.wakeAt(week(day, QTime(7, 59, 58, 500)));
            sim.runUntil(week(day, QTime(8, 0, 3)));
        }
        // Entries of the same second come in the order in which the schedule lists them, so on the
        // 24th the one-off follows the daily and the workday entry.
        QCOMPARE(sim.played,
                 (QStringList{"12-21 08:00:00 /daily.wav", "12-21 08:00:00 /workdays.wav",
                              "12-22 08:00:00 /daily.wav", "12-22 08:00:00 /workdays.wav",
                              "12-23 08:00:00 /daily.wav", "12-23 08:00:00 /workdays.wav",
                              "12-24 08:00:00 /daily.wav", "12-24 08:00:00 /workdays.wav",
                              "12-24 08:00:00 /once.wav", "12-25 08:00:00 /daily.wav",
                              "12-25 08:00:00 /workdays.wav", "12-26 08:00:00 /daily.wav",
                              "12-26 08:00:00 /weekend.wav", "12-27 08:00:00 /daily.wav",
                              "12-27 08:00:00 /weekend.wav", "12-28 08:00:00 /daily.wav",
                              "12-28 08:00:00 /workdays.wav"}));
        QVERIFY2(sim.missed.isEmpty(), qPrintable(sim.missed.join(u", ")));
    }

    //! Five weeks of mornings over every kind of rule and exception day, the
    //! clock jumping from one morning to the next. Per day, the letters of
    //! the entries that played (d daily, w workdays, e weekend, p a week's
    //! promotion, s Saturdays from the 10th, u every day until the 5th, o
    //! the 24th only) and, after "/", those an exception day kept silent.
    void aSimulatedMonth() {
        // The exceptions overlap on purpose: 1 January lies in the closed run but has a line of
        // its own, which wins. "bogus" is no date and "sometimes" no known kind, and both must
        // leave the other lines in force.
        ClockSim sim("[08:00:00]\nd=/d.wav\nw=/w.wav\ne=/e.wav\np=/p.wav\ns=/s.wav\nu=/u.wav\n"
                     "o=/o.wav\n",
                     "[08:00:00]\nw=days:12345\ne=days:67\np=from:2026-12-20;until:2026-12-27\n"
                     "s=days:6;from:2026-12-10\nu=until:2026-12-05\no=date:2026-12-24\n",
                     QDateTime(QDate(2026, 12, 1), QTime(7, 0), Qt::UTC),
                     "[days]\n2026-12-19=as:1;note:调休\n2026-12-25=closed;note:圣诞\n"
                     "2026-12-31..2027-01-02=closed;note:元旦\n2027-01-01=as:7\n"
                     "bogus=closed\n2026-12-06=sometimes\n");
        QLoggingCategory::setFilterRules(u"announcer.*.info=false"_qs);
        const QDate first(2026, 12, 1);
        for (QDate day = first; day <= QDate(2027, 1, 4); day = day.addDays(1)) {
            // Runs 35 mornings, 1 December to 4 January. The wake is 1.5 seconds before eight, so
            // the entries play on time and carry no " late", which the letter lookup below needs.
            sim.wakeAt(QDateTime(day, QTime(7, 59, 58, 500), Qt::UTC));
            sim.runUntil(QDateTime(day, QTime(8, 0, 2), Qt::UTC));
        }
        QMap<QString, QString> days;
        // Gives each day an empty text first, so that a day on which nothing happened would still
        // show up in the comparison.
        for (QDate day = first; day <= QDate(2027, 1, 4); day = day.addDays(1))
            days[day.toString(u"MM-dd"_qs)] = QString();
        // The letter is the fifth character from the end: "12-01 08:00:00 /d.wav" ends in "d.wav"
        // and gives d. This holds only for paths with a single letter before ".wav" and for lines
        // with nothing after the path.
        for (const QString& line : std::as_const(sim.played))
            days[line.left(5)] += line.at(line.size() - 5);
        // Adds the silent entries after the played ones, so this loop must come second. On 19
        // December "dw" is there already and becomes "dw/es".
        for (const QString& line : std::as_const(sim.rested)) {
            QString& text = days[line.left(5)];
            // The slash goes in once, before the first silent entry of a day: "/d", then "/dw",
            // then "/dwp" for the 25th.
            if (!text.contains(u'/'))
                text += u'/';
            text += line.at(line.size() - 5);
        }
        QStringList out;
        // The map sorts by its text keys, which have no year, so the January days come before
        // those of December in the expected list.
        for (auto it = days.cbegin(); it != days.cend(); ++it)
            out << it.key() + u' ' + it.value();
        QCOMPARE(
            out,
            (QStringList{
                "01-01 de/w", // a single day within a closed run: plays as a Sunday
                "01-02 /des", // closed (the run's last day)
                "01-03 de",    "01-04 dw",  "12-01 dwu", "12-02 dwu", "12-03 dwu", "12-04 dwu",
                "12-05 deu", // the last day until the 5th
                "12-06 de",  // an exception of no known kind changes nothing
                "12-07 dw",    "12-08 dw",  "12-09 dw",  "12-10 dw",  "12-11 dw",
                "12-12 des", // the first Saturday from the 10th
                "12-13 de",    "12-14 dw",  "12-15 dw",  "12-16 dw",  "12-17 dw",  "12-18 dw",
                "12-19 dw/es", // a Saturday played as a Monday
                "12-20 dep",   "12-21 dwp", "12-22 dwp", "12-23 dwp",
                "12-24 dwpo", // the one-off's day
                "12-25 /dwp", // closed: nothing plays, each due entry is told
                "12-26 deps",  "12-27 dep", "12-28 dw",  "12-29 dw",  "12-30 dw",  "12-31 /dw"}));
        QVERIFY2(sim.missed.isEmpty(), qPrintable(sim.missed.join(u", ")));
    }

    // A computer asleep over a closed day: what its dropped seconds held is
    // told as kept silent, not as missed.
    void aClosedDayAsleepIsNotMissed() {
        // The gap from 23:00 on the 24th to 08:30 on the 26th covers both entries of the closed
        // 25th and the eight o'clock entry of the 26th.
        ClockSim sim("[08:00:00]\nd=/d.wav\n[09:00:00]\nn=/n.wav\n", {},
                     QDateTime(QDate(2026, 12, 24), QTime(23, 0), Qt::UTC),
                     "[days]\n2026-12-25=closed\n");
        // On the 26th the 08:00:00 entry is half an hour old, too old to catch up, so it counts as
        // missed and nothing plays.
        sim.wakeAt(QDateTime(QDate(2026, 12, 26), QTime(8, 30), Qt::UTC));
        QCOMPARE(sim.rested, (QStringList{"12-25 08:00:00 /d.wav", "12-25 09:00:00 /n.wav"}));
        QCOMPARE(sim.missed, (QStringList{"12-26 08:00:00 /d.wav"}));
        QVERIFY(sim.played.isEmpty());
    }

    // The clock runs to Monday 07:59:00.5; the next tick comes at wake: what
    // plays (in order) and what is reported missed. A catch-up plays what can
    // be heard: the latest second caught up whose entry has a file; the
    // entries of the seconds before it would be cut at once and are missed,
    // and one without a file is played (and found missing).
    void catchUpAfterAGap_data() {
        // "day" counts from Monday the 21st, as in week. A row with 1 wakes on Tuesday, after a
        // gap of a day.
        QTest::addColumn<int>("day");
        QTest::addColumn<QTime>("wake");
        QTest::addColumn<QStringList>("played");
        QTest::addColumn<QStringList>("missed");
        // At 08:00:31 both /a.wav and /b.wav are less than a minute old, but /b.wav would cut
        // /a.wav at once, so /a.wav is missed.
        QTest::newRow("ninety seconds: the latest of the last minute plays late")
            << 0 << QTime(8, 0, 31, 200) << QStringList{"12-21 08:00:30 /b.wav late"}
            << QStringList{"12-21 08:00:00 /a.wav"};
        // /gone.wav at 08:00:40 is the latest but has no file, so the catch-up also takes the
        // entry before it. The two are played oldest first.
        QTest::newRow("the latest without a file: the one before it plays")
            << 0 << QTime(8, 0, 41, 200)
            << QStringList{"12-21 08:00:30 /b.wav late", "12-21 08:00:40 /gone.wav late"}
            << QStringList{"12-21 08:00:00 /a.wav"};
        // The wake falls within second 08:00:30, so /b.wav is due now and carries no " late". It
        // also cuts /a.wav, which is 30 seconds old.
        QTest::newRow("the wake second's own entry plays on time")
            << 0 << QTime(8, 0, 30, 200) << QStringList{"12-21 08:00:30 /b.wav"}
            << QStringList{"12-21 08:00:00 /a.wav"};
        // At 08:01:05 the last minute reaches back to about 08:00:05. /a.wav is older than that,
        // while the entries at 30 and 40 are still inside.
        QTest::newRow("two minutes: the last minute plays, the rest is missed")
            << 0 << QTime(8, 1, 5, 500)
            << QStringList{"12-21 08:00:30 /b.wav late", "12-21 08:00:40 /gone.wav late"}
            << QStringList{"12-21 08:00:00 /a.wav"};
        // Waking at 08:00:40 on Tuesday makes /gone.wav due at that very second, so it is not
        // late. Monday's four entries are missed, /c.wav at 08:01:30 among them.
        QTest::newRow("a day asleep: each entry of the gap missed once, the paused one never")
            << 1 << QTime(8, 0, 40)
            << QStringList{"12-22 08:00:30 /b.wav late", "12-22 08:00:40 /gone.wav"}
            << QStringList{"12-21 08:00:00 /a.wav", "12-21 08:00:30 /b.wav",
                           "12-21 08:00:40 /gone.wav", "12-21 08:01:30 /c.wav",
                           "12-22 08:00:00 /a.wav"};
    }
    void catchUpAfterAGap() {
        QFETCH(int, day);
        QFETCH(QTime, wake);
        ClockSim sim("[08:00:00]\na=/a.wav\np=/paused.wav\n[08:00:30]\nb=/b.wav\n"
                     "[08:00:40]\ng=/gone.wav\n[08:01:30]\nc=/c.wav\n",
                     "[08:00:00]\np=paused\n", week(0, QTime(7, 58, 0, 500)));
        QLoggingCategory::setFilterRules(u"announcer.*.info=false"_qs);
        // Lets the clock run normally for a minute first, so that the gap is measured from a time
        // it has already handled. No entry is due before 08:00:00.
        sim.runUntil(week(0, QTime(7, 59, 0, 500)));
        // Jumps over the gap in one step. The two lists are compared before the clock goes on, so
        // they hold just what the wake itself brought.
        sim.wakeAt(week(day, wake));
        QTEST(sim.played, "played");
        QTEST(sim.missed, "missed");
        // On time again after the gap: not late.
        sim.runUntil(week(day, QTime(8, 1, 31)));
        // In each row the wake comes before 08:01:30, so /c.wav is still ahead on that day. Its
        // line must have no " late" at the end.
        QCOMPARE(sim.played.last(),
                 week(day, QTime(8, 1, 30)).toString(u"MM-dd HH:mm:ss"_qs) + u" /c.wav"_qs);
    }

    //! A catch-up: the entries that wait their turn after the latest entry
    //! that cuts are not cut by it, so they play after it, with their rules;
    //! those before it are missed, whether they would wait or not.
    void aCatchUpPlaysTheQueuedEntriesAfterTheLastThatCuts() {
        // /a.wav and /b.wav have no rule and so cut what is playing; /q.wav, /r.wav and /s.wav
        // wait their turn. One waiting entry lies before the last cutting one and two after it.
        ClockSim sim("[08:00:00]\na=/a.wav\n[08:00:10]\nq=/q.wav\n[08:00:20]\nb=/b.wav\n"
                     "[08:00:30]\nr=/r.wav\ns=/s.wav\n",
                     "[08:00:10]\nq=queue\n[08:00:30]\nr=queue;chime;times:2\ns=queue\n",
                     week(0, QTime(7, 59, 50, 500)));
        QLoggingCategory::setFilterRules(u"announcer.*.info=false"_qs);
        // The gap is under 45 seconds, so each entry lies within the last minute. What is missed
        // here is missed because /b.wav cuts it, not because of its age.
        sim.wakeAt(week(0, QTime(8, 0, 35, 200)));
        QCOMPARE(sim.played, (QStringList{"12-21 08:00:20 /b.wav late",
                                          "12-21 08:00:30 /r.wav late (chime;queue;times:2)",
                                          "12-21 08:00:30 /s.wav late (queue)"}));
        // /q.wav would have waited for /a.wav to end, but /b.wav at 08:00:20 cuts whatever is
        // there, the waiting entry included.
        QCOMPARE(sim.missed, (QStringList{"12-21 08:00:00 /a.wav", "12-21 08:00:10 /q.wav"}));
    }

    //! Seconds before the clock started (the program was not running) are
    //! neither played nor reported missed.
    void nothingBeforeStartUp() {
        // The entry is 30 seconds old at the start, young enough for a catch-up after a gap. It
        // stays silent because the clock was not yet running when it was due.
        ClockSim sim("[08:00:00]\na=/a.wav\n", {}, week(0, QTime(8, 0, 30, 500)));
        sim.runUntil(week(0, QTime(8, 1, 0)));
        QVERIFY(sim.played.isEmpty());
        QVERIFY(sim.missed.isEmpty());
    }

    // Steps on the editor: "click N", "time HH:MM:SS", "path P", "days 135",
    // "once YYYY-MM-DD", "pause on|off", "add", "save", "delete",
    // "readonly timer|rules". Checks: "=timer LINES", "=rules LINES",
    // "=rows TIME,STAMP,CAPTION;...", "=errors timer|rules|none".
    void editorCarriesRules_data() {
        QTest::addColumn<QByteArray>("timer");
        QTest::addColumn<QByteArray>("rules");
        QTest::addColumn<QStringList>("steps");
        // The starting files that many rows share: one entry with key k, and the weekend rule
        // belonging to it.
        const QByteArray one("[08:00:00]\nk=/a.wav\n");
        const QByteArray oneRule("[08:00:00]\nk=days:67\n");

        // A rule needs an entry with the same time and the same key. "gone" has no such key and k
        // under 09:00:00 no such time, so both go. The emptied section keeps its heading.
        QTest::newRow("load shows rules and sweeps orphans")
            << one << QByteArray("[08:00:00]\nk=days:67\ngone=paused\n[09:00:00]\nk=paused\n")
            << QStringList{"=rows 08:00:00,k,周六、周日", "=rules [08:00:00]|k=days:67|[09:00:00]"};
        // Playing each day is the default and has nothing to store, so adding such an entry must
        // not create the rules file.
        QTest::newRow("add every day writes no rules file")
            << QByteArray() << QByteArray()
            << QStringList{"time 08:00:00", "path /a.wav",
                           "add",           "=timer [08:00:00]|261216:14303045=/a.wav",
                           "=rules none",   "=rows 08:00:00,261216:14303045,每天"};
        // Both entries are added at the same simulated moment, so the second key gets "-2" to stay
        // unique. Each rule is stored under its own entry's key.
        QTest::newRow("add with a rule, twice in one second")
            << QByteArray() << QByteArray()
            << QStringList{"time 08:00:00",
                           "days 12345",
                           "add",
                           "once 2026-12-24",
                           "add",
                           "=rules [08:00:00]|261216:14303045=days:12345|"
                           "261216:14303045-2=date:2026-12-24",
                           "=rows 08:00:00,261216:14303045,周一至周五;"
                           "08:00:00,261216:14303045-2,12月24日"};
        // Lifting the pause and ticking all seven days leaves a default rule, so its line is
        // removed rather than rewritten. The key k and the schedule line stay as they were.
        QTest::newRow("a click loads the rule into the controls, save changes it in place")
            << one << oneRule
            << QStringList{"click 0",
                           "=controls days:67",
                           "pause on",
                           "save",
                           "=rules [08:00:00]|k=days:67;paused",
                           "=rows 08:00:00,k,已暂停",
                           "pause off",
                           "days 1234567",
                           "save",
                           "=rules [08:00:00]",
                           "=timer [08:00:00]|k=/a.wav",
                           "=rows 08:00:00,k,每天"};
        // A new time means a new section and a new key in both files. The old lines go, and their
        // empty headings stay behind.
        QTest::newRow("a move carries the rule to the new key")
            << one << oneRule
            << QStringList{"click 0",
                           "time 09:00:00",
                           "save",
                           "=timer [08:00:00]|[09:00:00]|261216:14303045=/a.wav",
                           "=rules [08:00:00]|[09:00:00]|261216:14303045=days:67",
                           "=rows 09:00:00,261216:14303045,周六、周日"};
        QTest::newRow("a delete removes the rule")
            << one << oneRule
            << QStringList{"click 0", "delete", "=timer [08:00:00]", "=rules [08:00:00]", "=rows "};
        // The rule is written before the schedule. When that first write fails, the schedule is
        // not touched, so no entry turns up without the rule chosen for it.
        QTest::newRow("rules file read-only: add, save and move change nothing")
            << one << oneRule
            << QStringList{"readonly rules",
                           "days 1",
                           "add",
                           "=errors rules",
                           "click 0",
                           "days 1",
                           "save",
                           "=errors rules",
                           "time 09:00:00",
                           "save",
                           "=errors rules",
                           "=timer [08:00:00]|k=/a.wav",
                           "=rules [08:00:00]|k=days:67",
                           "=rows 08:00:00,k,周六、周日"};
        // Here the schedule decides: once its line is gone the delete counts as done and raises no
        // error. The leftover rule belongs to no entry, and the next load sweeps it.
        QTest::newRow("rules file read-only: a delete leaves an orphan, swept later")
            << one << oneRule
            << QStringList{"readonly rules",    "click 0", "delete",         "=errors none",
                           "=timer [08:00:00]", "=rows ",  "writable rules", "reload",
                           "=rules [08:00:00]"};
        // The rule goes in first and is taken back when the schedule write fails. The empty
        // headings for 10:00:00 and 09:00:00 are what remains of the failed add and move; the
        // failed pause leaves days:67 as it was.
        QTest::newRow("schedule read-only: no rule stays behind")
            << one << oneRule
            << QStringList{"readonly timer",
                           "time 10:00:00",
                           "days 1",
                           "add",
                           "=errors timer",
                           "click 0",
                           "pause on",
                           "save",
                           "=errors timer",
                           "time 09:00:00",
                           "save",
                           "=errors timer",
                           "delete",
                           "=errors timer",
                           "=timer [08:00:00]|k=/a.wav",
                           "=rules [08:00:00]|k=days:67|[10:00:00]|[09:00:00]",
                           "=rows 08:00:00,k,周六、周日"};
    }
    void editorCarriesRules() {
        QFETCH(QByteArray, timer);
        QFETCH(QByteArray, rules);
        QFETCH(QStringList, steps);
        QLoggingCategory::setFilterRules(u"announcer.*.info=false"_qs);
        // Held by pointer so that the step "reload" can put a freshly started editor in its place.
        auto sim = std::make_unique<EditorSim>(timer, rules);
        for (const QString& step : steps) {
            // The verb is the text up to the first space and the argument is the rest, further
            // spaces included. "=rows " gives an empty argument.
            const QString verb = step.section(u' ', 0, 0);
            const QString arg = step.section(u' ', 1);
            if (verb == u"click") {
                sim->click(arg.toInt());
            } else if (verb == u"time") {
                sim->picker->setTime(QTime::fromString(arg, u"HH:mm:ss"_qs));
            } else if (verb == u"path") {
                sim->edit->setText(arg);
            } else if (verb == u"days") {
                // Starts from the rule in the controls so that the pause and the other parts stay.
                // The date has to be cleared, as a one-off date would otherwise still decide the
                // day.
                ScheduleRule rule = sim->controls->rule();
                rule.date = {};
                rule.days = ScheduleRule::fromText(u"days:"_qs + arg).days;
                sim->controls->setRule(rule);
            } else if (verb == u"once") {
                sim->controls->onceButton()->click();
                sim->controls->setDate(QDate::fromString(arg, Qt::ISODate));
            } else if (verb == u"pause") {
                sim->controls->pausedBox()->setChecked(arg == u"on");
            } else if (verb == u"add") {
                sim->run(&ScheduleEditor::add);
            } else if (verb == u"save") {
                sim->run(&ScheduleEditor::save);
            } else if (verb == u"delete") {
                sim->run(&ScheduleEditor::Delete);
            } else if (verb == u"readonly" || verb == u"writable") {
                const QString path = arg == u"timer" ? sim->iniPath : sim->rulesPath;
                SetMode(path, verb == u"readonly" ? 0444 : 0644);
            } else if (verb == u"reload") {
                // Both files are read before the assignment, which destroys the old sim once the
                // new one is built from these bytes. Building it loads the editor again, and that
                // sweeps orphans.
                const QByteArray t = ReadFile(sim->iniPath);
                const QByteArray r = ReadFile(sim->rulesPath);
                sim = std::make_unique<EditorSim>(t, r);
            } else if (verb == u"=timer") {
                QCOMPARE(FileLines(sim->iniPath), arg);
            } else if (verb == u"=rules") {
                QCOMPARE(FileLines(sim->rulesPath), arg);
            } else if (verb == u"=rows") {
                QCOMPARE(sim->rows(), arg);
            } else if (verb == u"=controls") {
                QCOMPARE(sim->controls->rule().toText(), arg);
            } else if (verb == u"=errors") {
                // An argument other than timer or rules, such as "none", gives an empty name, and
                // then no error may have been raised.
                const QString file = arg == u"timer"   ? sim->iniPath
                                     : arg == u"rules" ? sim->rulesPath
                                                       : QString();
                // The error a failed write of that file raises, naming it.
                QCOMPARE(sim->errors.join(u';'),
                         file.isEmpty() ? QString() : TIniFile(file).writeError().message());
                // Clears what has been checked, so that the next "=errors" step sees only new
                // errors and the check at the end finds those no step asked for.
                sim->errors.clear();
            } else {
                QFAIL(qPrintable(u"unknown step "_qs + step));
            }
        }
        // A step that fails without an "=errors" step after it makes the test fail here.
        QVERIFY2(sim->errors.isEmpty(), qPrintable(sim->errors.join(u';')));
    }

    // A start that finds the schedule moved away, empty, replaced by a
    // folder or unreadable to the user removes no rule; once the schedule is
    // back, its rows carry their rules and only a real orphan is swept.
    void rulesOutliveAScheduleThatCannotBeRead_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("moved away") << "absent";
        QTest::newRow("empty") << "empty";
        QTest::newRow("a folder in its place") << "folder";
        QTest::newRow("unreadable to the user") << "unreadable";
    }
    void rulesOutliveAScheduleThatCannotBeRead() {
        QFETCH(QString, how);
        QLoggingCategory::setFilterRules(u"announcer.*.info=false"_qs);
        // Three entries with one rule each, and one orphan. The orphan shows whether a sweep took
        // place: it must survive the failed start and be gone after the good one.
        const QByteArray schedule("[08:00:00]\nw=/w.wav\np=/p.wav\n[09:00:00]\no=/o.wav\n");
        const QByteArray rules("[08:00:00]\nw=days:12345\np=paused\n[09:00:00]\n"
                               "o=date:2026-12-24\norphan=paused\n");
        // Starts without schedule text, which is already the state "moved away" needs. The other
        // cases put something in the schedule's place.
        EditorSim sim(QByteArray(), rules);
        if (how == u"empty") {
            WriteFile(sim.iniPath);
        } else if (how == u"folder") {
            QVERIFY(QDir().mkdir(sim.iniPath));
        } else if (how == u"unreadable") {
            // The tests run as root, who reads every file: the start runs in
            // a child process as nobody, who may write the folder and the
            // rules file (so a sweep would go through) but not read the schedule.
            WriteFile(sim.iniPath, schedule);
            SetMode(sim.iniPath, 0600);
            SetMode(sim.rulesPath, 0666);
            SetMode(sim.folder.path(), 0777);
            // The child gets its own copy of the memory, so its change of user and its loading do
            // not affect the tests. What it does to the files on disk is visible to the parent.
            const pid_t child = ::fork();
            if (child == 0) {
                // The user is changed last, because after setuid the process no longer has the
                // right to change its groups. That "/" cannot be written confirms that root's
                // rights are gone.
                const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 &&
                                     ::setuid(65534) == 0 && ::access("/", W_OK) != 0;
                // The child leaves through _exit, which runs no destructors, so it does not remove
                // the folder that the parent still needs. Its exit code says whether the change of
                // user worked.
                if (dropped)
                    sim.editor.load();
                ::_exit(dropped ? 0 : 1);
            }
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            // Fails as well when the child crashed, since it then did not exit by itself.
            QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "could not run as nobody");
        }
        // Must be set before the load that prints the warning. Qt Test also fails the test if the
        // expected message does not come.
        if (how == u"folder")
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"timer.ini cannot be read"_qs));
        // In the unreadable case the load has already run in the child. Done here as root it could
        // read the schedule, and sweeping the orphan would then be right.
        if (how != u"unreadable")
            sim.editor.load();
        // Compared byte for byte with the original text, orphan included.
        QCOMPARE(ReadFile(sim.rulesPath), rules);

        // The schedule is back: the rules are its rows' again.
        QDir().rmdir(sim.iniPath);
        WriteFile(sim.iniPath, schedule);
        // A second editor starts with the full schedule and the rules as the failed start left
        // them on disk, not with the text this test began with.
        EditorSim back(schedule, ReadFile(sim.rulesPath));
        QCOMPARE(back.rows(), u"08:00:00,w,周一至周五;08:00:00,p,已暂停;09:00:00,o,12月24日"_qs);
        QCOMPARE(FileLines(back.rulesPath),
                 u"[08:00:00]|w=days:12345|p=paused|[09:00:00]|o=date:2026-12-24"_qs);
    }

    //! Unticking the last ticked day ticks it again: a rule always has a day.
    void theLastDayStaysTicked() {
        ScheduleRuleControls controls;
        controls.setRule(ScheduleRule::fromText(u"days:3"_qs));
        // A click unticks the box, and the controls must tick it again because no other day is
        // set. The box and the resulting rule are both checked.
        controls.dayBox(3)->click();
        QVERIFY(controls.dayBox(3)->isChecked());
        QCOMPARE(controls.rule().toText(), u"days:3"_qs);
        // With day 5 ticked as well, day 3 is no longer the last one and can be unticked, which
        // leaves days:5.
        controls.dayBox(5)->click();
        controls.dayBox(3)->click();
        QCOMPARE(controls.rule().toText(), u"days:5"_qs);
    }
};

// The tests build real widgets, so they need a full application object and not the guiless main.
QTEST_MAIN(TestScheduleRules)
#include "test_schedulerules.moc"
