// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mediaengine.h"

#include <QStyle>
#include <QWidget>

class QAction;
class QContextMenuEvent;
class QLabel;
class QMenu;
class QShowEvent;
class QSlider;
class QStackedWidget;
class QToolButton;

//! The embedded media player control: a video area and a control bar over an
//! IMediaEngine it shows and drives (held by its owner, which keeps it
//! beyond the control's life), with the object model the program uses:
//!   close(), setURL(path) (opens it and, with settings.autoStart, starts it),
//!   controls().play(), controls().stop(), settings().setVolume(0..100).
//! Stored settings it comes up with: autoStart true, volume 50, mute false;
//! each media plays once at normal speed, centred, and the player shows no
//! error dialogs of its own (a media that fails simply does not play).
//!
//! The video area shows the engine's video widget while the media has video,
//! else the media's file name on a dark panel. The control bar (play/pause,
//! stop, seek with elapsed and total time, mute, volume, file name) and the
//! context menu follow the engine's signals. Nothing here takes the keyboard
//! focus when a media opens or starts. Errors of the engine met by the bar go
//! to the error guard.
class TWindowsMediaPlayer : public QWidget {
    Q_OBJECT
public:
    explicit TWindowsMediaPlayer(announcer::IMediaEngine& engine, QWidget* parent = nullptr);
    ~TWindowsMediaPlayer() override;

    class Controls {
    public:
        explicit Controls(announcer::IMediaEngine& engine)
            : m_engine{engine} {}
        void play();
        void stop();

    private:
        announcer::IMediaEngine& m_engine;
    };

    class Settings {
    public:
        explicit Settings(announcer::IMediaEngine& engine)
            : m_engine{engine} {}
        void setVolume(int volume);
        [[nodiscard]] int volume() const;
        void setAutoStart(bool autoStart);
        [[nodiscard]] bool autoStart() const;
        void setMute(bool mute);
        [[nodiscard]] bool mute() const;

    private:
        announcer::IMediaEngine& m_engine;
    };

    //! Stops and releases the open media.
    void close();
    //! Opens the media at path; it starts at once when settings.autoStart is on.
    void setURL(const QString& path);
    //! The open media's path, or empty.
    [[nodiscard]] QString URL() const;
    [[nodiscard]] Controls& controls() { return m_controls; }
    [[nodiscard]] Settings& settings() { return m_settings; }
    [[nodiscard]] announcer::IMediaEngine& engine() { return *m_engine; }
    //! The right-click menu: play/pause, stop, mute.
    [[nodiscard]] QMenu* contextMenu() const { return m_menu; }

    [[nodiscard]] QSize sizeHint() const override { return {672, 576}; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void connectEngine();
    void togglePlay();
    void seekToSlider();
    //! Gives button the style's picture. Until the player is first shown it
    //! is only noted: the style takes its media pictures from the icon theme,
    //! whose first lookup would otherwise hold up the window's first paint.
    void SetIcon(QToolButton* button, QStyle::StandardPixmap picture);
    void showState(announcer::IMediaEngine::State state);
    void showMedia(const QString& path);
    void showPosition(double seconds);
    void showDuration(double seconds);
    void showVolume(int volume);
    void showMute(bool mute);
    void showVideo(bool hasVideo);

    announcer::IMediaEngine* m_engine;
    Controls m_controls;
    Settings m_settings;

    QStackedWidget* m_videoArea{nullptr};
    QLabel* m_namePanel{nullptr};
    QWidget* m_video{nullptr};
    QToolButton* m_playPause{nullptr};
    QToolButton* m_stop{nullptr};
    QSlider* m_seek{nullptr};
    QLabel* m_elapsed{nullptr};
    QLabel* m_total{nullptr};
    QToolButton* m_mute{nullptr};
    QSlider* m_volume{nullptr};
    QLabel* m_fileName{nullptr};
    QMenu* m_menu{nullptr};
    bool m_iconsShown{false};
    QAction* m_actPlayPause{nullptr};
    QAction* m_actStop{nullptr};
    QAction* m_actMute{nullptr};
};
