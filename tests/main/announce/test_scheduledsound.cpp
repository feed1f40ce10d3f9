// SPDX-License-Identifier: GPL-3.0-or-later
// Scheduled entries heard through the real sound file engine on a private
// PulseAudio server: the schedule clock over real files hands its entries to
// the core, whose play parts (the chime, each time over, the entries waiting
// their turn) are recorded from the null sink's monitor and told apart by
// the tones the clips carry.
#include "announcecore.h"
#include "announcementqueue.h"
#include "fakedesktop.h"
#include "instantspeechengine.h"
#include "mediatones.h"
#include "playlog.h"
#include "pulseserver.h"
#include "scheduleclock.h"
#include "schedulefakes.h"
#include "schedulerules.h"
#include "simulatedscheduleclock.h"
#include "soundengine.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTest>

using namespace announcer;

namespace {

constexpr int ChimeTone = 1320;
constexpr int ATone = 440;
constexpr int BTone = 880;
constexpr int HandTone = 660;

QByteArray bytes(const std::vector<std::int16_t>& samples) {
    return {reinterpret_cast<const char*>(samples.data()), qsizetype(samples.size() * 2)};
}

//! The core over the real sound file engine, and the clock over a schedule
//! in its folder: chime.wav (0.5 s), a.wav and b.wav (1 s each) and
//! hand.wav (1.5 s), each its own tone.
struct Desk : SimulatedScheduleClock {
    QTemporaryDir dir;
    QString folder = dir.path() + u'/';
    InstantSpeechEngine speech;
    std::unique_ptr<AnnounceCore> core;
    std::unique_ptr<TIniFile> ini;
    std::unique_ptr<ScheduleRules> rules;

    Desk() {
        time->current = QDateTime(QDate(2027, 1, 4), QTime(8, 29, 59), Qt::UTC);
        AnnounceCoreParts parts;
        parts.exePath = folder;
        parts.desktop = std::make_shared<FakeDesktop>();
        parts.mediaEngine = std::make_unique<SoundEngine>();
        parts.speechEngine = [this]() -> ISpeechEngine& { return speech; };
        parts.timeSource = time;
        core = std::make_unique<AnnounceCore>(std::move(parts));
        ini = std::make_unique<TIniFile>(folder + u"timer.ini"_qs);
        rules = std::make_unique<ScheduleRules>(folder + u"timer.rules.ini"_qs);
        clock->setOnTimer([this] {
            clock->tick(
                *ini, rules.get(), u':',
                [this](const ScheduleEntry& e, const QDateTime& due, bool late,
                       const ScheduleRule& rule) { core->playScheduled(e.Path, due, late, rule); },
                {});
        });
    }
    [[nodiscard]] bool made() const {
        return MediaTones::MakeTone(folder + u"chime.wav"_qs, ChimeTone, 0.5) &&
               MediaTones::MakeTone(folder + u"a.wav"_qs, ATone, 1) &&
               MediaTones::MakeTone(folder + u"b.wav"_qs, BTone, 1) &&
               MediaTones::MakeTone(folder + u"hand.wav"_qs, HandTone, 1.5);
    }
    //! The schedule's files, with "@" standing for the folder.
    void schedule(const char* timer, const char* ruleText) {
        WriteFile(ini->FileName(), QString::fromUtf8(timer).replace(u'@', folder).toUtf8());
        WriteFile(rules->FileName(), ruleText);
    }
    //! Runs the clock over 08:30:00 and waits until every part has played.
    void playTheSecond() {
        startAt(QDateTime(QDate(2027, 1, 4), QTime(8, 29, 59, 500), Qt::UTC));
        runUntil(QDateTime(QDate(2027, 1, 4), QTime(8, 30, 0, 100), Qt::UTC));
    }
    [[nodiscard]] bool quiet() const {
        const auto state = core->mediaEngine().playState();
        return !core->announcements().busy() && state != IMediaEngine::State::Playing &&
               state != IMediaEngine::State::Opening;
    }
    //! The log's lines, oldest first, without their time and folder.
    [[nodiscard]] QStringList logged() const {
        QStringList lines;
        for (const PlayLogLine& line : core->playLog().readAll())
            lines.prepend(line.toText().section(u'\t', 1).replace(folder, QString()));
        return lines;
    }
};

} // namespace

