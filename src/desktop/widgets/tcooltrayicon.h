// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QSystemTrayIcon;
class QWidget;

//! The notification-area icon of one window. It shows Icon while IconVisible
//! is on, fires OnMouseDown on every press of the left, right or middle button
//! over the icon (the second press of a double-click excepted) while Enabled is
//! on, and, while MinimizeToTray is on, turns each minimise of its owner window
//! into a hide: OnMinimizeToTray first, then the window goes away with its
//! normal or maximised state kept, and the icon shows. Where the desktop has no
//! tray, a minimise stays an ordinary minimise, so the window can always come
//! back. The icon goes with the component, which goes with its owner.
//!
//! While CloseToTray is on, closing the owner from the desktop (its close
//! button, Alt+F4, the window manager's menu) hides it into the icon the same
//! way instead of closing it, where the desktop has a tray; a close the
//! program asks for itself (QWidget::close(), the application quitting, the
//! session ending) closes it as ever.
//!
//! A modal box or dialog of the owner window (owned by it, or by one of its
//! boxes) is modal to that window alone, not to the whole program: the icon
//! keeps answering while one is open, so a window minimised with its box can
//! always be brought back.
class TCoolTrayIcon : public QObject {
    Q_OBJECT
public:
    //! Watches owner's minimise requests; owner also owns the component.
    explicit TCoolTrayIcon(QWidget* owner);
    ~TCoolTrayIcon() override;

    //! The picture; a plain window symbol until one is set.
    [[nodiscard]] QIcon Icon() const { return m_icon; }
    void SetIcon(const QIcon& icon);
    //! Whether presses on the icon fire OnMouseDown; on by default.
    [[nodiscard]] bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    //! Whether minimising the owner hides it into the icon; off by default.
    [[nodiscard]] bool MinimizeToTray() const { return m_minimizeToTray; }
    void SetMinimizeToTray(bool on) { m_minimizeToTray = on; }
    //! Whether closing the owner from the desktop hides it into the icon; off
    //! by default.
    [[nodiscard]] bool closeToTray() const { return m_closeToTray; }
    void setCloseToTray(bool on) { m_closeToTray = on; }
    //! Whether the icon is in the notification area; off by default.
    [[nodiscard]] bool IconVisible() const { return m_iconVisible; }
    void SetIconVisible(bool visible);

Q_SIGNALS:
    void OnMouseDown();
    void OnMinimizeToTray();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] bool ownsBox(const QWidget& box) const;
    [[nodiscard]] bool comingBack() const;
    void settleMinimise();
    void hideToTray();
    void updateTray();

    QPointer<QWidget> m_owner;
    QSystemTrayIcon* m_tray{};
    QIcon m_icon;
    bool m_enabled{true};
    bool m_minimizeToTray{false};
    bool m_closeToTray{false};
    bool m_iconVisible{false};
    bool m_inTray{false};
    Qt::WindowStates m_restoreState{Qt::WindowNoState};
    QTimer m_settle;
    QElapsedTimer m_settleStart;
    QElapsedTimer m_shownFromTray;
};
