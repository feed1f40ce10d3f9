// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlogviewer.h"

#include "playlog.h"
#include "playlogfiledelegate.h"
#include "playlogmodel.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace announcer {

// Puts a table over a PlayLogModel and keeps the day box and the status label in step with it. A
// day picked in the box goes to the model's setDay(); the model's signals come back to showDays(),
// which rebuilds the box, and to showStatus(), which writes the label anew. The chosen day is held
// by the model and the box only mirrors it, so code that changes the day must go through the
// model.
PlayLogViewer::PlayLogViewer(const PlayLog& log, QWidget* parent)
    : QDialog(parent)
    , m_log{log} {
    setWindowTitle(tr("播报记录"));
    resize(760, 460);

    auto* top = new QHBoxLayout;
    auto* label = new QLabel(tr("日期："), this);
    m_days = new QComboBox(this);
    m_days->setObjectName(u"days"_qs);
    // Days arrive as the log is read: the box grows to them.
    m_days->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_days->addItem(tr("全部日期"), QDate());
    label->setBuddy(m_days);
    m_status = new QLabel(this);
    m_status->setObjectName(u"status"_qs);
    top->addWidget(label);
    top->addWidget(m_days);
    top->addStretch();
    top->addWidget(m_status);

    m_model = new PlayLogModel(log, this);
    // A table, not a tree: a tree view keeps an item of its own for every
    // row, and lays them all out when rows come in.
    m_list = new QTableView(this);
    m_list->setObjectName(u"lines"_qs);
    m_list->setAccessibleName(windowTitle());
    m_list->setModel(m_model);
    m_list->setShowGrid(false);
    m_list->setWordWrap(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A view does not take ownership of its delegate, so the list is made its parent.
    m_list->setItemDelegateForColumn(PlayLogModel::FileColumn, new PlayLogFileDelegate(m_list));
    QHeaderView* rows = m_list->verticalHeader();
    rows->hide();
    // Fixed heights spare the view from measuring rows as they come in.
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    QHeaderView* columns = m_list->horizontalHeader();
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setHighlightSections(false);
    columns->setStretchLastSection(true);
    const QFontMetrics metrics = m_list->fontMetrics();
    const int pad = 3 * metrics.horizontalAdvance(u' ');
    // Wide enough for the longest texts of the column, or its caption where
    // that is wider (in English).
    const auto widen = [&](int column, std::initializer_list<QString> longest) {
        const QString caption =
            m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        // The caption is measured in the header's font, the texts in the list's, and the widest
        // wins: a caption of 60 pixels and texts of 130 and 110 give 130 plus pad.
        int width = columns->fontMetrics().horizontalAdvance(caption);
        for (const QString& text : longest)
            width = std::max(width, metrics.horizontalAdvance(text));
        m_list->setColumnWidth(column, width + pad);
    };
    widen(PlayLogModel::TimeColumn, {u"0000-00-00 00:00:00"_qs});
    // Every origin, and a phone's IPv4 address after 遥控.
    widen(PlayLogModel::OriginColumn, {u"命令行（语音）"_qs, u"遥控 255.255.255.255"_qs});
    widen(PlayLogModel::OutcomeColumn, {u"延迟播放，被打断（0.0秒）"_qs});

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* copy = buttons->addButton(tr("复制"), QDialogButtonBox::ActionRole);
    copy->setObjectName(u"copy"_qs);
    QPushButton* reload = buttons->addButton(tr("刷新"), QDialogButtonBox::ActionRole);
    reload->setObjectName(u"reload"_qs);
    buttons->button(QDialogButtonBox::Close)->setText(tr("关闭"));
    connect(copy, &QPushButton::clicked, this, [this, copy] {
        // A year of lines takes a while to put together: not on this thread.
        copy->setEnabled(false);
        // The button opens again only in the callback, once the clipboard is set, so a second
        // click cannot start another copy meanwhile.
        m_model->makeShownText([copy](const QString& text) {
            QApplication::clipboard()->setText(text);
            copy->setEnabled(true);
        });
    });
    connect(reload, &QPushButton::clicked, this, [this] { this->reload(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list);
    layout->addWidget(buttons);

    // The data of "全部日期" is a null date, which lifts the filter.
    connect(m_days, &QComboBox::currentIndexChanged, this,
            [this] { m_model->setDay(m_days->currentData().toDate()); });
    connect(m_model, &PlayLogModel::daysChanged, this, &PlayLogViewer::showDays);
    // The days are checked again at the end of reading, because only then can a chosen day without
    // lines be dropped.
    connect(m_model, &PlayLogModel::loaded, this, [this] {
        showDays();
        showStatus();
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &PlayLogViewer::showStatus);
    connect(m_model, &QAbstractItemModel::modelReset, this, &PlayLogViewer::showStatus);
    connect(&log, &PlayLog::lineLost, this, &PlayLogViewer::showStatus);
    // Shows the state as it is now, without waiting for the model's next signal.
    showDays();
    showStatus();
}

void PlayLogViewer::reload() {
    m_model->reload();
}

// The model gets the day first, since showDays() reads it from there. A day without lines falls
// back to all dates once reading is over.
void PlayLogViewer::showDay(const QDate& day) {
    m_model->setDay(day);
    showDays();
}

QString PlayLogViewer::shownText() const {
    return m_model->shownText();
}

void PlayLogViewer::showDays() {
    // Taken from the model, not from the box, whose selection is lost when it is cleared below.
    QDate chosen = m_model->day();
    QList<QDate> days = m_model->days();
    if (chosen.isValid() && !days.contains(chosen)) {
        if (m_model->loading()) {
            // Its month is still being read.
            days.insert(std::upper_bound(days.begin(), days.end(), chosen, std::greater<>()),
                        chosen);
        } else {
            chosen = {}; // no lines that day (any more)
            // The model must drop the day too, or the table would stay filtered while the box says
            // all dates.
            m_model->setDay(chosen);
        }
    }
    // clear() and the first addItem() change the current index. Unblocked, each would call
    // setDay() with a null date and lose the chosen day.
    const QSignalBlocker block(m_days);
    m_days->clear();
    m_days->addItem(tr("全部日期"), QDate());
    for (const QDate& day : std::as_const(days))
        m_days->addItem(day.toString(u"yyyy-MM-dd"_qs), day);
    // A day not found gives -1, which max() turns into 0, the entry for all dates.
    m_days->setCurrentIndex(std::max(0, m_days->findData(chosen)));
}

void PlayLogViewer::showStatus() {
    // The number of lines is given only when reading is over, as it still grows until then; lost
    // lines are added in both cases.
    QString text =
        m_model->loading() ? tr("正在读取…") : tr("%Ln 条", nullptr, m_model->rowCount());
    if (m_log.lostLines() > 0)
        text += tr("　%n 条记录未能写入", nullptr, m_log.lostLines());
    m_status->setText(text);
}

} // namespace announcer
