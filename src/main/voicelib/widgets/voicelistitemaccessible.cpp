// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicelistitemaccessible.h"

#include "voicelistaccessible.h"
#include "voicelistview.h"

#include <QWidget>
#include <QWindow>

namespace announcer {

// Only the view and a row number are kept; text, place and state are read from the view at each
// call. The view is held through a QPointer, which turns null when the view is destroyed.
VoiceListItemAccessible::VoiceListItemAccessible(VoiceListView* view, int row)
    : m_view{view}
    , m_row{row} {}

bool VoiceListItemAccessible::isValid() const {
    return m_view && m_view->model() && m_row >= 0 && m_row < m_view->model()->rowCount();
}

QObject* VoiceListItemAccessible::object() const {
    return nullptr;
}

QWindow* VoiceListItemAccessible::window() const {
    // The handle belongs to the top-level window and is null until that window has a native one.
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QAccessibleInterface* VoiceListItemAccessible::parent() const {
    return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
}

QAccessibleInterface* VoiceListItemAccessible::child(int) const {
    return nullptr;
}

int VoiceListItemAccessible::childCount() const {
    return 0;
}

int VoiceListItemAccessible::indexOfChild(const QAccessibleInterface*) const {
    return -1;
}

QAccessibleInterface* VoiceListItemAccessible::childAt(int, int) const {
    return nullptr;
}

QAccessibleInterface* VoiceListItemAccessible::focusChild() const {
    return nullptr;
}

QString VoiceListItemAccessible::text(QAccessible::Text t) const {
    if (!isValid() || t != QAccessible::Name)
        return {};
    // Header rows answer the same role with their group's title, so both kinds of row get their
    // name here.
    return m_view->model()->index(m_row, 0).data(Qt::DisplayRole).toString();
}

void VoiceListItemAccessible::setText(QAccessible::Text, const QString&) {}

QRect VoiceListItemAccessible::rect() const {
    if (!isValid())
        return {};
    // Both rectangles are in viewport coordinates, so the clipping comes before the move to screen
    // coordinates. A row spanning y -20 to 39 is cut to 0 to 39, and with the viewport's top at
    // screen y 200 it is reported as 200 to 239.
    const QRect shown =
        m_view->visualRect(m_view->model()->index(m_row, 0)) & m_view->viewport()->rect();
    if (shown.isEmpty())
        return {};
    return shown.translated(m_view->viewport()->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role VoiceListItemAccessible::role() const {
    return isHeader() ? QAccessible::Heading : QAccessible::ListItem;
}

QAccessible::State VoiceListItemAccessible::state() const {
    QAccessible::State state;
    // This must come first, since the steps below use the view and its model unchecked.
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const QModelIndex index = m_view->model()->index(m_row, 0);
    // A row that shows even in part counts as visible.
    if (m_view->visualRect(index).intersected(m_view->viewport()->rect()).isEmpty()) {
        state.invisible = true;
        state.offscreen = true;
    }
    if (isHeader())
        return state;
    state.selectable = true;
    state.focusable = true;
    state.selected = m_view->selectionModel()->isSelected(index);
    // The current entry has focus only while the view itself does, the same condition as in
    // VoiceListAccessible::focusChild().
    state.focused = m_view->hasFocus() && m_view->currentIndex() == index;
    return state;
}

bool VoiceListItemAccessible::isHeader() const {
    // Header rows are the ones that take no selection.
    return isValid() && !(m_view->model()->index(m_row, 0).flags() & Qt::ItemIsSelectable);
}

} // namespace announcer
