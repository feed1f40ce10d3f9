// SPDX-License-Identifier: GPL-3.0-or-later
#include "tvoicelistitemaccessible.h"

#include "tvoicelistaccessible.h"
#include "tvoicelistview.h"

#include <QWidget>
#include <QWindow>

namespace announcer {

TVoiceListItemAccessible::TVoiceListItemAccessible(TVoiceListView* view, int row)
    : m_view{view}
    , m_row{row} {}

bool TVoiceListItemAccessible::isValid() const {
    return m_view && m_view->model() && m_row >= 0 && m_row < m_view->model()->rowCount();
}

// Rows have no QObject of their own, so window and parent are reached through the view instead.
QObject* TVoiceListItemAccessible::object() const {
    return nullptr;
}

QWindow* TVoiceListItemAccessible::window() const {
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TVoiceListItemAccessible::parent() const {
    return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
}

QAccessibleInterface* TVoiceListItemAccessible::child(int) const {
    return nullptr;
}

int TVoiceListItemAccessible::childCount() const {
    return 0;
}

int TVoiceListItemAccessible::indexOfChild(const QAccessibleInterface*) const {
    return -1;
}

QAccessibleInterface* TVoiceListItemAccessible::childAt(int, int) const {
    return nullptr;
}

QAccessibleInterface* TVoiceListItemAccessible::focusChild() const {
    return nullptr;
}

QString TVoiceListItemAccessible::text(QAccessible::Text t) const {
    if (!isValid() || t != QAccessible::Name)
        return {};
    return m_view->model()->index(m_row, 0).data(Qt::DisplayRole).toString();
}

void TVoiceListItemAccessible::setText(QAccessible::Text, const QString&) {}

QRect TVoiceListItemAccessible::rect() const {
    if (!isValid())
        return {};
    // Both rectangles are in viewport coordinates, so clipping comes before the shift to screen
    // coordinates; a row scrolled out gives an empty result.
    const QRect shown =
        m_view->visualRect(m_view->model()->index(m_row, 0)) & m_view->viewport()->rect();
    if (shown.isEmpty())
        return {};
    return shown.translated(m_view->viewport()->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role TVoiceListItemAccessible::role() const {
    return isHeader() ? QAccessible::Heading : QAccessible::ListItem;
}

QAccessible::State TVoiceListItemAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const QModelIndex index = m_view->model()->index(m_row, 0);
    // A row not laid out yet has an empty rectangle and so also counts as offscreen.
    if (m_view->visualRect(index).intersected(m_view->viewport()->rect()).isEmpty()) {
        state.invisible = true;
        state.offscreen = true;
    }
    // Headers leave here with at most the visibility flags, never selectable or focusable.
    if (isHeader())
        return state;
    state.selectable = true;
    state.focusable = true;
    state.selected = m_view->selectionModel()->isSelected(index);
    state.focused = m_view->hasFocus() && m_view->currentIndex() == index;
    return state;
}

// An invalid row yields false, so role reports it as a list item.
bool TVoiceListItemAccessible::isHeader() const {
    // Header rows are the ones that take no selection.
    return isValid() && !(m_view->model()->index(m_row, 0).flags() & Qt::ItemIsSelectable);
}

} // namespace announcer
