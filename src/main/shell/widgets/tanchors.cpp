// SPDX-License-Identifier: GPL-3.0-or-later
#include "tanchors.h"

#include <QEvent>
#include <QWidget>

namespace announcer {

TAnchors::TAnchors(QObject* parent)
    : QObject(parent) {}

void TAnchors::anchor(QWidget* w, Qt::Edges edges) {
    QWidget* parent = w->parentWidget();
    Q_ASSERT(parent);
    // Checked before the new entry is appended; otherwise the entry would find itself and the
    // parent would never get its filter. One filter serves all widgets of a parent.
    const bool watched =
        std::any_of(m_entries.cbegin(), m_entries.cend(),
                    [parent](const Entry& e) { return e.widget->parentWidget() == parent; });
    if (!watched)
        parent->installEventFilter(this);
    m_entries.append({w, edges, w->geometry(), parent->size()});
}

bool TAnchors::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        for (const Entry& e : std::as_const(m_entries)) {
            if (e.widget->parentWidget() == watched)
                place(e);
        }
    }
    return QObject::eventFilter(watched, event);
}

namespace {

//! One axis: start and length from the designed values and the parent's growth.
std::pair<int, int> span(int start, int length, int growth, bool nearEdge, bool farEdge) {
    // With start 10, length 200 and growth 50, both edges give 10 and 250, the far edge alone
    // gives 60 and 200, and the near edge or none leaves 10 and 200. Growth is negative when the
    // parent shrinks, hence the floor at 0.
    if (nearEdge && farEdge)
        return {start, std::max(0, length + growth)};
    if (farEdge)
        return {start + growth, length};
    return {start, length};
}

} // namespace

void TAnchors::place(const Entry& e) const {
    // Growth is counted from the designed size, not the previous one, so repeated resizes add up
    // no error.
    const QSize now = e.widget->parentWidget()->size();
    const auto [x, w] =
        span(e.designed.x(), e.designed.width(), now.width() - e.parentDesigned.width(),
             e.edges.testFlag(Qt::LeftEdge), e.edges.testFlag(Qt::RightEdge));
    const auto [y, h] =
        span(e.designed.y(), e.designed.height(), now.height() - e.parentDesigned.height(),
             e.edges.testFlag(Qt::TopEdge), e.edges.testFlag(Qt::BottomEdge));
    e.widget->setGeometry(x, y, w, h);
}

} // namespace announcer
