#pragma once

#include "mediaengine.h"

#include <QWidget>

#include <memory>

//! The embedded media player control: a video area and a control bar over an
//! IMediaEngine, with the object model the program uses:
//!   close(), setURL(path) (opens it and, with settings.autoStart, starts it),
//!   controls().play(), controls().stop(), settings().setVolume(0..100).
//! Stored settings: autoStart true, volume 50, mute false, play count 1,
//! rate 1.0, balance 0, no error dialogs.
class TWindowsMediaPlayer : public QWidget {
    Q_OBJECT
public:
    TWindowsMediaPlayer(std::unique_ptr<IMediaEngine> engine, QWidget* parent = nullptr);
    ~TWindowsMediaPlayer() override;

    class Controls {
    public:
        explicit Controls(IMediaEngine& engine) : m_engine{engine} {}
        void play();
        void stop();
    private:
        IMediaEngine& m_engine;
    };

    class Settings {
    public:
        explicit Settings(IMediaEngine& engine) : m_engine{engine} {}
        void setVolume(int volume);
        [[nodiscard]] int volume() const;
        void setAutoStart(bool autoStart);
        [[nodiscard]] bool autoStart() const;
        void setMute(bool mute);
        [[nodiscard]] bool mute() const;
    private:
        IMediaEngine& m_engine;
    };

    void close();
    void setURL(const QString& path);
    [[nodiscard]] QString URL() const;
    [[nodiscard]] Controls& controls() { return m_controls; }
    [[nodiscard]] Settings& settings() { return m_settings; }
    [[nodiscard]] IMediaEngine& engine() { return *m_engine; }

private:
    std::unique_ptr<IMediaEngine> m_engine;
    Controls m_controls;
    Settings m_settings;
};
