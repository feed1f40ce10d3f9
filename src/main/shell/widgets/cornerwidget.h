// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;

namespace announcer {

//! The tab bar's corner: a button that stops all sound, the name of what is
//! playing with its remaining time, and a menu button for further actions.
//! It shows no tooltips (the window's hints are off); every control has an
//! accessible name and visible text.
//!
//! Placed in a tab widget's corner (its parent), it leaves the tab bar the
//! room its tabs need: the name of what plays takes only what is left, and
//! is shortened in the middle to fit. The menu button is hidden while the
//! menu is empty and appears with its first action. Features hang their actions on it with
//! addMenuAction(), in the order they are added.
class CornerWidget : public QWidget {
    Q_OBJECT
public:
    explicit CornerWidget(QWidget* parent = nullptr);

    //! Adds an action with text at the end of the menu; onTriggered runs when
    //! it is chosen, as given (wrap it in the error guard when it may throw).
    //! The action is owned by the menu; the caller may keep the pointer to
    //! enable, check or relabel it.
    QAction* addMenuAction(const QString& text, std::function<void()> onTriggered);
    //! Adds a separator after the actions added so far.
    QAction* addMenuSeparator();
    [[nodiscard]] QMenu* menu() const noexcept { return m_menu; }

    //! Shows name as what is playing, with the remaining time when
    //! remainingSeconds is not negative. An empty name shows nothing.
    void setNowPlaying(const QString& name, double remainingSeconds = -1);
    //! The now-playing text as shown whole (before eliding), empty when
    //! nothing plays.
    [[nodiscard]] QString nowPlayingText() const;

    [[nodiscard]] QToolButton* stopButton() const noexcept { return m_stop; }
    [[nodiscard]] QToolButton* menuButton() const noexcept { return m_menuButton; }
    [[nodiscard]] QLabel* nowPlayingLabel() const noexcept { return m_nowPlaying; }

    //! "剩余 m:ss" (or "剩余 h:mm:ss" from an hour on) for seconds not
    //! negative, rounded up so that 0:00 shows only at the very end.
    [[nodiscard]] static QString remainingText(double seconds);

Q_SIGNALS:
    //! The stop button was clicked.
    void stopAllClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int MaxNowPlayingWidth = 320;
    //! The width the now-playing text may take beside the tabs.
    [[nodiscard]] int nowPlayingRoom() const;
    void showNowPlaying();

    QTabWidget* m_tabs{nullptr};
    QToolButton* m_stop{nullptr};
    QLabel* m_nowPlaying{nullptr};
    QToolButton* m_menuButton{nullptr};
    QMenu* m_menu{nullptr};
    QString m_name;
    QString m_remaining;
};

} // namespace announcer
