// SPDX-License-Identifier: GPL-3.0-or-later
#include "duesecondplanner.h"
#include "errorguard.h"
#include "exception.h"
#include "inifile.h"
#include "qtclocktimer.h"
#include "scheduleclock.h"
#include "schedulefakes.h"
#include "simulatedscheduleclock.h"
#include "systemtimesource.h"
#include "testfiles.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <random>

using namespace announcer;

namespace {

// Tests the schedule clock in three layers: the planner alone on plain second numbers, the clock
// on simulated time, and the clock with the real timer on the event loop. In the simulated tests a
// test sets the time and fires the timer, the handler calls the clock's tick with the ini file,
// and each entry that is due arrives in a recording player. Times are days counted from one base
// date, in UTC, so no daylight saving change can shift a second.
QDateTime at(int day, const QTime& time) {
    return QDateTime(QDate(2013, 10, 15).addDays(day), time, Qt::UTC);
}

//! The schedule clock on a simulated clock, with a real "timer.ini" and a
//! player that knows which files exist. The tick handler is bound as the
//! window binds tmr1Timer: through the error guard.
struct Sim : SimulatedScheduleClock {
    // Declared before the ini object, so that the folder is removed after that object has gone.
    QTemporaryDir dir;
    std::unique_ptr<TIniFile> ini;
    QSet<QString> existing; //!< files the player finds
    // Tested before the existing files, so a path in both sets throws and is not started.
    QSet<QString> failing;  //!< paths on which the player throws
    QStringList calls;      //!< every PlayFile call: "<simulated now> <path>"
    QStringList started;    //!< every file started: "<simulated now> <path>"
    QStringList errors;     //!< shown by the error guard
    int ticks{0};
    // Read inside the error sink: it tells whether the timer was running again while the message
    // was being shown, which a look after the tick could not tell.
    bool armedWhenErrorShown{false};

    explicit Sim(const QByteArray& file, const QDateTime& start) {
        ErrorGuard::setSink([this](const QString& m) {
            errors << m;
            armedWhenErrorShown = clock->armed();
        });
        const QString path = dir.filePath(u"timer.ini"_qs);
        // A null array leaves the folder without a "timer.ini"; an empty array that is not null
        // would write an empty file.
        if (!file.isNull())
            WriteFile(path, file);
        ini = std::make_unique<TIniFile>(path);
        // The handler is bound before startAt, so that the first tick already finds it. The count
        // goes up before the work, so a tick that ends in an exception is counted too.
        clock->setOnTimer(guarded([this] {
            ++ticks;
            clock->tick(*ini, nullptr, u':',
                        [this](const ScheduleEntry& e, const QDateTime&, bool,
                               const ScheduleRule&) { play(e.Path); },
                        {});
        }));
        startAt(start);
    }
    // The sink is set through a static call and holds a pointer to this object, so it has to be
    // taken away before the object goes.
    ~Sim() { ErrorGuard::setSink({}); }

    // The call is noted before anything can throw. A refused or missing file therefore shows in
    // calls but not in started, which lets a test tell "not asked for" from "asked for but not
    // heard".
    void play(const QString& path) {
        const QString now = time->current.time().toString(u"HH:mm:ss.zzz"_qs);
        calls << now + u' ' + path;
        if (failing.contains(path))
            throw EMediaError(u"The player refused "_qs + path);
        if (existing.contains(path))
            started << now + u' ' + path;
    }

    //! The paths started, without their times.
    [[nodiscard]] QStringList startedPaths() const {
        // Takes all from the first space on, so a path that has spaces itself stays whole.
        QStringList out;
        for (const QString& s : started)
            out << s.section(u' ', 1);
        return out;
    }
};

//! The computer's clock, keeping the moment it told last.
struct ToldClock final : ITimeSource {
    SystemTimeSource system;
    // Mutable because now() is const in the interface but has to note its answer.
    mutable QDateTime told;
    [[nodiscard]] QDateTime now() const override { return told = system.now(); }
    [[nodiscard]] std::chrono::microseconds untilNextSecond() const override {
        return system.untilNextSecond();
    }
};

} // namespace

