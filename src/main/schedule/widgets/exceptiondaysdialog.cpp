// SPDX-License-Identifier: GPL-3.0-or-later
#include "exceptiondaysdialog.h"

#include "errorguard.h"
#include "exceptiondayfile.h"
#include "scheduletexts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace announcer {

namespace {

// Shows the exception days as a list and edits them straight in the file: adding or removing
// changes m_file, reads it back through reload() and then emits changed(), so there is no OK, only
// Close. Each row carries its day's key, which ties it to the entry in m_days and lets a selection
// survive the rebuilding of the list.
QDateEdit* dateEdit(QWidget* parent, const QDate& date, const QString& name) {
    auto* edit = new QDateEdit(date, parent);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(u"yyyy-MM-dd"_qs);
    edit->setAccessibleName(name);
    return edit;
}

} // namespace

// The file is held by reference and must outlive the dialog. The list is filled last, since
// showDays() needs both the list and the delete button.
ExceptionDaysDialog::ExceptionDaysDialog(ExceptionDayFile& file, const QDate& today,
                                         QWidget* parent)
    : QDialog(parent)
    , m_file{file}
    , m_today{today} {
    setObjectName(u"exceptionDays"_qs);
    setWindowTitle(tr("休息日与调休"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(tr("休息日整天不播放任何定时条目；调休日按所选的星期几播放"
                                "（例如节假日按周日播放）。改动立即生效。"),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(u"exceptionDayList"_qs);
    m_list->setAccessibleName(tr("休息日与调休"));
    m_list->setHeaderLabels({tr("日期"), tr("播放"), tr("说明")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->header()->setStretchLastSection(true);
    m_list->setColumnWidth(0, 190);
    m_list->setColumnWidth(1, 120);
    layout->addWidget(m_list, 1);

    auto* form = new QFormLayout;
    auto* dates = new QHBoxLayout;
    m_first = dateEdit(this, today, tr("第一天"));
    m_last = dateEdit(this, today, tr("最后一天"));
    dates->addWidget(m_first);
    dates->addWidget(new QLabel(tr("至"), this));
    dates->addWidget(m_last);
    dates->addStretch(1);
    form->addRow(tr("日期："), dates);
    m_kind = new QComboBox(this);
    m_kind->setAccessibleName(tr("播放"));
    // The item data is what add() reads: 0 for a closed day, 1 to 7 for the weekday to play as.
    m_kind->addItem(tr("休息日（不播放）"), 0);
    for (int d = 1; d <= 7; ++d)
        m_kind->addItem(QCoreApplication::translate("announcer::ExceptionDay", "按%1播放")
                            .arg(ScheduleTexts::weekday(d)),
                        d);
    form->addRow(tr("播放："), m_kind);
    m_note = new QLineEdit(this);
    m_note->setAccessibleName(tr("说明"));
    m_note->setPlaceholderText(tr("例如：春节"));
    form->addRow(tr("说明："), m_note);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(this);
    m_add = buttons->addButton(tr("添加"), QDialogButtonBox::ActionRole);
    m_remove = buttons->addButton(tr("删除"), QDialogButtonBox::ActionRole);
    m_remove->setEnabled(false);
    buttons->addButton(QDialogButtonBox::Close);
    layout->addWidget(buttons);

    // The last day follows the first where it would come before it.
    connect(m_first, &QDateEdit::dateChanged, this, [this](const QDate& first) {
        // Picking 3 May as first day while the last is 1 May moves the last to 3 May. The signal
        // this raises finds the two equal, so the handlers do not chase each other.
        if (m_last->date() < first)
            m_last->setDate(first);
    });
    connect(m_last, &QDateEdit::dateChanged, this, [this](const QDate& last) {
        if (m_first->date() > last)
            m_first->setDate(last);
    });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_remove->setEnabled(!m_list->selectedItems().isEmpty()); });
    // Qt does not support exceptions leaving a slot, and both actions work on the file, so they go
    // through guarded().
    connect(m_add, &QPushButton::clicked, this, guarded([this] { add(); }));
    connect(m_remove, &QPushButton::clicked, this, guarded([this] { remove(); }));
    // The Close button has the reject role, so it arrives here as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(520, 380);
    reload();
}

void ExceptionDaysDialog::reload() {
    showDays(m_file.read());
}

void ExceptionDaysDialog::showDays(const ExceptionDays& days) {
    // Kept in the order the file gave, for remove() to search; only the copy below is sorted.
    m_days = days;
    QList<ExceptionDay> sorted = days.days();
    // Stable, so days with the same first date keep their order from the file.
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const ExceptionDay& a, const ExceptionDay& b) { return a.first < b.first; });
    // The key is copied out before clear() deletes the items; a row pointer would dangle
    // afterwards.
    const QString selected =
        m_list->currentItem() ? m_list->currentItem()->data(0, Qt::UserRole).toString() : QString();
    m_list->clear();
    for (const ExceptionDay& day : std::as_const(sorted)) {
        auto* item =
            new QTreeWidgetItem(m_list, {day.datesText(m_today), day.kindText(), day.note});
        item->setData(0, Qt::UserRole, day.key());
        // A key that is gone from the file matches no row, and no selection is restored.
        if (day.key() == selected)
            m_list->setCurrentItem(item);
    }
    m_remove->setEnabled(!m_list->selectedItems().isEmpty());
}

void ExceptionDaysDialog::add() {
    ExceptionDay day;
    day.first = m_first->date();
    // The date handlers already keep the range in order; taking the later date holds that rule
    // here too.
    day.last = std::max(m_first->date(), m_last->date());
    const int playsAs = m_kind->currentData().toInt();
    day.kind = playsAs == 0 ? ExceptionDay::Kind::Closed : ExceptionDay::Kind::PlaysAs;
    // A closed day gets 7 as a filler beside its Closed kind; a choice of 3 gives PlaysAs with 3.
    day.playsAs = playsAs == 0 ? 7 : playsAs;
    day.note = m_note->text().trimmed();
    // If this throws, the list stays as it was and changed() is not emitted.
    m_file.put(day);
    reload();
    // reload() brought back the earlier selection, so the new day is looked up by its key and made
    // current instead.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        if (m_list->topLevelItem(i)->data(0, Qt::UserRole).toString() == day.key())
            m_list->setCurrentItem(m_list->topLevelItem(i));
    }
    Q_EMIT changed();
}

void ExceptionDaysDialog::remove() {
    const QTreeWidgetItem* item = m_list->currentItem();
    // A current item need not be selected, and only a selected row may be deleted.
    if (!item || !item->isSelected())
        return;
    const QString key = item->data(0, Qt::UserRole).toString();
    // The key leads back to the full day, as last read from the file; the loop stops at the first
    // match, so one click removes one day at most.
    for (const ExceptionDay& day : m_days.days()) {
        if (day.key() == key) {
            m_file.remove(day);
            break;
        }
    }
    reload();
    Q_EMIT changed();
}

} // namespace announcer
