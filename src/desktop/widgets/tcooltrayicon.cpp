// SPDX-License-Identifier: GPL-3.0-or-later
#include "tcooltrayicon.h"

#include "desktoplog.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

using namespace announcer;

namespace {

// How often, and how long at most, a minimise is watched until the window
// manager has carried it out.
constexpr int SettlePollMs = 20;
constexpr qint64 SettleLimitMs = 1000;

//! The picture the icon has until the program gives its own: a plain window.
QIcon plainWindowSymbol() {
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        const qreal unit = size / 16.0;
        const QRectF frame(unit, 2 * unit, 14 * unit, 12 * unit);
        p.fillRect(frame, Qt::white);
        p.fillRect(QRectF(frame.topLeft(), QSizeF(frame.width(), 3 * unit)), QColor(0, 0, 128));
        p.setPen(QPen(Qt::black, unit));
        p.drawRect(frame);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

//! Makes box, about to be shown, modal to its own window. Its platform window
//! exists already and took the widget's modality when exec() set it.
void makeWindowModal(QWidget& box) {
    box.setWindowModality(Qt::WindowModal);
    if (QWindow* window = box.windowHandle())
        window->setModality(Qt::WindowModal);
}

} // namespace

TCoolTrayIcon::TCoolTrayIcon(QWidget* owner)
    : QObject(owner)
    , m_owner{owner}
    , m_tray{new QSystemTrayIcon(this)}
    , m_icon{plainWindowSymbol()} {
    m_tray->setIcon(m_icon);
    // On X11 a press emits Trigger, Context or MiddleClick at once; the second
    // press of a double-click comes as DoubleClick instead, and is not a press.
    connect(m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (!m_enabled)
                    return;
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context ||
                    reason == QSystemTrayIcon::MiddleClick)
                    Q_EMIT OnMouseDown();
            });
    m_settle.setInterval(SettlePollMs);
    connect(&m_settle, &QTimer::timeout, this, &TCoolTrayIcon::settleMinimise);
    // The owner's minimise requests, and every box as it is about to show,
    // before its modality takes hold.
    qApp->installEventFilter(this);
}

TCoolTrayIcon::~TCoolTrayIcon() {
    // Take the icon out of the tray before the window it serves is gone.
    m_tray->hide();
}

void TCoolTrayIcon::SetIcon(const QIcon& icon) {
    m_icon = icon;
    m_tray->setIcon(icon);
}

void TCoolTrayIcon::SetIconVisible(bool visible) {
    m_iconVisible = visible;
    updateTray();
}

void TCoolTrayIcon::updateTray() {
    m_tray->setVisible(m_iconVisible);
}

bool TCoolTrayIcon::ownsBox(const QWidget& box) const {
    for (const QWidget* w = box.parentWidget(); w; w = w->parentWidget()) {
        if (w == m_owner)
            return true;
    }
    return false;
}

bool TCoolTrayIcon::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_owner) {
        // A box shown with exec() is modal to the whole program, the icon
        // included: presses on it would be dropped while the box waits,
        // hidden in the tray with its window. Modal to its window instead,
        // it holds back that window (and the window's other boxes) as before.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* box = static_cast<QWidget*>(watched);
            if (box->isWindow() && box->windowModality() == Qt::ApplicationModal && ownsBox(*box))
                makeWindowModal(*box);
        }
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Close && m_closeToTray && event->spontaneous() &&
        m_owner->isVisible() && !qApp->isSavingSession()) {
        if (QSystemTrayIcon::isSystemTrayAvailable()) {
            event->ignore();
            m_restoreState = m_owner->windowState() & ~(Qt::WindowActive | Qt::WindowMinimized);
            hideToTray();
            return true;
        }
        qCInfo(lcDesktop) << "No tray on this desktop: the window is closed, not hidden";
    }
    if (event->type() == QEvent::Show) {
        if (m_inTray)
            m_shownFromTray.start();
        m_inTray = false;
    } else if (event->type() == QEvent::WindowStateChange) {
        const auto oldState = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        const Qt::WindowStates state = m_owner->windowState();
        if (m_inTray && !m_owner->isVisible()) {
            // Withdrawing the hidden window, the window manager drops its
            // states; the window is to come back in the one it had.
            const Qt::WindowStates kept = m_restoreState & ~Qt::WindowActive;
            if (!(state & Qt::WindowMinimized) && (state & ~Qt::WindowActive) != kept)
                m_owner->setWindowState(kept);
        } else if ((state & Qt::WindowMinimized) && !(oldState & Qt::WindowMinimized) &&
                   m_owner->isVisible() && m_minimizeToTray && !m_settle.isActive() &&
                   !(event->spontaneous() && comingBack())) {
            if (QSystemTrayIcon::isSystemTrayAvailable()) {
                m_restoreState = oldState & ~Qt::WindowActive;
                m_settleStart.start();
                m_settle.start();
            } else {
                qCInfo(lcDesktop) << "No tray on this desktop: the window is minimised, not hidden";
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

bool TCoolTrayIcon::comingBack() const {
    // A window shown while minimised is first taken in minimised by the window
    // manager, which reports so, and then brought back.
    return m_shownFromTray.isValid() && !m_shownFromTray.hasExpired(SettleLimitMs);
}

void TCoolTrayIcon::settleMinimise() {
    // The window manager answers a minimise by taking the window off the
    // screen, and reports states of earlier requests on the way; hiding before
    // it is done would have its late answers minimise the window again.
    // Without a window manager nothing answers, and the state decides.
    const QWindow* window = m_owner ? m_owner->windowHandle() : nullptr;
    const bool onScreen = window && window->isExposed();
    if (onScreen && !m_settleStart.hasExpired(SettleLimitMs))
        return;
    m_settle.stop();
    if (m_owner && m_owner->isVisible() && (!onScreen || m_owner->isMinimized()))
        hideToTray();
}

void TCoolTrayIcon::hideToTray() {
    Q_EMIT OnMinimizeToTray();
    // The window stays minimised while hidden, with its normal or maximised
    // state under it: on X11, leaving the minimised state maps the window at
    // once, which must wait until it is shown again.
    m_owner->hide();
    m_inTray = true;
    SetIconVisible(true);
}
