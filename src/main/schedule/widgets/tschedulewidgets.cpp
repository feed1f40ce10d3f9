// SPDX-License-Identifier: GPL-3.0-or-later
#include "tschedulewidgets.h"

#include "exception.h"
#include "gridlinedelegate.h"
#include "listheaderview.h"
#include "schedulelistmodel.h"
#include "schedulelog.h"
#include "timetext.h"
#include "tschedulerulecontrols.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QTreeView>

#include <climits>

namespace announcer {

namespace {

// Made on the first call and kept for later ones. It asks the application's style for the fallback
// picture, so the QApplication must exist by then.
const QIcon& MissingFileIcon() {
    static const QIcon icon = QIcon::fromTheme(
        u"dialog-warning"_qs, QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning));
    return icon;
}

} // namespace

// The list must have been through SetUpList() already, as Model() expects to find its model there.
// The widgets are only pointed to and have to outlive this object; ruleControls may be null.
TScheduleWidgets::TScheduleWidgets(QTreeView* list, QDateTimeEdit* picker, QLineEdit* pathEdit,
                                   QAbstractButton* save, QAbstractButton* remove, QIcon rowIcon,
                                   TScheduleRuleControls* ruleControls)
    : m_list{list}
    , m_model{&Model(*list)}
    , m_picker{picker}
    , m_pathEdit{pathEdit}
    , m_save{save}
    , m_remove{remove}
    , m_ruleControls{ruleControls} {
    m_model->SetRowIcon(rowIcon);
}

void TScheduleWidgets::SetUpList(QTreeView& list) {
    auto* model = new ScheduleListModel(&list);
    model->SetMissingFileIcon(MissingFileIcon());
    list.setModel(model);
    // Replaces the tree's own header, with the tree's alignment of captions.
    list.setHeader(new ListHeaderView(&list));
    list.header()->setDefaultAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    // Widths belong to the header's sections, which exist once the model has given it columns. Set
    // before the header was replaced, they would be lost with the old one.
    list.setColumnWidth(0, 120);
    list.setColumnWidth(1, 220);
    list.setRootIsDecorated(false);
    list.setItemsExpandable(false);
    // Lets the view work out row positions from one row's height instead of measuring each, which
    // matters for a long list.
    list.setUniformRowHeights(true);
    list.setSortingEnabled(false);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.setIconSize({20, 20});
    // A stretched last column would fill the list and ignore its 220 pixels.
    list.header()->setStretchLastSection(false);
    list.header()->setSectionsMovable(false);
    // Grid lines between rows and columns.
    list.setItemDelegate(new GridLineDelegate(&list));
    // The selected row shows in the highlight colour whether or not the list
    // has the focus.
    QPalette palette = list.palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setBrush(QPalette::Inactive, role, palette.brush(QPalette::Active, role));
    list.setPalette(palette);
}