class TestScheduleClock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Two tests expect info lines from the log. ignoreMessage fails a test whose message does not
    // come, so these categories have to be switched on.
    void initTestCase() { QLoggingCategory::setFilterRules(u"announcer.*.info=true"_qs); }

    // "start" sets the start second; "now:a,b" expects Take(now) to give a, b.
    void planner_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("on time") << QStringList{"start 100", "101:101", "102:102", "103:103"};
        QTest::newRow("the start second is not handed out")
            << QStringList{"start 100", "100:", "101:101"};
        QTest::newRow("early and repeated ticks hand out nothing")
            << QStringList{"start 100", "100:", "101:101", "101:", "101:", "102:102"};
        // The last second handed out was 100, so a tick at 103 owes three seconds and gives them
        // oldest first.
        QTest::newRow("a late tick catches up in order")
            << QStringList{"start 100", "103:101,102,103", "104:104"};
        // At 106 six seconds are owed, one more than the planner's limit of five. The oldest, 101,
        // is dropped and the newest five remain.
        QTest::newRow("catch-up is bounded")
            << QStringList{"start 100", "106:102,103,104,105,106", "107:107"};
        // The same limit at work: of the 3600 seconds owed the last five are kept, 3696 to 3700.
        QTest::newRow("a forward jump drops the seconds between")
            << QStringList{"start 100", "3700:3696,3697,3698,3699,3700", "3701:3701"};
        // Unlike a start at 100, a step back to 100 hands out 100 itself. The next take in that
        // second gives nothing.
        QTest::newRow("a backward jump hands out the new second, then goes on from it")
            << QStringList{"start 3700", "100:100", "100:", "101:101", "102:102"};
        // The first take stands in for the missing start, so 50 counts as the start second and 51
        // is the first one handed out.
        QTest::newRow("taking before a start starts") << QStringList{"50:", "51:51"};
    }
    void planner() {
        QFETCH(QStringList, steps);
        // The rows on catching up and on the forward jump are worked out for this limit of five.
        DueSecondPlanner planner(5);
        for (const QString& step : steps) {
            if (step.startsWith(u"start "_qs)) {
                planner.start(step.mid(6).toLongLong());
                continue;
            }
            // The part before the colon is the time of the tick, the rest the seconds expected.
            // Nothing after the colon means an empty answer, which is what joining an empty list
            // gives.
            const qint64 now = step.section(u':', 0, 0).toLongLong();
            QStringList got;
            for (const qint64 s : planner.take(now))
                got << QString::number(s);
            QCOMPARE(got.join(u','), step.section(u':', 1));
        }
    }

    void localSeconds() {
        // The two moments are one millisecond apart but lie in neighbouring seconds. Milliseconds
        // are cut off, not rounded, or 23:59:59.999 would already count as midnight.
        const QDateTime a = at(0, QTime(23, 59, 59, 999));
        const QDateTime b = at(1, QTime(0, 0, 0, 0));
        QCOMPARE(DueSecondPlanner::localSecond(b) - DueSecondPlanner::localSecond(a), 1);
        QCOMPARE(DueSecondPlanner::timeOfDay(DueSecondPlanner::localSecond(a)), QTime(23, 59, 59));
        QCOMPARE(DueSecondPlanner::timeOfDay(DueSecondPlanner::localSecond(b)), QTime(0, 0, 0));
    }

    void armsAtEachBoundary() {
        // Started 400 ms into a second, the timer must wait the remaining 600 ms, not a whole
        // second.
        Sim sim({}, at(0, QTime(8, 30, 0, 400)));
        QVERIFY(sim.timer->active);
        QCOMPARE(sim.timer->interval, 600);
        sim.time->current = at(0, QTime(8, 30, 1, 0));
        // A tick exactly on the boundary waits for the next one, 1000 ms away. A wait of 0 would
        // fire again in the same second.
        sim.timer->Fire();
        QCOMPARE(sim.timer->interval, 1000);
        // A tick whose work took 300 ms still aims at the next boundary.
        sim.time->current = at(0, QTime(8, 30, 2, 300));
        sim.timer->Fire();
        QCOMPARE(sim.timer->interval, 700);
        // A tick that comes a little early hands out nothing and aims at the
        // boundary it missed.
        sim.time->current = at(0, QTime(8, 30, 2, 999));
        sim.timer->Fire();
        QCOMPARE(sim.timer->interval, 1);
        sim.clock->SetEnabled(false);
        QVERIFY(!sim.timer->active);
        const int ticks = sim.ticks;
        // A fire that comes after the clock was switched off must not reach the handler, so the
        // count stays as it was.
        sim.timer->Fire();
        QCOMPARE(sim.ticks, ticks);
    }

    void playsEveryDayAtItsSecond() {
        // The sections are not in the order of their times, and the run covers two midnights.
        // Midnight belongs to the new day, so it comes after 23:59:59 in each round. The times
        // ending in .000 show that the ticks fall on the boundaries.
        Sim sim("[08:30:00]\na=/v/open.wav\n[00:00:00]\nb=/v/midnight.wav\n"
                "[23:59:59]\nc=/v/last.wav\n",
                at(0, QTime(6, 0, 0, 700)));
        sim.existing = {u"/v/open.wav"_qs, u"/v/midnight.wav"_qs, u"/v/last.wav"_qs};
        sim.runUntil(at(2, QTime(6, 0, 0)));
        QCOMPARE(sim.started,
                 (QStringList{"08:30:00.000 /v/open.wav", "23:59:59.000 /v/last.wav",
                              "00:00:00.000 /v/midnight.wav", "08:30:00.000 /v/open.wav",
                              "23:59:59.000 /v/last.wav", "00:00:00.000 /v/midnight.wav"}));
    }

    void severalEntriesInOneSecond_data() {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QStringList>("started");
        QTest::newRow("both present: the second is heard last")
            << QStringList{"/one.wav", "/two.wav"} << QStringList{"/one.wav", "/two.wav"};
        QTest::newRow("the second missing: the first is heard")
            << QStringList{"/one.wav"} << QStringList{"/one.wav"};
        QTest::newRow("both missing: nothing") << QStringList{} << QStringList{};
    }
    void severalEntriesInOneSecond() {
        QFETCH(QStringList, existing);
        // The entries of one second go to the player in file order. The key with no value goes
        // too, as an empty path, which is why the last call expected ends in a space.
        Sim sim("[08:30:00]\na=/one.wav\nb=/two.wav\nc=\n", at(0, QTime(8, 29, 58, 100)));
        sim.existing = QSet<QString>(existing.begin(), existing.end());
        sim.runUntil(at(0, QTime(8, 30, 5)));
        QCOMPARE(sim.calls,
                 (QStringList{"08:30:00.000 /one.wav", "08:30:00.000 /two.wav", "08:30:00.000 "}));
        QTEST(sim.startedPaths(), "started");
    }

    void sectionsThatNeverMatch() {
        // The section name has to equal the time of day as text: the first lacks its leading zero,
        // the second has dots, the third has no seconds. The fourth is well formed but holds no
        // key.
        Sim sim("[8:30:00]\na=/a.wav\n[08.30.01]\nb=/b.wav\n[08:30]\nc=/c.wav\n[08:30:02]\n",
                at(0, QTime(8, 29, 58, 100)));
        sim.existing = {u"/a.wav"_qs, u"/b.wav"_qs, u"/c.wav"_qs};
        sim.runUntil(at(0, QTime(8, 30, 10)));
        // Checks calls, not started, as the player must not even be asked.
        QVERIFY2(sim.calls.isEmpty(), qPrintable(sim.calls.join(u", ")));
    }

    void editsActWithoutRestart() {
        Sim sim("[08:30:05]\nold=/old.wav\n", at(0, QTime(8, 30, 0, 500)));
        sim.existing = {u"/new.wav"_qs, u"/old.wav"_qs};
        sim.runUntil(at(0, QTime(8, 30, 1, 500)));
        // The edits come at 08:30:01.5, between ticks, and must be seen by the later ones. An
        // entry list kept from the start would play /old.wav at 08:30:05 and miss /new.wav.
        sim.ini->WriteString(u"08:30:04"_qs, u"k"_qs, u"/new.wav"_qs);
        sim.ini->DeleteKey(u"08:30:05"_qs, u"old"_qs);
        sim.runUntil(at(0, QTime(8, 30, 10)));
        QCOMPARE(sim.started, QStringList{"08:30:04.000 /new.wav"});
    }

    void aFailingPlayerKeepsTheClockGoing() {
        Sim sim("[08:30:00]\na=/bad.wav\nb=/good.wav\n[08:30:01]\nc=/good.wav\n",
                at(0, QTime(8, 29, 59, 500)));
        // The bad file exists as well, so that its absence from started comes from the exception
        // and not from a missing file.
        sim.existing = {u"/bad.wav"_qs, u"/good.wav"_qs};
        sim.failing = {u"/bad.wav"_qs};
        sim.runUntil(at(0, QTime(8, 30, 3)));
        QCOMPARE(sim.errors, QStringList{"The player refused /bad.wav"});
        // The timer must be armed before the error is shown, or a message that stays open would
        // hold up the seconds after it.
        QVERIFY(sim.armedWhenErrorShown);
        // The rest of the failing second is dropped; the next second plays.
        QCOMPARE(sim.started, QStringList{"08:30:01.000 /good.wav"});
        QVERIFY(sim.timer->active);
    }

    void startUpMidSecondDoesNotCatchIt() {
        // The start falls inside 08:30:00, and the start second is not handed out, so /a.wav stays
        // silent and play begins with 08:30:01.
        Sim sim("[08:30:00]\na=/a.wav\n[08:30:01]\nb=/b.wav\n", at(0, QTime(8, 30, 0, 400)));
        sim.existing = {u"/a.wav"_qs, u"/b.wav"_qs};
        sim.runUntil(at(0, QTime(8, 30, 5)));
        QCOMPARE(sim.started, QStringList{"08:30:01.000 /b.wav"});
    }

    void clockSetBackPlaysAgain() {
        // The section 08:00:00 lies before the start, so /b.wav can be heard only after the clock
        // goes back.
        Sim sim("[08:30:00]\na=/a.wav\n[08:00:00]\nb=/b.wav\n", at(0, QTime(8, 29, 55, 300)));
        sim.existing = {u"/a.wav"_qs, u"/b.wav"_qs};
        sim.runUntil(at(0, QTime(9, 0, 0, 300)));
        sim.time->current = at(0, QTime(8, 0, 0, 300)); // back by an hour
        QTest::ignoreMessage(QtInfoMsg, "The clock went back from 09:00:00 to 08:00:00 - the "
                                        "seconds after it come again");
        // The time noted for /b.wav is 08:00:00.300, the moment of this tick, as it did not come
        // on a boundary. The ticks after it are back on the boundaries.
        sim.timer->Fire(); // the tick falls in 08:00:00, which is due again
        sim.runUntil(at(0, QTime(9, 0, 0)));
        QCOMPARE(sim.started, (QStringList{"08:30:00.000 /a.wav", "08:00:00.300 /b.wav",
                                           "08:30:00.000 /a.wav"}));
    }

    void clockSetForward_data() {
        QTest::addColumn<QTime>("jumpTo");
        QTest::addColumn<QStringList>("started");
        QTest::addColumn<QString>("skipped"); // the log's line, if any
        // The last second handed out is 08:29:57, so at 09:30:00 there are 3603 owed. The newest
        // 60 are caught up, and the other 3543, up to 09:29:00, are skipped.
        QTest::newRow("over the entry by an hour")
            << QTime(9, 30, 0, 0) << QStringList{}
            << u"Skipped 3543 seconds, from 08:29:58 to 09:29:00"_qs;
        // Here 63 seconds are owed and three skipped, and the entry's second, 08:30:00, is the
        // last of the three. A limit larger by one would play it.
        QTest::newRow("over the entry by a minute")
            << QTime(8, 31, 0, 0) << QStringList{}
            << u"Skipped 3 seconds, from 08:29:58 to 08:30:00"_qs;
        // Less than a minute forward cannot be told from a stalled tick.
        QTest::newRow("by fifty seconds, caught up")
            << QTime(8, 30, 48, 5) << QStringList{"08:30:48.005 /a.wav"} << QString();
    }
    void clockSetForward() {
        QFETCH(QTime, jumpTo);
        Sim sim("[08:30:00]\na=/a.wav\n", at(0, QTime(8, 29, 55, 500)));
        sim.existing = {u"/a.wav"_qs};
        // Stops 5 ms before the boundary, with 08:29:57 handed out and 08:29:58 still to come. The
        // numbers in the data rows rest on this.
        sim.runUntil(at(0, QTime(8, 29, 57, 995)));
        sim.time->current = at(0, jumpTo);
        QFETCH(QString, skipped);
        // The expected message has to be announced before the tick that logs it.
        if (!skipped.isEmpty())
            QTest::ignoreMessage(
                QtInfoMsg, qPrintable(skipped + u" - the clock came too late to play them"_qs));
        sim.timer->Fire();
        // One more minute of regular ticks shows that a skipped entry does not turn up later.
        sim.runUntil(sim.time->current.addSecs(60));
        QTEST(sim.started, "started");
    }

    //! A whole day of ticks that come late, early and in bursts: every entry
    //! plays exactly once, within the catch-up bound of its second.
    void aDayOfIrregularTicks() {
        QByteArray file;
        QSet<QString> expected;
        // One entry every 173 seconds, 500 in all, so they fall on changing minutes and seconds.
        for (int s = 0; s < 24 * 3600; s += 173) {
            const QString timeText = QTime(0, 0).addSecs(s).toString(u"HH:mm:ss"_qs);
            file += "[" + timeText.toLatin1() + "]\nk=/" + timeText.toLatin1() + ".wav\n";
            expected << u'/' + timeText + u".wav"_qs;
        }
        // Midnight already comes from the loop at s = 0, so its section stands in the file twice
        // with the same key and path. One play is still expected of it.
        for (const char* edge : {"00:00:00", "23:59:59", "12:00:00", "12:00:01"}) {
            file += QByteArray("[") + edge + "]\nk=/" + edge + ".wav\n";
            expected << u'/' + QString::fromLatin1(edge) + u".wav"_qs;
        }

        // The run starts inside 12:00:00, which is not handed out then, and ends inside the same
        // second a day later, which is. So each second of the day is due once.
        const QDateTime start = at(0, QTime(12, 0, 0, 500));
        const QDateTime end = start.addSecs(24 * 3600);
        Sim sim(file, start);
        sim.existing = expected;

        // The seed is a constant, so a failing run can be repeated.
        std::mt19937 random(20131015);
        std::uniform_int_distribution<int> kind(0, 99);
        int late = 0, early = 0, bursts = 0;
        while (sim.time->current < end) {
            QVERIFY(sim.timer->active);
            QDateTime due = sim.time->current.addMSecs(sim.timer->interval);
            const int k = kind(random);
            // Of a hundred ticks about 60 come 0 to 5 ms late, 15 come 50 to 989 ms late, 5 stall
            // for 1 to 3.9 seconds, 10 come early, and 10 come on time with extra fires after
            // them.
            if (k < 60) {
                due = due.addMSecs(random() % 6);
            } else if (k < 75) {
                due = due.addMSecs(50 + random() % 940);
                ++late;
            } else if (k < 80) {
                due = due.addMSecs(1000 + random() % 2900); // a stall
                ++late;
            } else if (k < 90) {
                // The cast comes before the minus sign because the random number is unsigned and
                // would wrap. With a short wait the time may even step back, but it stays in its
                // second, as the tick comes at most 200 ms before the boundary.
                due = due.addMSecs(-int(11 + random() % 190)); // before the boundary
                ++early;
            }
            // The last tick is held to the end, so that it falls in 12:00:00 and hands that second
            // out.
            sim.time->current = std::min(due, end);
            sim.timer->Fire();
            // The extra fires follow 0 to 3 ms apart, so they mostly meet a second already handed
            // out and must play nothing again.
            if (k >= 90) {
                for (int n = 0, count = 1 + random() % 3; n < count; ++n) {
                    sim.time->current = sim.time->current.addMSecs(random() % 4);
                    sim.timer->Fire();
                }
                ++bursts;
            }
        }
        // Makes sure that the day really held enough of each kind of tick for the checks below to
        // mean something.
        QVERIFY(late > 1000 && early > 1000 && bursts > 1000);

        QHash<QString, int> plays;
        for (const QString& s : sim.started) {
            const QString path = s.section(u' ', 1);
            ++plays[path];
            // Played at its second or caught up a few seconds later.
            const QTime second = QTime::fromString(path.mid(1, 8), u"HH:mm:ss"_qs);
            const QTime when = QTime::fromString(s.section(u' ', 0, 0), u"HH:mm:ss.zzz"_qs);
            // Adding a day before the remainder keeps the delay right over midnight: for 23:59:59
            // played at 00:00:01.200 the difference is -86397800 ms, which becomes 2200.
            const int lateBy = (second.msecsTo(when) + 24 * 3600 * 1000) % (24 * 3600 * 1000);
            QVERIFY2(lateBy < ScheduleClock::CatchUpLimit * 1000, qPrintable(s));
        }
        // Equal sets show that no entry was missed and no other path played. The loop after it
        // shows that none played twice.
        QCOMPARE(QSet<QString>(plays.keyBegin(), plays.keyEnd()), expected);
        for (auto it = plays.cbegin(); it != plays.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(it.key()));
    }

    //! The real timer and the computer's clock on the real event loop, over
    //! a schedule with an entry in every second of the day: each second is
    //! played once, in order, from the one after the start, late exactly when
    //! its tick came after it (a loaded machine may hold the process up).
    void realTimerPlaysEverySecond() {
        QTemporaryDir dir;
        QByteArray file;
        for (int s = 0; s < 24 * 3600; ++s) {
            const QByteArray timeText = QTime(0, 0).addSecs(s).toString(u"HH:mm:ss"_qs).toLatin1();
            file += "[" + timeText + "]\nk=/" + timeText + ".wav\n";
        }
        WriteFile(dir.filePath(u"timer.ini"_qs), file);
        const TIniFile ini(dir.filePath(u"timer.ini"_qs));
        // Shared by the clock and the test, so the handler can see which time the tick read.
        auto now = std::make_shared<ToldClock>();
        // The wait to the next second, finer than Now() tells it.
        const auto until = now->untilNextSecond();
        // A wait of zero would let the timer fire again at once, and one above a second would pass
        // over a boundary.
        QVERIFY(until > std::chrono::microseconds(0) && until <= std::chrono::seconds(1));
        ScheduleClock clock(now, std::make_unique<QtClockTimer>());
        QList<QDateTime> seconds;
        clock.setOnTimer([&] {
            clock.tick(
                ini, nullptr, u':',
                [&](const ScheduleEntry& e, const QDateTime& due, bool late, const ScheduleRule&) {
                    // A failed comparison in here leaves just the handler. The test is marked as
                    // failed, but its body runs on.
                    QCOMPARE(e.Path, u'/' + due.time().toString(u"HH:mm:ss"_qs) + u".wav"_qs);
                    // The tick's own reading of the clock is the last told.
                    QCOMPARE(late, DueSecondPlanner::localSecond(now->told) >
                                       DueSecondPlanner::localSecond(due));
                    seconds << due;
                },
                {});
        });
        // The clock starts at a second between these two.
        const qint64 before = DueSecondPlanner::localSecond(now->now());
        clock.SetEnabled(true);
        const qint64 after = DueSecondPlanner::localSecond(now->now());
        // Three seconds are enough to see the order. The ten seconds leave room for a slow
        // machine.
        QTRY_VERIFY_WITH_TIMEOUT(seconds.size() >= 3, 10000);
        clock.SetEnabled(false);
        const qsizetype count = seconds.size();
        // Longer than one second, so a timer still running after the clock was switched off would
        // have added an entry.
        QTest::qWait(1200);
        QCOMPARE(seconds.size(), count);
        // The start second itself is not handed out, so the first one lies after the reading
        // before the start and at most one second past the reading after it.
        const qint64 first = DueSecondPlanner::localSecond(seconds.first());
        QVERIFY2(first > before && first <= after + 1,
                 qPrintable(QStringLiteral("%1 after %2..%3").arg(first).arg(before).arg(after)));
        // Holds for seconds caught up late as well: a gap or a repeat would break the step of
        // exactly one second.
        for (qsizetype i = 1; i < count; ++i)
            QCOMPARE(seconds[i], seconds[i - 1].addSecs(1));
    }
};

// The timer needs an event loop but no window, so the guiless main is enough.
QTEST_GUILESS_MAIN(TestScheduleClock)
#include "test_scheduleclock.moc"
