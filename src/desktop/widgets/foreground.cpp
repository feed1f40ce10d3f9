// SPDX-License-Identifier: GPL-3.0-or-later
#include "foreground.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace announcer::Foreground {

namespace {

//! How many windows lie between box and window (1: window is its owner);
//! 0 when box does not belong to window.
int Depth(const QWidget* box, const QWidget* window) {
    int depth = 0;
    for (const QWidget* w = box; w; w = w->parentWidget()) {
        if (w == window)
            return depth;
        if (w->isWindow())
            ++depth;
    }
    return 0;
}

void Show(QWidget& w) {
    // Shown first, then out of the minimised state: on X11 a hidden window
    // leaves the minimised state by being mapped at once, before its
    // maximised state reaches the window manager.
    w.setVisible(true);
    if (w.isMinimized())
        w.setWindowState(w.windowState() & ~Qt::WindowMinimized);
    w.raise();
    w.activateWindow();
}

} // namespace

void Bring(QWidget& window) {
    Show(window);
    std::vector<std::pair<int, QWidget*>> boxes;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != &window && w->isModal() && w->isVisible()) {
            if (const int depth = Depth(w, &window); depth > 0)
                boxes.emplace_back(depth, w);
        }
    }
    // Owners before the boxes over them, so the one opened last ends on top.
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, box] : boxes)
        Show(*box);
}

} // namespace announcer::Foreground
