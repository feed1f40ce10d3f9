// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicelistaccessible.h"

#include "voicelistitemaccessible.h"
#include "voicelistview.h"

namespace announcer {

namespace {

//! More rows than a screen can show: a bound on the children reported.
constexpr int MaxVisibleRows = 4000;

// Qt passes an object's class name to the installed factories, and nullptr leaves the object to
// the others. The name match and the widget check together are what permit the static_cast.
QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (className == QLatin1StringView(VoiceListView::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new VoiceListAccessible(static_cast<VoiceListView*>(object));
    return nullptr;
}

} // namespace

VoiceListAccessible::VoiceListAccessible(VoiceListView* view)
    : QAccessibleWidget(view, QAccessible::List) {
    // The rows are laid out anew (a rebuild, a filter) only through a reset.
    m_reset = QObject::connect(view->model(), &QAbstractItemModel::modelAboutToBeReset, view,
                               [this] { dropRows(); });
}

VoiceListAccessible::~VoiceListAccessible() {
    // The connection's context is the view, but its lambda captures this object: left connected, a
    // later reset would call dropRows() on freed memory.
    QObject::disconnect(m_reset);
    dropRows();
}

void VoiceListAccessible::installFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(&factory);
        return true;
    }();
    Q_UNUSED(installed);
}

VoiceListView* VoiceListAccessible::view() const {
    return static_cast<VoiceListView*>(widget());
}

QAccessibleInterface* VoiceListAccessible::rowInterface(int row) const {
    VoiceListView* v = view();
    if (!v || !v->model() || row < 0 || row >= v->model()->rowCount())
        return nullptr;
    // Qt's ids are never 0, so the 0 that value() gives for an unknown row means that no object
    // has been made for it yet.
    if (const QAccessible::Id id = m_rows.value(row))
        return QAccessible::accessibleInterface(id);
    auto* item = new VoiceListItemAccessible(v, row);
    // Registering hands the object to Qt's cache, which owns it from here on; dropRows() later
    // deletes it through the id.
    m_rows.insert(row, QAccessible::registerAccessibleInterface(item));
    return item;
}

std::pair<int, int> VoiceListAccessible::visibleRows() const {
    VoiceListView* v = view();
    if (!v || !v->model())
        return {0, 0};
    const QAbstractItemModel* model = v->model();
    const int rows = model->rowCount();
    const QRect area = v->viewport()->rect();
    // Rows are laid out in order, top to bottom: the first one shown is the
    // first whose rectangle does not end above the viewport. A row not laid
    // out yet (empty rectangle) comes after every one that is.
    int first = 0;
    int end = rows;
    // A binary search, so a long list costs few visualRect() calls. With 8 rows of which 0 to 2
    // lie above the viewport, middle is 4 (end becomes 4), 2 (first becomes 3), then 3 (end
    // becomes 3), and the search stops at row 3.
    while (first < end) {
        const int middle = first + (end - first) / 2;
        const QRect r = v->visualRect(model->index(middle, 0));
        if (!r.isEmpty() && r.bottom() < area.top())
            first = middle + 1;
        else
            end = middle;
    }
    end = first;
    while (end < rows && end - first < MaxVisibleRows) {
        const QRect r = v->visualRect(model->index(end, 0));
        if (r.isEmpty() || r.top() > area.bottom())
            break;
        ++end;
    }
    return {first, end};
}

int VoiceListAccessible::childCount() const {
    const auto [first, end] = visibleRows();
    return end - first;
}

QAccessibleInterface* VoiceListAccessible::child(int index) const {
    const auto [first, end] = visibleRows();
    if (index < 0 || index >= end - first)
        return nullptr;
    // Child indexes count from the first row on screen: with rows 40 to 59 shown, child 2 is row
    // 42, and scrolling changes which row that is.
    return rowInterface(first + index);
}

int VoiceListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* item = dynamic_cast<const VoiceListItemAccessible*>(child);
    // Comparing the registered object with child itself turns away a row object that belongs to
    // another list, even when its row number matches.
    if (!item || QAccessible::accessibleInterface(m_rows.value(item->row())) != child)
        return -1;
    const auto [first, end] = visibleRows();
    return item->row() >= first && item->row() < end ? item->row() - first : -1;
}

QAccessibleInterface* VoiceListAccessible::childAt(int x, int y) const {
    VoiceListView* v = view();
    if (!v)
        return nullptr;
    // The point comes in screen coordinates, while indexAt() expects the viewport's.
    const QModelIndex index = v->indexAt(v->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? rowInterface(index.row()) : nullptr;
}

QAccessibleInterface* VoiceListAccessible::focusChild() const {
    VoiceListView* v = view();
    // The current row is reported even when scrolled out of view, where indexOfChild() gives -1
    // for it.
    if (!v || !v->hasFocus() || !v->currentIndex().isValid())
        return nullptr;
    return rowInterface(v->currentIndex().row());
}

void VoiceListAccessible::dropRows() {
    // The map is emptied before the first deletion, so it never holds the id of a deleted object.
    const QHash<int, QAccessible::Id> rows = std::exchange(m_rows, {});
    for (const QAccessible::Id id : rows)
        QAccessible::deleteAccessibleInterface(id);
}

} // namespace announcer
