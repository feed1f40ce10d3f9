// SPDX-License-Identifier: GPL-3.0-or-later
#include "foreground.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace announcer::Foreground {

namespace {

//! How many windows lie between box and window (1: window is its owner);
//! 0 when box does not belong to window.
int depth(const QWidget* box, const QWidget* window) {
    int depth = 0;
    for (const QWidget* w = box; w; w = w->parentWidget()) {
        if (w == window)
            return depth;
        if (w->isWindow())
            ++depth;
    }
    return 0;
}

void show(QWidget& w) {
    // Shown first, then out of the minimised state: on X11 a hidden window
    // leaves the minimised state by being mapped at once, before its
    // maximised state reaches the window manager.
    w.setVisible(true);
    if (w.isMinimized())
        w.setWindowState(w.windowState() & ~Qt::WindowMinimized);
    w.raise();
    w.activateWindow();
}

//! The modal boxes shown over window, owners before the boxes over them.
std::vector<QWidget*> boxesOver(const QWidget& window) {
    std::vector<std::pair<int, QWidget*>> boxes;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != &window && w->isModal() && w->isVisible()) {
            if (const int levels = depth(w, &window); levels > 0)
                boxes.emplace_back(levels, w);
        }
    }
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QWidget*> ordered;
    for (const auto& [depth, box] : boxes)
        ordered.push_back(box);
    return ordered;
}

//! Hands the focus on to the last box a window waits on whenever the window
//! itself is activated. The window manager's focus history does not follow
//! the order in which Bring asks for the windows (it may have focused the
//! window after the box over it, or never the dialog between them), so when
//! the last box closes it may give the focus back to a window that still
//! waits on a dialog and answers no key.
class BoxFocus final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
            auto* window = static_cast<QWidget*>(watched);
            if (window->isWindow() && !boxesOver(*window).empty()) {
                QTimer::singleShot(0, window, [target = QPointer<QWidget>(window)] {
                    if (!target || !target->isActiveWindow())
                        return;
                    const std::vector<QWidget*> boxes = boxesOver(*target);
                    if (!boxes.empty())
                        show(*boxes.back());
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void bring(QWidget& window) {
    static QPointer<BoxFocus> boxFocus;
    if (!boxFocus) {
        boxFocus = new BoxFocus(qApp);
        qApp->installEventFilter(boxFocus);
    }
    show(window);
    // Owners first, so the box opened last ends on top.
    for (QWidget* box : boxesOver(window))
        show(*box);
}

} // namespace announcer::Foreground
