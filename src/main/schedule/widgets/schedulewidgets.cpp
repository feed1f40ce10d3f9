// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedulewidgets.h"

#include "exception.h"
#include "gridlinedelegate.h"
#include "listheaderview.h"
#include "schedulelistmodel.h"
#include "schedulelog.h"
#include "schedulerulecontrols.h"
#include "timetext.h"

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

// Equips a tree view as the schedule's list and offers row, selection and field operations on it.
// setUpList() has to come first, because model(), and through it the constructor, expects a
// ScheduleListModel on the view. Row contents then go through that model, the selection through
// the view's selection model, and the values being edited through the time picker, the path field
// and the optional rule controls. Rows and fields are not linked here: a caller reads one and
// writes the other.
QIcon missingFileIcon() {
    return QIcon::fromTheme(u"dialog-warning"_qs,
                            QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning));
}

} // namespace

// The model is looked up once and kept, so the list must not be given another model afterwards.
// ruleControls may be null.
ScheduleWidgets::ScheduleWidgets(QTreeView* list, QDateTimeEdit* picker, QLineEdit* pathEdit,
                                 QAbstractButton* save, QAbstractButton* remove, QIcon rowIcon,
                                 ScheduleRuleControls* ruleControls)
    : m_list{list}
    , m_model{&model(*list)}
    , m_picker{picker}
    , m_pathEdit{pathEdit}
    , m_save{save}
    , m_remove{remove}
    , m_ruleControls{ruleControls} {
    m_model->setRowIcon(rowIcon);
}

