// SPDX-License-Identifier: GPL-3.0-or-later
#include "mpvvideowidget.h"

#include "medialog.h"

#include <QMetaObject>
#include <QPainter>

#include <mpv/render.h>

#include <cstdlib>

namespace announcer {

namespace {

//! mpv's software renderer is fastest with rows and pixels on 64-byte lines.
constexpr qsizetype Alignment = 64;

void freePicture(void* data) {
    std::free(data);
}

//! A picture of size whose rows begin on aligned addresses, in the layout
//! mpv calls "bgr0" (blue, green, red, and a byte the picture ignores).
QImage alignedPicture(QSize size) {
    const qsizetype stride = (qsizetype(size.width()) * 4 + Alignment - 1) / Alignment * Alignment;
    void* data = std::aligned_alloc(std::size_t(Alignment), std::size_t(stride * size.height()));
    if (!data)
        return {};
    return QImage(static_cast<uchar*>(data), size.width(), size.height(), stride,
                  QImage::Format_RGB32, &freePicture, data);
}

} // namespace

MpvVideoWidget::MpvVideoWidget(mpv_handle* mpv, QWidget* parent)
    : QWidget(parent)
    , m_mpv{mpv} {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Every pixel is painted: the picture, black around it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

MpvVideoWidget::~MpvVideoWidget() {
    releaseRenderContext();
}

void MpvVideoWidget::setActive(bool active) {
    if (!active) {
        freeRenderContext();
        return;
    }
    if (!m_mpv || m_render)
        return;
    mpv_render_param params[]{
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (const int error = mpv_render_context_create(&m_render, m_mpv, params); error < 0) {
        m_render = nullptr; // no video here: mpv keeps decoding into nothing, the area stays dark
        qCInfo(lcMedia).noquote() << "No video: the render context failed -"
                                  << QString::fromUtf8(mpv_error_string(error));
        return;
    }
    mpv_render_context_set_update_callback(m_render, &MpvVideoWidget::OnMpvUpdate, this);
    m_rendered = false;
    Q_EMIT renderContextReady();
}

void MpvVideoWidget::releaseRenderContext() {
    freeRenderContext();
    m_mpv = nullptr;
}

void MpvVideoWidget::freeRenderContext() {
    if (!m_render)
        return;
    mpv_render_context_free(m_render);
    m_render = nullptr;
    Q_EMIT renderContextReleased();
}

void MpvVideoWidget::OnMpvUpdate(void* context) {
    // Called on an mpv thread: only queue the work.
    QMetaObject::invokeMethod(static_cast<MpvVideoWidget*>(context), &MpvVideoWidget::OnUpdate,
                              Qt::QueuedConnection);
}

void MpvVideoWidget::OnUpdate() {
    if (!m_render || !(mpv_render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME))
        return;
    m_rendered = true;
    if (isVisible() && !window()->isMinimized()) {
        render();
        update();
        return;
    }
    // Hidden: take the frame without drawing it, so mpv does not wait for us.
    int skip = 1;
    int block = 0;
    mpv_render_param params[]{
        {MPV_RENDER_PARAM_SKIP_RENDERING, &skip},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_render, params);
    mpv_render_context_report_swap(m_render);
}

void MpvVideoWidget::render() {
    const qreal ratio = devicePixelRatioF();
    const QSize size = (QSizeF(this->size()) * ratio).toSize();
    // Until the new render context has a frame, the last picture stays.
    if (!m_render || !m_rendered || size.isEmpty())
        return;
    if (m_frame.size() != size) {
        m_frame = alignedPicture(size);
        if (m_frame.isNull())
            return;
    }
    m_frame.setDevicePixelRatio(ratio);
    int target[2]{size.width(), size.height()};
    auto stride = std::size_t(m_frame.bytesPerLine());
    int block = 0; // the GUI thread never waits for a frame's display time
    mpv_render_param params[]{
        {MPV_RENDER_PARAM_SW_SIZE, target},
        {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("bgr0")},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, m_frame.bits()},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_render, params);
    mpv_render_context_report_swap(m_render);
}

void MpvVideoWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_frame.isNull())
        return;
    // The last picture, drawn at another size, fitted in keeping its aspect.
    const QSizeF drawn = m_frame.deviceIndependentSize();
    const QSizeF shown = drawn.scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2),
                        shown);
    painter.drawImage(target, m_frame);
}

void MpvVideoWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isVisible())
        render();
}

void MpvVideoWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    render(); // the current frame at once, not at the next one
    Q_EMIT shownChanged(true);
}

void MpvVideoWidget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    Q_EMIT shownChanged(false);
}

} // namespace announcer
