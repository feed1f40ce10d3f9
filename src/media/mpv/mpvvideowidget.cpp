// SPDX-License-Identifier: GPL-3.0-or-later
#include "mpvvideowidget.h"

#include "medialog.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <mpv/render_gl.h>

namespace announcer {

namespace {

void* GetProcAddress(void* /*context*/, const char* name) {
    QOpenGLContext* gl = QOpenGLContext::currentContext();
    return gl ? reinterpret_cast<void*>(gl->getProcAddress(name)) : nullptr;
}

} // namespace

MpvVideoWidget::MpvVideoWidget(mpv_handle* mpv, QWidget* parent)
    : QOpenGLWidget(parent)
    , m_mpv{mpv} {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(this, &QOpenGLWidget::frameSwapped, this, [this] {
        if (m_render)
            mpv_render_context_report_swap(m_render);
    });
}

MpvVideoWidget::~MpvVideoWidget() {
    // QOpenGLWidget destroys the GL context after this body has run.
    if (context())
        disconnect(context(), nullptr, this, nullptr);
    ReleaseRenderContext();
}

bool MpvVideoWidget::OpenGLAvailable() {
    static const bool available = [] {
        // Platforms that compose OpenGL widgets into their windows. Others
        // (offscreen, minimal, linuxfb, vnc) may still hand out a GL context
        // (through a display that happens to be set) yet fail on the widget.
        const QString platform = QGuiApplication::platformName();
        if (platform != u"xcb"_qs && !platform.startsWith(u"wayland"_qs) &&
            platform != u"eglfs"_qs && platform != u"windows"_qs && platform != u"cocoa"_qs)
            return false;
        QOpenGLContext context;
        if (!context.create())
            return false;
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        if (!surface.isValid() || !context.makeCurrent(&surface))
            return false;
        context.doneCurrent();
        return true;
    }();
    return available;
}

void MpvVideoWidget::initializeGL() {
    if (!m_mpv || m_render)
        return;
    mpv_opengl_init_params gl{&GetProcAddress, nullptr};
    int advancedControl = 0;
    mpv_render_param params[]{
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
        {MPV_RENDER_PARAM_ADVANCED_CONTROL, &advancedControl},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (const int error = mpv_render_context_create(&m_render, m_mpv, params); error < 0) {
        m_render = nullptr; // no video here: mpv keeps decoding into nothing, the area stays dark
        qCInfo(lcMedia).noquote() << "No video: the render context failed -"
                                  << QString::fromUtf8(mpv_error_string(error));
        return;
    }
    mpv_render_context_set_update_callback(m_render, &MpvVideoWidget::OnMpvUpdate, this);
    // A new top-level window replaces the GL context; the render context
    // belongs to the old one and must go with it.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this,
            &MpvVideoWidget::FreeRenderContext, Qt::DirectConnection);
    Q_EMIT renderContextReady();
}

void MpvVideoWidget::paintGL() {
    if (!m_render) {
        QOpenGLFunctions* f = context()->functions();
        f->glClearColor(0, 0, 0, 1);
        f->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    mpv_opengl_fbo fbo{static_cast<int>(defaultFramebufferObject()),
                       static_cast<int>(width() * ratio), static_cast<int>(height() * ratio), 0};
    int flipY = 1;
    int block = 0; // the GUI thread never waits for a frame's display time
    mpv_render_param params[]{
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_render, params);
}

void MpvVideoWidget::OnMpvUpdate(void* context) {
    // Called on an mpv thread: only queue the work.
    QMetaObject::invokeMethod(static_cast<MpvVideoWidget*>(context), &MpvVideoWidget::OnUpdate,
                              Qt::QueuedConnection);
}

void MpvVideoWidget::OnUpdate() {
    if (!m_render || !(mpv_render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME))
        return;
    if (isVisible() && !window()->isMinimized()) {
        update();
        return;
    }
    // Hidden: take the frame without drawing it, so mpv does not wait for us.
    makeCurrent();
    int skip = 1;
    int block = 0;
    mpv_render_param params[]{
        {MPV_RENDER_PARAM_SKIP_RENDERING, &skip},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_render, params);
    mpv_render_context_report_swap(m_render);
    doneCurrent();
}

void MpvVideoWidget::FreeRenderContext() {
    if (!m_render)
        return;
    const bool wasCurrent = QOpenGLContext::currentContext() == context();
    if (!wasCurrent && context())
        makeCurrent();
    mpv_render_context_free(m_render);
    m_render = nullptr;
    if (!wasCurrent && context())
        doneCurrent();
    Q_EMIT renderContextReleased();
}

void MpvVideoWidget::ReleaseRenderContext() {
    FreeRenderContext();
    m_mpv = nullptr;
}

} // namespace announcer
