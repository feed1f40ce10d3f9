// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

struct mpv_handle;
struct mpv_render_context;

namespace announcer {

//! Draws an mpv core's video through the render API's software renderer: mpv
//! scales each frame (to the widget's size, black bars where the aspect
//! differs) into a picture in memory, which the widget paints as any other
//! widget paints. No OpenGL is involved, so the window draws as it did before
//! the first video, and once the render context is freed nothing of the
//! video's drawing is left.
//!
//! The render context exists between SetActive(true) and SetActive(false) (or
//! ReleaseRenderContext(), which the engine calls before it destroys the
//! core); the engine decides when. Without it the widget shows the last
//! picture drawn, or black. mpv's update callback only queues work onto the
//! GUI thread. While the widget is hidden, frames are consumed without being
//! drawn, so that playback never waits for the screen.
class MpvVideoWidget : public QWidget {
    Q_OBJECT
public:
    //! mpv must outlive the render context (see ReleaseRenderContext()).
    explicit MpvVideoWidget(mpv_handle* mpv, QWidget* parent = nullptr);
    ~MpvVideoWidget() override;

    //! Creates the render context (true), or frees it keeping the last
    //! picture on show (false). Does nothing once the core is forgotten.
    void setActive(bool active);
    //! Frees the render context and forgets the core: the widget draws
    //! nothing new afterwards. Safe to call more than once.
    void releaseRenderContext();

    [[nodiscard]] bool hasRenderContext() const { return m_render != nullptr; }
    //! The picture drawn last, at the widget's size in device pixels; null
    //! before the first frame.
    [[nodiscard]] QImage frame() const { return m_frame; }

Q_SIGNALS:
    //! The render context exists now: mpv can open its video output here.
    void renderContextReady();
    //! The render context is gone: mpv must not open its video output here.
    void renderContextReleased();
    //! The widget came on screen (true) or left it (false), with its tab,
    //! its page of the player or its window.
    void shownChanged(bool shown);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static void OnMpvUpdate(void* context);
    void OnUpdate();
    //! Has mpv draw its current frame into m_frame (made anew at a new size).
    void render();
    void freeRenderContext();

    mpv_handle* m_mpv{nullptr};
    mpv_render_context* m_render{nullptr};
    //! mpv has given the render context a frame (drawn or not).
    bool m_rendered{false};
    QImage m_frame;
};

} // namespace announcer
