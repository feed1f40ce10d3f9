// SPDX-License-Identifier: GPL-3.0-or-later
#include "tvoicelistaccessible.h"

#include "tvoicelistitemaccessible.h"
#include "tvoicelistview.h"

namespace announcer {

namespace {

//! More rows than a screen can show: a bound on the children reported.
constexpr int MaxVisibleRows = 4000;

// Qt tries the names of base classes too, so a subclass of the view also gets this interface.
// Returning nullptr leaves the object to other factories; the name check is what justifies the
// cast.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (className == QLatin1StringView(TVoiceListView::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new TVoiceListAccessible(static_cast<TVoiceListView*>(object));
    return nullptr;
}

} // namespace

TVoiceListAccessible::TVoiceListAccessible(TVoiceListView* view)
    : QAccessibleWidget(view, QAccessible::List) {
    // The rows are laid out anew (a rebuild, a filter) only through a reset.
    m_reset = QObject::connect(view->model(), &QAbstractItemModel::modelAboutToBeReset, view,
                               [this] { dropRows(); });
}

TVoiceListAccessible::~TVoiceListAccessible() {
    // The connection's context is the view, not this object, so without this the lambda could run
    // on a destroyed this.
    QObject::disconnect(m_reset);
    dropRows();
}

void TVoiceListAccessible::InstallFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    Q_UNUSED(installed);
}

TVoiceListView* TVoiceListAccessible::view() const {
    return static_cast<TVoiceListView*>(widget());
}

QAccessibleInterface* TVoiceListAccessible::RowInterface(int row) const {
    TVoiceListView* v = view();
    if (!v || !v->model() || row < 0 || row >= v->model()->rowCount())
        return nullptr;
    // A missing row yields id 0, which Qt never assigns, so it falls through to creation.
    if (const QAccessible::Id id = m_rows.value(row))
        return QAccessible::accessibleInterface(id);
    auto* item = new TVoiceListItemAccessible(v, row);
    // Registration hands ownership to Qt's accessibility cache; dropRows later deletes the object
    // through its id.
    m_rows.insert(row, QAccessible::registerAccessibleInterface(item));
    return item;
}

std::pair<int, int> TVoiceListAccessible::visibleRows() const {
    TVoiceListView* v = view();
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
    while (first < end) {
        // With ten rows and rows 0 to 3 above the viewport, middle runs 5, 2, 4, 3 and first ends
        // at 4.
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

int TVoiceListAccessible::childCount() const {
    const auto [first, end] = visibleRows();
    return end - first;
}

QAccessibleInterface* TVoiceListAccessible::child(int index) const {
    const auto [first, end] = visibleRows();
    if (index < 0 || index >= end - first)
        return nullptr;
    return RowInterface(first + index);
}

int TVoiceListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* item = dynamic_cast<const TVoiceListItemAccessible*>(child);
    // An object that is no longer the registered one for its row is refused, even if its row
    // number is still in range.
    if (!item || QAccessible::accessibleInterface(m_rows.value(item->Row())) != child)
        return -1;
    const auto [first, end] = visibleRows();
    return item->Row() >= first && item->Row() < end ? item->Row() - first : -1;
}

QAccessibleInterface* TVoiceListAccessible::childAt(int x, int y) const {
    TVoiceListView* v = view();
    if (!v)
        return nullptr;
    // Screen coordinates must become viewport coordinates for indexAt; a point between cells gives
    // nullptr.
    const QModelIndex index = v->indexAt(v->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? RowInterface(index.row()) : nullptr;
}

QAccessibleInterface* TVoiceListAccessible::focusChild() const {
    TVoiceListView* v = view();
    if (!v || !v->hasFocus() || !v->currentIndex().isValid())
        return nullptr;
    return RowInterface(v->currentIndex().row());
}

void TVoiceListAccessible::dropRows() {
    // The map is emptied before anything is deleted, so a lookup made during deletion cannot find
    // an id about to vanish.
    const QHash<int, QAccessible::Id> rows = std::exchange(m_rows, {});
    for (const QAccessible::Id id : rows)
        QAccessible::deleteAccessibleInterface(id);
}

} // namespace announcer
