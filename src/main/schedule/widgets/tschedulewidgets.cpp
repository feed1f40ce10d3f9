#include "tschedulewidgets.h"

#include "exception.h"
#include "gridlinedelegate.h"
#include "listheaderview.h"
#include "paths.h"
#include "schedulelog.h"
#include "timetext.h"
#include "tschedulerulecontrols.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QTreeWidget>

namespace announcer {

namespace {

const QIcon& MissingFileIcon() {
    static const QIcon icon = QIcon::fromTheme(
        u"dialog-warning"_qs, QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning));
    return icon;
}

} // namespace

TScheduleWidgets::TScheduleWidgets(QTreeWidget* list, QDateTimeEdit* picker, QLineEdit* pathEdit,
                                   QAbstractButton* save, QAbstractButton* remove, QIcon rowIcon,
                                   TScheduleRuleControls* ruleControls)
    : m_list{list}
    , m_picker{picker}
    , m_pathEdit{pathEdit}
    , m_save{save}
    , m_remove{remove}
    , m_rowIcon{std::move(rowIcon)}
    , m_ruleControls{ruleControls} {}

void TScheduleWidgets::SetUpList(QTreeWidget& list) {
    // Replaces the tree's own header, with the tree's alignment of captions.
    list.setHeader(new ListHeaderView(&list));
    list.header()->setDefaultAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    list.setColumnCount(2);
    list.setHeaderLabels({u"时间"_qs, u"播报文件"_qs});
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

void TScheduleWidgets::MarkFile(QTreeWidgetItem& item) {
    const bool missing = !Paths::FileExists(item.data(0, PathRole).toString());
    if (missing == item.data(0, MissingRole).toBool())
        return;
    item.setData(0, MissingRole, missing);
    for (int column = 0; column < 2; ++column) {
        item.setData(column, Qt::ForegroundRole, missing ? QVariant(MissingColor) : QVariant());
        item.setData(column, Qt::AccessibleDescriptionRole,
                     missing ? QVariant(u"文件不存在，到时不会播放"_qs) : QVariant());
    }
    item.setIcon(1, missing ? MissingFileIcon() : QIcon());
}

void TScheduleWidgets::MarkFiles(QTreeWidget& list) {
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        MarkFile(*list.topLevelItem(i));
}

void TScheduleWidgets::AddRuleColumn(QTreeWidget& list) {
    list.setColumnCount(3);
    list.setHeaderLabels({u"时间"_qs, u"播报文件"_qs, u"播放规则"_qs});
    list.setColumnWidth(2, 90);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TScheduleWidgets::RefreshRuleCaptions(QTreeWidget& list, const QDate& today) {
    if (list.columnCount() < 3)
        return;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list.topLevelItem(i);
        item->setText(2, ScheduleRule::FromText(item->data(0, RuleRole).toString()).Caption(today));
    }
}

ScheduleEntry TScheduleWidgets::Entry(const QTreeWidgetItem& item) {
    return {item.text(0), item.text(1), item.data(0, PathRole).toString(),
            item.data(0, StampRole).toString()};
}

void TScheduleWidgets::SetEntry(QTreeWidgetItem& item, const ScheduleEntry& entry) {
    item.setText(0, entry.Time);
    item.setText(1, entry.FileName);
    item.setData(0, PathRole, entry.Path);
    item.setData(0, StampRole, entry.Stamp);
    MarkFile(item);
}

int TScheduleWidgets::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->indexOfTopLevelItem(selected.first());
}

ScheduleEntry TScheduleWidgets::Row(int index) const {
    return Entry(*m_list->topLevelItem(index));
}

void TScheduleWidgets::SetRow(int index, const ScheduleEntry& entry) {
    QTreeWidgetItem& item = *m_list->topLevelItem(index);
    const ScheduleEntry old = Entry(item);
    SetEntry(item, entry);
    qCDebug(lcSchedule).noquote() << "Row changed:" << old.Time << old.Stamp << "to" << entry.Time
                                  << entry.Stamp << entry.Path;
}

int TScheduleWidgets::AppendRow(const ScheduleEntry& entry) {
    auto* item = new QTreeWidgetItem;
    SetEntry(*item, entry);
    item->setIcon(0, m_rowIcon);
    m_list->addTopLevelItem(item);
    qCDebug(lcSchedule).noquote() << "Row added:" << entry.Time << entry.Stamp << entry.Path;
    return m_list->topLevelItemCount() - 1;
}

void TScheduleWidgets::RemoveRow(int index) {
    const ScheduleEntry old = Row(index);
    delete m_list->takeTopLevelItem(index);
    qCDebug(lcSchedule).noquote() << "Row removed:" << old.Time << old.Stamp;
    // A single-selection view selects a neighbour of a removed current row;
    // after a delete no row is selected.
    m_list->clearSelection();
    m_list->setCurrentItem(nullptr);
}

void TScheduleWidgets::SelectRow(int index) {
    QTreeWidgetItem* item = m_list->topLevelItem(index);
    m_list->clearSelection();
    m_list->setCurrentItem(item);
    item->setSelected(true);
}

QTime TScheduleWidgets::PickerTime() const {
    // The picker's own editing keeps its time in step with an acceptable
    // text; text typed or pasted whole is read here, so what the picker shows
    // is what is added or saved, or nothing is.
    if (m_picker->hasAcceptableInput())
        return m_picker->time();
    const QString shown = m_picker->text();
    QChar separator = u':';
    for (const QChar c : m_picker->displayFormat()) {
        if (!c.isLetterOrNumber() && !c.isSpace() && c != u'\'') {
            separator = c;
            break;
        }
    }
    const QTime typed = TimeText::ParseTypedTime(shown, separator);
    if (!typed.isValid())
        throw EConvertError(
            QStringLiteral("“%1”不是有效的时间：请输入如 22:00 或 22:00:00 的时间").arg(shown));
    return typed;
}

void TScheduleWidgets::SetPickerTime(const QTime& time) {
    m_picker->setTime(time);
    // Typed text stays in the field when the time it held does not change:
    // the field is given the time's text too.
    auto* field = m_picker->findChild<QLineEdit*>();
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
    return ScheduleRule::FromText(m_list->topLevelItem(index)->data(0, RuleRole).toString());
}

void TScheduleWidgets::SetRowRule(int index, const ScheduleRule& rule, const QDate& today) {
    QTreeWidgetItem* item = m_list->topLevelItem(index);
    item->setData(0, RuleRole, rule.ToText());
    if (m_list->columnCount() >= 3)
        item->setText(2, rule.Caption(today));
}

ScheduleRule TScheduleWidgets::FieldsRule() const {
    return m_ruleControls ? m_ruleControls->Rule() : ScheduleRule{};
}

void TScheduleWidgets::SetFieldsRule(const ScheduleRule& rule) {
    if (m_ruleControls)
        m_ruleControls->SetRule(rule);
}

} // namespace announcer
