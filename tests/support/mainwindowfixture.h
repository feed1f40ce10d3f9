// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "announcecore.h"
#include "errorguard.h"
#include "fakedesktop.h"
#include "fakedialogs.h"
#include "fakemediaengine.h"
#include "qtclocktimer.h"
#include "schedulefakes.h"
#include "speecherror.h"
#include "systemtimesource.h"
#include "tfrmmain.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace announcer {

//! The real window on a program folder of its own, over fakes: a recording
//! desktop, dialogs answered from queues, a recording media engine, no speech
//! engine, and the computer's clock. A test sets the members it wants
//! otherwise, then calls Make(). While the fixture lives, the error guard
//! records what it would show in `errors`.
struct MainWindowFixture {
    QTemporaryDir root;
    //! The program folder: root itself unless the test names another.
    QString exePath = root.path() + u'/';
    std::shared_ptr<FakeDesktop> desktop = std::make_shared<FakeDesktop>();
    std::shared_ptr<FakeDialogs> dialogs = std::make_shared<FakeDialogs>();
    //! Null: the computer's clock and a real timer. Set: this clock, with a
    //! timer the test fires by hand (timer).
    std::shared_ptr<FakeTimeSource> time;
    //! By default any speech raises ESpeechError.
    SpeechEngineLoader speechEngine = []() -> ISpeechEngine& {
        throw ESpeechError(u"This test has no speech engine."_qs);
    };
    //! Set: the window plays through this engine (a real one) and `engine`
    //! stays null; else through a fake.
    std::unique_ptr<IMediaEngine> mediaEngine;
    //! By default the recorder button's own recorder cannot be had.
    SoundRecorderFactory soundRecorders = [](QString& error) -> std::unique_ptr<ISoundRecorder> {
        error = u"This test has no sound recorder."_qs;
        return nullptr;
    };
    //! Whether Make() shows the window.
    bool show{true};

    //! The window's core, its engine and clock timer (with `time`); valid
    //! while the window lives.
    AnnounceCore* core{};
    FakeMediaEngine* engine{};
    FakeClockTimer* timer{};
    QStringList errors;

    MainWindowFixture() {
        ErrorGuard::setSink([this](const QString& message) { errors << message; });
    }
    ~MainWindowFixture() { ErrorGuard::setSink({}); }
    MainWindowFixture(const MainWindowFixture&) = delete;
    MainWindowFixture& operator=(const MainWindowFixture&) = delete;

    //! A window over the fixture's parts; the engine refuses the calls in
    //! `failing` (see FakeMediaEngine::failing).
    std::unique_ptr<TFrmMain> Make(const QStringList& failing = {}) {
        AnnounceCoreParts coreParts;
        if (mediaEngine) {
            engine = nullptr;
            coreParts.mediaEngine = std::move(mediaEngine);
        } else {
            auto fake = std::make_unique<FakeMediaEngine>();
            fake->failing = failing;
            engine = fake.get();
            coreParts.mediaEngine = std::move(fake);
        }
        coreParts.exePath = exePath;
        coreParts.desktop = desktop;
        coreParts.speechEngine = speechEngine;
        MainWindowParts parts;
        parts.desktop = desktop;
        parts.dialogs = dialogs;
        parts.soundRecorders = soundRecorders;
        if (time) {
            auto clockTimer = std::make_unique<FakeClockTimer>();
            timer = clockTimer.get();
            parts.timeSource = time;
            parts.clockTimer = std::move(clockTimer);
        } else {
            timer = nullptr;
            parts.timeSource = std::make_shared<SystemTimeSource>();
            parts.clockTimer = std::make_unique<QtClockTimer>();
        }
        coreParts.timeSource = parts.timeSource;
        parts.core = std::make_shared<AnnounceCore>(std::move(coreParts));
        core = parts.core.get();
        auto window = std::make_unique<TFrmMain>(std::move(parts));
        if (show)
            window->show();
        return window;
    }
};

} // namespace announcer