class TestScheduledSound : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<PulseServer> m_server;

    //! What the sink played while run ran, once all was quiet again.
    QList<MediaTones::Run> heard(Desk& desk, const std::function<void()>& run) {
        auto recording = m_server->Record(u"test"_qs, MediaTones::SampleRate);
        if (!recording->WaitReceiving())
            return {};
        run();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(desk.quiet(), 20000); }();
        QTest::qWait(300);
        return MediaTones::Heard(
            MediaTones::ToneRuns(bytes(recording->Stop()), {ChimeTone, ATone, BTone, HandTone}));
    }

    static QString seen(const QList<MediaTones::Run>& runs) {
        QStringList out;
        for (const MediaTones::Run& run : runs)
            out << QString::number(run.frequency) + u' ' + QString::number(run.seconds, 'f', 1);
        return out.join(u", ");
    }

    //! Each run is the tone wanted, lasting its seconds within 0.15 s.
    static bool matches(const QList<MediaTones::Run>& runs,
                        const QList<std::pair<int, double>>& want) {
        if (runs.size() != want.size())
            return false;
        for (qsizetype i = 0; i < runs.size(); ++i) {
            if (runs[i].frequency != want[i].first ||
                std::abs(runs[i].seconds - want[i].second) > 0.15)
                return false;
        }
        return true;
    }

private Q_SLOTS:
    void initTestCase() {
        m_server = std::make_unique<PulseServer>();
        QVERIFY(m_server->IsUp());
        m_server->UseForClients();
    }

    // Two entries of one second: the first with the chime, said twice; the
    // second waits its turn. The chime, the first twice and the second are
    // heard whole, in that order, and each part has its line.
    void chimeTimesAndQueueAreHeardWhole() {
        Desk desk;
        QVERIFY(desk.made());
        desk.core->setChime({true, desk.folder + u"chime.wav"_qs, false});
        desk.schedule("[08:30:00]\na=@a.wav\nb=@b.wav\n", "[08:30:00]\na=chime;times:2\nb=queue\n");
        const auto runs = heard(desk, [&] { desk.playTheSecond(); });
        QVERIFY2(matches(runs, {{ChimeTone, 0.5}, {ATone, 2.0}, {BTone, 1.0}}),
                 qPrintable(seen(runs)));
        QCOMPARE(desk.logged(),
                 (QStringList{u"定时（提示音）\t已播放\tchime.wav"_qs, u"定时\t已播放\ta.wav"_qs,
                              u"定时（第2遍）\t已播放\ta.wav"_qs, u"定时\t已播放\tb.wav"_qs}));
    }

    // A queued entry due while a clip plays waits for its end; one that
    // cuts (the default) is heard at once, and the clip is cut.
    void aQueuedEntryWaitsForTheClipAndTheDefaultCuts() {
        Desk desk;
        QVERIFY(desk.made());
        desk.schedule("[08:30:00]\nb=@b.wav\n", "[08:30:00]\nb=queue\n");
        auto runs = heard(desk, [&] {
            desk.core->playFile(desk.folder + u"hand.wav"_qs, PlayOrigin::CommandLine);
            QTest::qWait(300);
            desk.playTheSecond();
        });
        QVERIFY2(matches(runs, {{HandTone, 1.5}, {BTone, 1.0}}), qPrintable(seen(runs)));

        Desk cutting;
        QVERIFY(cutting.made());
        cutting.schedule("[08:30:00]\na=@a.wav\nb=@b.wav\n", "");
        runs = heard(cutting, [&] {
            cutting.core->playFile(cutting.folder + u"hand.wav"_qs, PlayOrigin::CommandLine);
            QTest::qWait(500);
            cutting.playTheSecond();
        });
        // The clip is cut half-way; of the two entries the second is heard.
        QVERIFY2(runs.size() == 2 && runs[0].frequency == HandTone && runs[0].seconds < 1.0 &&
                     runs[1].frequency == BTone && std::abs(runs[1].seconds - 1.0) < 0.15,
                 qPrintable(seen(runs)));
        const QStringList lines = cutting.logged();
        QVERIFY2(lines.size() == 3 && lines[0].startsWith(u"命令行\t被打断（0."_qs) &&
                     lines[1] == u"定时\t被打断（0.0秒）\ta.wav"_qs &&
                     lines[2] == u"定时\t已播放\tb.wav"_qs,
                 qPrintable(lines.join(u" | ")));
    }
};

QTEST_MAIN(TestScheduledSound)
#include "test_scheduledsound.moc"
