// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder button where no program named sndrec32 is installed: the
// program's own recorder dialog, with the real recorder and the real sound
// file engine on a private PulseAudio server whose microphone hears a tone.
// A take saved there becomes a clip of the voice list, and plays.
#include "clicks.h"
#include "mainwindowfixture.h"
#include "mediatones.h"
#include "pulseserver.h"
#include "recorderdialog.h"
#include "soundengine.h"
#include "soundrecorder.h"
#include "testfiles.h"
#include "voicelistview.h"
#include "waves.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <sndfile.h>

using namespace announcer;
using State = ISoundRecorder::State;

namespace {

QByteArray Bytes(const std::vector<std::int16_t>& samples) {
    return {reinterpret_cast<const char*>(samples.data()), qsizetype(samples.size() * 2)};
}

//! The real window on "Prog/", whose catalogue lists the recorder's folder,
//! with the real recorder and sound file engine; no sndrec32 to start.
struct Fixture : MainWindowFixture {
    std::unique_ptr<TFrmMain> window;

    Fixture() {
        exePath = root.path() + u"/Prog/"_qs;
        WriteFile(exePath + u"lumo.ini"_qs, u"[自定义]\r\nmine=.\\tool\\自定义\\\r\n"_qs.toUtf8());
        desktop->accept = false;
        mediaEngine = std::make_unique<SoundEngine>();
        soundRecorders = [](QString&) -> std::unique_ptr<ISoundRecorder> {
            return std::make_unique<SoundRecorder>();
        };
        window = Make();
    }

    [[nodiscard]] RecorderDialog* dialog() const { return window->findChild<RecorderDialog*>(); }
    [[nodiscard]] const VoiceItem* listed(const QString& caption) const {
        for (const VoiceItem& item : window->lv1->catalogue().Items)
            if (item.Caption == caption)
                return &item;
        return nullptr;
    }
};

//! Records about ms of the microphone through the dialog's buttons.
bool RecordFor(RecorderDialog& dialog, int ms) {
    QTest::mouseClick(dialog.recordButton(), Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return dialog.recorder().state() == State::Recording; }, 5000))
        return false;
    QTest::qWait(ms);
    QTest::mouseClick(dialog.stopButton(), Qt::LeftButton);
    return dialog.recorder().state() == State::Idle;
}

} // namespace

class TestTFrmMainRecorder : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<PulseServer> m_server;

private Q_SLOTS:
    void initTestCase() {
        m_server = std::make_unique<PulseServer>();
        QVERIFY(m_server->IsUp());
        m_server->UseForClients();
        QVERIFY(
            m_server->LoadModule(u"module-sine-source"_qs,
                                 {u"source_name=mic"_qs, u"rate=48000"_qs, u"frequency=440"_qs}));
        QVERIFY(m_server->SetDefaultSource(u"mic"_qs));
    }

    // Record, stop, name, save: the wave lands in tool/自定义 (made when
    // missing), the voice list lists it at once, and a double-click plays
    // the tone that was recorded.
    void aSavedTakeBecomesAClipThatPlays() {
        Fixture f;
        QVERIFY(!QFileInfo::exists(f.exePath + u"tool"_qs));
        f.window->btn7Click();
        QCOMPARE(f.desktop->calls.size(), 1);
        RecorderDialog* dialog = f.dialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->saveButton()->isEnabled());
        QVERIFY(!dialog->listenButton()->isEnabled());
        f.window->btn7Click(); // a second press brings the same dialog forward
        QCOMPARE(f.window->findChildren<RecorderDialog*>().size(), 1);

        QVERIFY(RecordFor(*dialog, 1200));
        QVERIFY(dialog->saveButton()->isEnabled());
        QVERIFY(dialog->listenButton()->isEnabled());
        dialog->nameEdit()->setText(u"  欢迎光临 "_qs);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
        const QString file = f.exePath + u"tool/自定义/欢迎光临.wav"_qs;
        const WaveInfo wave = ReadWave(file);
        QVERIFY(wave.valid);
        QCOMPARE(wave.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        QVERIFY2(wave.seconds > 1 && wave.seconds < 3, qPrintable(QString::number(wave.seconds)));
        QVERIFY(wave.peak > 3000);
        QVERIFY(dialog->note()->text().contains(file));

        const VoiceItem* item = f.listed(u"欢迎光临"_qs);
        QVERIFY(item);
        auto heard = m_server->Record(u"test"_qs, MediaTones::SampleRate);
        QVERIFY(heard->WaitReceiving());
        f.core->playItem(*item, PlayOrigin::VoiceList);
        QTRY_COMPARE_WITH_TIMEOUT(f.core->mediaEngine().playState(), IMediaEngine::State::Ended,
                                  8000);
        QTest::qWait(200);
        const auto runs = MediaTones::Heard(MediaTones::ToneRuns(Bytes(heard->Stop()), {440, 880}));
        QVERIFY2(runs.size() == 1 && runs[0].frequency == 440 &&
                     std::abs(runs[0].seconds - wave.seconds) < 0.2,
                 qPrintable(MediaTones::Describe(runs)));

        // Saved, the dialog closes without a question.
        dialog->close();
        QVERIFY(f.dialogs->questions.isEmpty());
        QTRY_VERIFY(!f.dialog());
    }

    // A name that would replace a clip asks first (no: nothing changes); a
    // name that cannot be a file name says why and writes nothing; recording
    // again or closing with a take not saved asks, and 取消 keeps the take.
    void nothingIsLostOrReplacedUnasked() {
        Fixture f;
        const QString folder = f.exePath + u"tool/自定义/"_qs;
        WriteFile(folder + u"旧.wav"_qs, "an older clip");
        f.window->btn7Click();
        RecorderDialog* dialog = f.dialog();
        QVERIFY(dialog);
        QVERIFY(RecordFor(*dialog, 500));

        f.dialogs->replaceReplies = {false};
        dialog->nameEdit()->setText(u"旧"_qs);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QCOMPARE(f.dialogs->replaceQuestions, QStringList{folder + u"旧.wav"_qs});
        QCOMPARE(ReadFile(folder + u"旧.wav"_qs), QByteArray("an older clip"));

        for (const QString& name :
             {u""_qs, u"a/b"_qs, u"..\\x"_qs, u"c:d"_qs, u".."_qs, QString(300, u'长')}) {
            dialog->nameEdit()->setText(name);
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
            QVERIFY2(!dialog->note()->text().isEmpty(), qPrintable(name));
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{u"旧.wav"_qs});
        QCOMPARE(QDir(f.exePath + u"tool"_qs).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{u"自定义"_qs});

        // Recording again would replace the take: 取消 keeps it.
        const double take = dialog->recorder().length();
        QVERIFY(take > 0.3);
        QTest::mouseClick(dialog->recordButton(), Qt::LeftButton);
        QCOMPARE(f.dialogs->questions.size(), 1);
        QCOMPARE(dialog->recorder().state(), State::Idle);
        QCOMPARE(dialog->recorder().length(), take);

        dialog->close();
        QCOMPARE(f.dialogs->questions.size(), 2);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->recorder().length(), take);

        f.dialogs->askReplies = {true};
        dialog->close();
        QTRY_VERIFY(!f.dialog());
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{u"旧.wav"_qs});
        QVERIFY(f.errors.isEmpty());
    }
};

QTEST_MAIN(TestTFrmMainRecorder)
#include "test_tfrmmain_recorder.moc"