// The model, header and delegate are created as children of the list and are destroyed with it.
void ScheduleWidgets::setUpList(QTreeView& list) {
    auto* model = new ScheduleListModel(&list);
    // Passes the function, not an icon, so the theme is not searched for one at this point.
    model->setMissingFileIcon(&missingFileIcon);
    list.setModel(model);
    // Replaces the tree's own header, with the tree's alignment of captions.
    list.setHeader(new ListHeaderView(&list));
    list.header()->setDefaultAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    // Column widths are kept by the header, so they are set only after it has been replaced and
    // has the model's columns; set earlier they would go with the old header.
    list.setColumnWidth(0, 120);
    list.setColumnWidth(1, 220);
    list.setRootIsDecorated(false);
    list.setItemsExpandable(false);
    list.setUniformRowHeights(true);
    list.setSortingEnabled(false);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.setIconSize({20, 20});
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

void ScheduleWidgets::addRuleColumn(QTreeView& list) {
    // The third column must exist before it can be given a width. The three widths make 430
    // pixels, and as the last section does not stretch, a narrower view scrolls sideways.
    model(list).setColumns(3);
    list.setColumnWidth(0, 120);
    list.setColumnWidth(1, 220);
    list.setColumnWidth(2, 90);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

ScheduleListModel& ScheduleWidgets::model(const QTreeView& list) {
    auto* model = qobject_cast<ScheduleListModel*>(list.model());
    // qobject_cast gives null for any other model or none. The assertion is compiled out of
    // release builds, so calling setUpList() first is a firm precondition.
    Q_ASSERT(model);
    return *model;
}

namespace {

//! The first and last rows the list shows (the last INT_MAX when the rows
//! end above its bottom).
std::pair<int, int> shownRows(QTreeView& list) {
    const QModelIndex first = list.indexAt(QPoint(0, 0));
    // The lowest visible pixel is height - 1. Ten 20-pixel rows in a 400-pixel viewport end at
    // 200, so the point hits no row and the result is 0 to INT_MAX.
    const QModelIndex last = list.indexAt(QPoint(0, list.viewport()->height() - 1));
    return {first.isValid() ? first.row() : 0, last.isValid() ? last.row() : INT_MAX};
}

} // namespace

void ScheduleWidgets::markFiles(QTreeView& list) {
    const auto [first, last] = shownRows(list);
    // last can be INT_MAX here, so it is a bound and not the index of an existing row.
    model(list).forgetFileChecks(first, last);
}

void ScheduleWidgets::refreshRuleCaptions(QTreeView& list, const QDate& today) {
    const auto [first, last] = shownRows(list);
    model(list).setToday(today, first, last);
}

int ScheduleWidgets::rowCount() const {
    return m_model->rowCount();
}

// Returns -1 when nothing is selected, which callers must check before using it as a row index.
int ScheduleWidgets::selectedRow() const {
    const QModelIndexList selected = m_list->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

ScheduleEntry ScheduleWidgets::row(int index) const {
    return m_model->entry(index);
}

void ScheduleWidgets::setRow(int index, const ScheduleEntry& entry) {
    // Copied before the change, so that the log can still give the old time and stamp.
    const ScheduleEntry old = m_model->entry(index);
    m_model->setEntry(index, entry);
    qCDebug(lcSchedule).noquote() << "Row changed:" << old.Time << old.Stamp << "to" << entry.Time
                                  << entry.Stamp << entry.Path;
}

int ScheduleWidgets::appendRow(const ScheduleEntry& entry) {
    // No rule is taken here; setRowRule() gives the new row its own.
    const int row = m_model->append(entry, {});
    qCDebug(lcSchedule).noquote() << "Row added:" << entry.Time << entry.Stamp << entry.Path;
    return row;
}

// The caller's fill runs inside the model's appendRows() and gets a sink that forwards each row
// and logs it. The sink refers to locals of this call, so fill must use it before returning and
// not keep it.
void ScheduleWidgets::appendRows(const std::function<void(const RowSink& append)>& fill,
                                 const QDate& today) {
    m_model->setToday(today);
    // Asked once for the batch, so with debug logging off each row costs only a test of a bool.
    const bool tell = lcSchedule().isDebugEnabled();
    m_model->appendRows([&](const ScheduleListModel::RowSink& append) {
        fill([&](const ScheduleEntry& entry, const ScheduleRule& rule) {
            append(entry, rule);
            if (tell)
                qCDebug(lcSchedule).noquote()
                    << "Row added:" << entry.Time << entry.Stamp << entry.Path;
        });
    });
}

void ScheduleWidgets::removeRow(int index) {
    const ScheduleEntry old = m_model->entry(index);
    m_model->remove(index);
    qCDebug(lcSchedule).noquote() << "Row removed:" << old.Time << old.Stamp;
    // A single-selection view selects a neighbour of a removed current row;
    // after a delete no row is selected.
    m_list->selectionModel()->clear();
}

void ScheduleWidgets::selectRow(int index, bool scroll) {
    const QModelIndex row = m_model->index(index, 0);
    // The Rows flag widens the column 0 index to the whole row, which selectedRows() needs in
    // order to report it.
    m_list->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
    if (scroll)
        m_list->scrollTo(row);
}

// Throws EConvertError when the text is not a time, so callers should read it before they change a
// row.
QTime ScheduleWidgets::pickerTime() const {
    // The picker's own editing keeps its time in step with an acceptable
    // text; text typed or pasted whole is read here, so what the picker shows
    // is what is added or saved, or nothing is.
    if (m_picker->hasAcceptableInput())
        return m_picker->time();
    const QString shown = m_picker->text();
    QChar separator = u':';
    // The separator is the first character of the display format that is not a letter, digit,
    // space or quote: HH.mm.ss gives a full stop, and a format without one keeps the colon. Quotes
    // are skipped because in Qt formats they only enclose literal text.
    for (const QChar c : m_picker->displayFormat()) {
        if (!c.isLetterOrNumber() && !c.isSpace() && c != u'\'') {
            separator = c;
            break;
        }
    }
    const QTime typed = TimeText::parseTypedTime(shown, separator);
    if (!typed.isValid())
        throw EConvertError(
            QCoreApplication::translate("ScheduleWidgets",
                                        "“%1”不是有效的时间：请输入如 22:00 或 22:00:00 的时间")
                .arg(shown));
    return typed;
}

void ScheduleWidgets::setPickerTime(const QTime& time) {
    m_picker->setTime(time);
    // Typed text stays in the field when the time it held does not change:
    // the field is given the time's text too.
    auto* field = m_picker->findChild<QLineEdit*>();
    // Built from the time the picker now holds, in its own locale and format, so the text compares
    // equal to what the picker itself would show.
    const QString shown = m_picker->locale().toString(m_picker->time(), m_picker->displayFormat());
    // An unchanged text is not set again, which would needlessly move the cursor. field is null if
    // the picker has no line edit child.
    if (field && field->text() != shown)
        field->setText(shown);
}

QString ScheduleWidgets::pathText() const {
    return m_pathEdit->text();
}

void ScheduleWidgets::setPathText(const QString& text) {
    m_pathEdit->setText(text);
}

void ScheduleWidgets::setEntryActionsEnabled(bool enabled) {
    m_save->setEnabled(enabled);
    m_remove->setEnabled(enabled);
}

ScheduleRule ScheduleWidgets::rowRule(int index) const {
    return m_model->rule(index);
}

void ScheduleWidgets::setRowRule(int index, const ScheduleRule& rule, const QDate& today) {
    // The date goes in before the rule, as in appendRows(), so whatever the model derives from the
    // rule is based on this day.
    m_model->setToday(today);
    m_model->setRule(index, rule);
}

// Without rule controls this gives a default rule, and setFieldsRule() does nothing.
ScheduleRule ScheduleWidgets::fieldsRule() const {
    return m_ruleControls ? m_ruleControls->rule() : ScheduleRule{};
}

void ScheduleWidgets::setFieldsRule(const ScheduleRule& rule) {
    if (m_ruleControls)
        m_ruleControls->setRule(rule);
}

} // namespace announcer
