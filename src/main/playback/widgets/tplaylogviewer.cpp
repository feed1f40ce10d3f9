/*
 * Shows the play log as rows that can be filtered by day and copied. Reload() reads the whole log
 * into m_lines and rebuilds the day box; fill() makes the rows from m_lines for the day selected,
 * so changing the day reads no file. Each row also carries its line's log text, which ShownText()
 * joins for the clipboard.
 */
#include "tplaylogviewer.h"

#include "tplaylog.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace announcer {

TPlayLogViewer::TPlayLogViewer(const TPlayLog& log, QWidget* parent)
    : QDialog(parent)
    , m_log{log} {
    setWindowTitle(u"播报记录"_qs);
    resize(640, 420);

    auto* top = new QHBoxLayout;
    auto* label = new QLabel(u"日期："_qs, this);
    m_days = new QComboBox(this);
    m_days->setObjectName(u"days"_qs);
    label->setBuddy(m_days);
    top->addWidget(label);
    top->addWidget(m_days);
    top->addStretch();

    m_list = new QTreeWidget(this);
    m_list->setObjectName(u"lines"_qs);
    m_list->setAccessibleName(windowTitle());
    m_list->setHeaderLabels({u"时间"_qs, u"来源"_qs, u"结果"_qs, u"文件"_qs});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setColumnWidth(0, 140);
    m_list->setColumnWidth(1, 50);
    m_list->setColumnWidth(2, 80);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* copy = buttons->addButton(u"复制"_qs, QDialogButtonBox::ActionRole);
    copy->setObjectName(u"copy"_qs);
    QPushButton* reload = buttons->addButton(u"刷新"_qs, QDialogButtonBox::ActionRole);
    connect(copy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(ShownText()); });
    connect(reload, &QPushButton::clicked, this, [this] { Reload(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list);
    layout->addWidget(buttons);

    connect(m_days, &QComboBox::currentIndexChanged, this, [this] { fill(); });
    Reload();
}

void TPlayLogViewer::Reload() {
    // Read before the box is cleared. On the constructor's call the box is still empty, which
    // gives a null date and so all dates.
    const QDate chosen = m_days->currentData().toDate();
    m_lines = m_log.ReadAll();
    {
        // Without the block, clear() and addItem() would run fill() in between; it is called once
        // after this scope instead.
        const QSignalBlocker block(m_days);
        m_days->clear();
        m_days->addItem(u"全部日期"_qs, QDate());
        QDate last;
        for (const PlayLogLine& line : m_lines) {
            const QDate day = line.time.date();
            // Comparing with the previous line is enough because ReadAll() sorts by time: lines of
            // the 3rd, 3rd and 1st give two entries.
            if (day != last)
                m_days->addItem(day.toString(u"yyyy-MM-dd"_qs), day);
            last = day;
        }
        m_days->setCurrentIndex(std::max(0, m_days->findData(chosen)));
    }
    fill();
}

void TPlayLogViewer::ShowDay(const QDate& day) {
    // The rows follow through the box's signal. A null date finds the first entry, and a day not
    // listed falls back to it.
    m_days->setCurrentIndex(std::max(0, m_days->findData(day)));
}

QString TPlayLogViewer::ShownText() const {
    QStringList out;
    // Takes every row in the order shown, selected or not.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        out << m_list->topLevelItem(i)->data(0, Qt::UserRole).toString();
    return out.join(u'\n');
}

void TPlayLogViewer::fill() {
    const QDate day = m_days->currentData().toDate();
    m_list->clear();
    QList<QTreeWidgetItem*> items;
    for (const PlayLogLine& line : m_lines) {
        // A null day lets every line through.
        if (day.isValid() && line.time.date() != day)
            continue;
        auto* item = new QTreeWidgetItem(QStringList{
            line.time.toString(u"yyyy-MM-dd HH:mm:ss"_qs), PlayLogLine::OriginText(line.origin),
            PlayLogLine::OutcomeText(line.outcome), line.file});
        // The log's own text, kept unseen on the first column for ShownText().
        item->setData(0, Qt::UserRole, line.ToText());
        item->setToolTip(3, line.file);
        items.append(item);
    }
    // Added in one call, which also hands the items to the list, rather than updating it for each
    // row.
    m_list->addTopLevelItems(items);
}

} // namespace announcer