// Needs SetUpList() first. The column is added before its width is set, since section 2 does not
// exist until then; the three together take 430 pixels.
void TScheduleWidgets::AddRuleColumn(QTreeView& list) {
    Model(list).SetColumns(3);
    list.setColumnWidth(0, 120);
    list.setColumnWidth(1, 220);
    list.setColumnWidth(2, 90);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// The assertion is checked in debug builds only, so callers must pass a list prepared by
// SetUpList().
ScheduleListModel& TScheduleWidgets::Model(const QTreeView& list) {
    auto* model = qobject_cast<ScheduleListModel*>(list.model());
    Q_ASSERT(model);
    return *model;
}

namespace {

//! The first and last rows the list shows (the last INT_MAX when the rows
//! end above its bottom).
std::pair<int, int> shownRows(QTreeView& list) {
    // Probes the top and bottom pixels of the viewport, which excludes the header. Rows 40 to 59
    // filling it give {40, 59}; five rows ending above the bottom give {0, INT_MAX}, as does an
    // empty list.
    const QModelIndex first = list.indexAt(QPoint(0, 0));
    const QModelIndex last = list.indexAt(QPoint(0, list.viewport()->height() - 1));
    return {first.isValid() ? first.row() : 0, last.isValid() ? last.row() : INT_MAX};
}

} // namespace

// Only hands the model the range of rows in view; the model does the rest.
void TScheduleWidgets::MarkFiles(QTreeView& list) {
    const auto [first, last] = shownRows(list);
    Model(list).ForgetFileChecks(first, last);
}

void TScheduleWidgets::RefreshRuleCaptions(QTreeView& list, const QDate& today) {
    const auto [first, last] = shownRows(list);
    Model(list).SetToday(today, first, last);
}

int TScheduleWidgets::RowCount() const {
    return m_model->rowCount();
}

// Gives -1 when nothing is selected. The list allows one selected row, so the first is the only
// one.
int TScheduleWidgets::SelectedRow() const {
    const QModelIndexList selected = m_list->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

ScheduleEntry TScheduleWidgets::Row(int index) const {
    return m_model->Entry(index);
}

void TScheduleWidgets::SetRow(int index, const ScheduleEntry& entry) {
    // Copied before the model is overwritten, because the log line names the old time and stamp as
    // well.
    const ScheduleEntry old = m_model->Entry(index);
    m_model->SetEntry(index, entry);
    qCDebug(lcSchedule).noquote() << "Row changed:" << old.Time << old.Stamp << "to" << entry.Time
                                  << entry.Stamp << entry.Path;
}

int TScheduleWidgets::AppendRow(const ScheduleEntry& entry) {
    const int row = m_model->Append(entry, {});
    qCDebug(lcSchedule).noquote() << "Row added:" << entry.Time << entry.Stamp << entry.Path;
    return row;
}

// Passes fill a sink that wraps the model's own, adding the log line after each row. The sink
// refers to locals of this call, so fill must use it before returning and not keep it. The day is
// set first, ahead of the rows whose captions depend on it.
void TScheduleWidgets::AppendRows(const std::function<void(const RowSink& append)>& fill,
                                  const QDate& today) {
    m_model->SetToday(today);
    // Asked once for the whole batch, so a long fill with logging off skips the log statement for
    // each row.
    const bool tell = lcSchedule().isDebugEnabled();
    m_model->AppendRows([&](const ScheduleListModel::RowSink& append) {
        fill([&](const ScheduleEntry& entry, const ScheduleRule& rule) {
            append(entry, rule);
            if (tell)
                qCDebug(lcSchedule).noquote()
                    << "Row added:" << entry.Time << entry.Stamp << entry.Path;
        });
    });
}

void TScheduleWidgets::RemoveRow(int index) {
    // Read first, as the entry can no longer be asked for once the row is gone.
    const ScheduleEntry old = m_model->Entry(index);
    m_model->Remove(index);
    qCDebug(lcSchedule).noquote() << "Row removed:" << old.Time << old.Stamp;
    // A single-selection view selects a neighbour of a removed current row;
    // after a delete no row is selected.
    m_list->selectionModel()->clear();
}

void TScheduleWidgets::SelectRow(int index, bool scroll) {
    const QModelIndex row = m_model->index(index, 0);
    // The Rows flag matters to SelectedRow(): selectedRows() counts a row only when all its
    // columns are selected, so selecting column 0 alone would read back as -1.
    m_list->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
    if (scroll)
        m_list->scrollTo(row);
}

// Returns the picker's time, or else the time parsed from its raw text. Text that is no time
// throws EConvertError with the text quoted, so a caller never receives an invalid time.
QTime TScheduleWidgets::PickerTime() const {
    // The picker's own editing keeps its time in step with an acceptable
    // text; text typed or pasted whole is read here, so what the picker shows
    // is what is added or saved, or nothing is.
    if (m_picker->hasAcceptableInput())
        return m_picker->time();
    const QString shown = m_picker->text();
    QChar separator = u':';
    // Takes the first mark in the display format that is not a letter, digit, space or quote:
    // "HH.mm" gives a full stop. A format without one leaves the colon.
    for (const QChar c : m_picker->displayFormat()) {
        if (!c.isLetterOrNumber() && !c.isSpace() && c != u'\'') {
            separator = c;
            break;
        }
    }
    const QTime typed = TimeText::ParseTypedTime(shown, separator);
    if (!typed.isValid())
        throw EConvertError(
            QCoreApplication::translate("TScheduleWidgets",
                                        "“%1”不是有效的时间：请输入如 22:00 或 22:00:00 的时间")
                .arg(shown));
    return typed;
}

void TScheduleWidgets::SetPickerTime(const QTime& time) {
    m_picker->setTime(time);
    // Typed text stays in the field when the time it held does not change:
    // the field is given the time's text too.
    auto* field = m_picker->findChild<QLineEdit*>();
    // Built from the time the picker now holds, not from the argument, since the picker may have
    // limited it to its own range. Comparing first avoids resetting a field that is already right.
    const QString shown = m_picker->locale().toString(m_picker->time(), m_picker->displayFormat());
    if (field && field->text() != shown)
        field->setText(shown);
}

QString TScheduleWidgets::PathText() const {
    return m_pathEdit->text();
}

void TScheduleWidgets::SetPathText(const QString& text) {
    m_pathEdit->setText(text);
}

void TScheduleWidgets::SetEntryActionsEnabled(bool enabled) {
    m_save->setEnabled(enabled);
    m_remove->setEnabled(enabled);
}

ScheduleRule TScheduleWidgets::RowRule(int index) const {
    return m_model->Rule(index);
}

// The day goes to the model before the rule, so that the row's caption is judged against today.
void TScheduleWidgets::SetRowRule(int index, const ScheduleRule& rule, const QDate& today) {
    m_model->SetToday(today);
    m_model->SetRule(index, rule);
}

// The default rule stands in when there are no rule controls; SetFieldsRule() then does nothing.
ScheduleRule TScheduleWidgets::FieldsRule() const {
    return m_ruleControls ? m_ruleControls->Rule() : ScheduleRule{};
}

void TScheduleWidgets::SetFieldsRule(const ScheduleRule& rule) {
    if (m_ruleControls)
        m_ruleControls->SetRule(rule);
}

} // namespace announcer
