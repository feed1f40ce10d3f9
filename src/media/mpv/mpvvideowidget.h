// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QOpenGLWidget>

#include <memory>

struct mpv_handle;
struct mpv_render_context;

namespace announcer {

//! Draws an mpv core's video through the render API in an OpenGL widget.
//! The render context is created with the widget's GL context (when the
//! widget is first shown) and released before that context goes away, or
//! earlier through ReleaseRenderContext(), which the engine calls before it
//! destroys the core. mpv's update callback only queues a repaint onto the
//! GUI thread. While the widget is hidden, frames are consumed without being
//! drawn so that playback never waits for the screen.
class MpvVideoWidget : public QOpenGLWidget {
    Q_OBJECT
public:
    //! mpv must outlive the render context (see ReleaseRenderContext()).
    explicit MpvVideoWidget(mpv_handle* mpv, QWidget* parent = nullptr);
    ~MpvVideoWidget() override;

    //! Frees the render context (making the GL context current for it) and
    //! forgets the core: the widget draws nothing afterwards. The engine
    //! calls it before destroying the core. Safe to call more than once.
    void ReleaseRenderContext();

    //! True when an OpenGL context can be made current on this display.
    [[nodiscard]] static bool OpenGLAvailable();

    [[nodiscard]] bool HasRenderContext() const { return m_render != nullptr; }

Q_SIGNALS:
    //! The render context exists now: mpv can open its video output here.
    void renderContextReady();
    //! The render context is gone: mpv must not open its video output here.
    void renderContextReleased();

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    static void OnMpvUpdate(void* context);
    void OnUpdate();
    void FreeRenderContext();

    mpv_handle* m_mpv{nullptr};
    mpv_render_context* m_render{nullptr};
};

} // namespace announcer
