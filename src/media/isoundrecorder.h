// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace announcer {

//! Records one take from the microphone (the sound server's default source,
//! or ALSA's default capture device where no server runs), plays it back,
//! and saves it as a wave file. The real one lives in the sound file engine's
//! module; dialog tests may use a fake.
//!
//! Every call is made on the GUI thread, and what happens comes back as
//! signals on it. Call order: record(), then stop() (or the recording ends by
//! itself: problem()); while Idle with a take, listen() and save().
class ISoundRecorder : public QObject {
    Q_OBJECT
public:
    //! Starting: record() was called and the input is being opened.
    enum class State { Idle, Starting, Recording, Listening };
    Q_ENUM(State)
    //! What went wrong; each ends the recording or the listening.
    enum class Problem {
        NoSource, //!< no microphone: no input at all, or only a sink's monitor
        NoAnswer, //!< the sound server does not answer
        Busy,     //!< the input is held by another program, or takes no such recording
        Lost,     //!< the input went away while recording (what was recorded is kept)
        NoOutput, //!< the take could not be played: no sound output took it
        Limit,    //!< the take reached MaxSeconds; recording stopped there
    };
    Q_ENUM(Problem)

    //! The longest take, in seconds.
    static constexpr int MaxSeconds = 10 * 60;

    using QObject::QObject;
    ~ISoundRecorder() override = default;

    //! Starts a new take in place of the one held.
    virtual void record() = 0;
    //! Ends the recording (the take is kept) or the listening.
    virtual void stop() = 0;
    //! Plays the take on output (a sound output's name, as the media engine
    //! names it; "auto" or empty: the system's default).
    virtual void listen(const QString& output) = 0;
    //! Writes the take to fileName as a wave file: under fileName + ".part",
    //! renamed over fileName once whole, so a file of that name is replaced
    //! in one step and only by a complete one. Empty when it is written, else
    //! why not (the system's words). Valid while Idle.
    virtual QString save(const QString& fileName) = 0;

    [[nodiscard]] virtual State state() const = 0;
    //! Seconds in the take (0: none).
    [[nodiscard]] virtual double length() const = 0;
    //! The input recorded from, for people; empty before a recording began.
    [[nodiscard]] virtual QString source() const = 0;

Q_SIGNALS:
    void stateChanged(ISoundRecorder::State state);
    //! While recording, about 20 times a second: the loudest sample of the
    //! last moment (0 to 1) and the take's length so far.
    void levelChanged(double peak, double seconds);
    //! While listening: how far the take has been heard.
    void positionChanged(double seconds);
    void problem(ISoundRecorder::Problem problem);
};

//! Makes a recorder for the recorder dialog; nullptr, with error saying why
//! (in the window's language), when there is none (its module is missing).
using SoundRecorderFactory = std::function<std::unique_ptr<ISoundRecorder>(QString& error)>;

} // namespace announcer
