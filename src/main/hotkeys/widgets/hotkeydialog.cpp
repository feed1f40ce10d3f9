// SPDX-License-Identifier: GPL-3.0-or-later
#include "hotkeydialog.h"

#include "hotkeycontroller.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace announcer {

namespace {

// Edits the global hotkeys and shows what became of each one. The widgets hold the edited state:
// table cells carry the group, the caption and the key's portable text under Qt::UserRole, and
// chosen() reads them back into a HotkeySettings. apply() saves that and hands it to the
// controller, whose grabsChanged leads to showGrabs(), which matches the rows against the settings
// last applied. In the controller's list of grabs, index 0 belongs to the stop key and index i + 1
// to entries[i]; both apply() and showGrabs() count on that order.
enum Column { EntryColumn, KeyColumn, StatusColumn };

//! Keeps only the first key of what was typed: a global key is one chord.
void keepOneKey(QKeySequenceEdit* edit) {
    QObject::connect(edit, &QKeySequenceEdit::editingFinished, edit, [edit] {
        const QKeySequence typed = edit->keySequence();
        // The count is in chords: "Ctrl+K, Ctrl+C" has two and becomes Ctrl+K. An empty sequence
        // has none and is left alone.
        if (typed.count() > 1)
            edit->setKeySequence(QKeySequence(typed[0]));
    });
}

// For display only: group "A" and caption "B" give "A / B". A caption could hold " / " itself, so
// the pair is kept apart in the user data and never split out of this text.
QString nameOf(const QString& group, const QString& caption) {
    return group.isEmpty() ? caption : group + u" / "_qs + caption;
}

} // namespace

// The controller is kept by reference and has to outlive the dialog. The signals are connected and
// the two show methods called last, because those write to widgets made further up.
HotkeyDialog::HotkeyDialog(HotkeyController& controller, QList<ICommandTarget::Entry> entries,
                           QWidget* parent)
    : QDialog(parent)
    , m_controller{controller}
    , m_entries{std::move(entries)} {
    setWindowTitle(tr("快捷键"));
    const HotkeySettings& settings = controller.Settings();

    m_enabled = new QCheckBox(tr("启用全局快捷键（在其他程序里也能用）"), this);
    m_enabled->setChecked(settings.enabled);

    m_stopAll = new QKeySequenceEdit(settings.stopAll, this);
    m_stopAll->setAccessibleName(tr("全部停止的快捷键"));
    keepOneKey(m_stopAll);
    m_stopAllStatus = new QLabel(this);
    auto* stopRow = new QHBoxLayout;
    stopRow->addWidget(m_stopAll, 1);
    stopRow->addWidget(m_stopAllStatus);
    auto* clearStop = new QPushButton(tr("清除"), this);
    connect(clearStop, &QPushButton::clicked, m_stopAll, &QKeySequenceEdit::clear);
    stopRow->addWidget(clearStop);
    auto* form = new QFormLayout;
    form->addRow(tr("全部停止："), stopRow);

    m_table = new QTableWidget(0, 3, this);
    m_table->setHorizontalHeaderLabels({tr("语音"), tr("快捷键"), tr("状态")});
    m_table->horizontalHeader()->setSectionResizeMode(EntryColumn, QHeaderView::Stretch);
    // The status says all it has to say ("已被其他程序占用").
    m_table->horizontalHeader()->setSectionResizeMode(KeyColumn, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(StatusColumn, QHeaderView::ResizeToContents);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAccessibleName(tr("语音的快捷键"));
    // These rows say 未应用 until showGrabs() at the end fills in their real status.
    for (const HotkeySettings::EntryKey& entry : settings.entries)
        addRow(entry);

    m_entry = new QComboBox(this);
    m_entry->setAccessibleName(tr("语音"));
    for (const ICommandTarget::Entry& entry : m_entries) {
        // Entries that are not sounds are passed over. The item's data is the group and caption
        // pair that addEntry() reads back.
        if (entry.isSound)
            m_entry->addItem(nameOf(entry.group, entry.caption),
                             QStringList{entry.group, entry.caption});
    }
    m_entryKey = new QKeySequenceEdit(this);
    m_entryKey->setAccessibleName(tr("语音的快捷键"));
    keepOneKey(m_entryKey);
    m_add = new QPushButton(tr("添加"), this);
    m_remove = new QPushButton(tr("删除"), this);
    connect(m_add, &QPushButton::clicked, this, &HotkeyDialog::addEntry);
    connect(m_remove, &QPushButton::clicked, this, &HotkeyDialog::removeEntries);
    auto* addRowLayout = new QHBoxLayout;
    addRowLayout->addWidget(m_entry, 2);
    addRowLayout->addWidget(m_entryKey, 1);
    addRowLayout->addWidget(m_add);
    addRowLayout->addWidget(m_remove);

    m_notice = new QLabel(this);
    m_notice->setWordWrap(true);
    m_command = new QLineEdit(this);
    m_command->setReadOnly(true);
    m_command->setAccessibleName(tr("要绑定的命令"));

    m_buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Cancel, this);
    connect(m_buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
            [this] { apply(); });
    // 确定 closes the dialog only when apply() succeeds. On failure the settings are already saved
    // and applied, and the dialog stays open to show the status of the keys.
    connect(m_buttons, &QDialogButtonBox::accepted, this, [this] {
        if (apply())
            accept();
    });
    // Cancel merely closes: what an earlier 应用 saved and applied stays in force.
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_enabled);
    layout->addLayout(form);
    layout->addWidget(new QLabel(tr("播放语音的快捷键："), this));
    layout->addWidget(m_table, 1);
    layout->addLayout(addRowLayout);
    layout->addWidget(m_notice);
    layout->addWidget(m_command);
    layout->addWidget(m_buttons);
    resize(560, 460);

    connect(&controller, &HotkeyController::grabsChanged, this, &HotkeyDialog::showGrabs);
    // The object may be null at this point; apply() then makes the connection later.
    if (IGlobalShortcuts* shortcuts = controller.shortcuts())
        connect(shortcuts, &IGlobalShortcuts::grabsChanged, this, &HotkeyDialog::showPlatform);
    showGrabs();
    showPlatform();
}

void HotkeyDialog::addRow(const HotkeySettings::EntryKey& entry) {
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    auto* name = new QTableWidgetItem(nameOf(entry.group, entry.caption));
    name->setData(Qt::UserRole, QStringList{entry.group, entry.caption});
    m_table->setItem(row, EntryColumn, name);
    auto* key = new QTableWidgetItem(entry.key.toString(QKeySequence::NativeText));
    // The native text can differ by platform and language, so the portable form, such as
    // "Ctrl+Alt+S", is what the other methods parse and compare.
    key->setData(Qt::UserRole, entry.key.toString(QKeySequence::PortableText));
    m_table->setItem(row, KeyColumn, key);
    // Every row needs this item from the start, as showGrabs() uses it without a null check.
    m_table->setItem(row, StatusColumn, new QTableWidgetItem(tr("未应用")));
}

// Does nothing without a chosen entry or a key. Rows are matched by key alone, so one entry may
// have several rows with different keys.
void HotkeyDialog::addEntry() {
    const QKeySequence key = m_entryKey->keySequence();
    if (m_entry->currentIndex() < 0 || key.isEmpty())
        return;
    // One key does one thing: a key in use moves to the new entry.
    const HotkeySettings settings = chosen();
    if (key == settings.stopAll)
        m_stopAll->clear();
    // Goes from the bottom up, so removing a row does not shift those still to be looked at.
    for (int row = m_table->rowCount() - 1; row >= 0; --row) {
        if (QKeySequence::fromString(m_table->item(row, KeyColumn)->data(Qt::UserRole).toString(),
                                     QKeySequence::PortableText) == key)
            m_table->removeRow(row);
    }
    const QStringList name = m_entry->currentData().toStringList();
    addRow({name.value(0), name.value(1), key});
    m_entryKey->clear();
}

void HotkeyDialog::removeEntries() {
    QList<int> rows;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows())
        rows.append(index.row());
    // Highest row first: with rows 1 and 3 selected, removing row 1 first would turn row 3 into
    // row 2, and the wrong one would go.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (const int row : rows)
        m_table->removeRow(row);
}

HotkeySettings HotkeyDialog::chosen() const {
    HotkeySettings settings;
    settings.enabled = m_enabled->isChecked();
    settings.stopAll = m_stopAll->keySequence();
    // The order of the rows becomes the order of the entries, and with it the index of each one's
    // grab.
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QStringList name = m_table->item(row, EntryColumn)->data(Qt::UserRole).toStringList();
        settings.entries.append(
            {name.value(0), name.value(1),
             QKeySequence::fromString(m_table->item(row, KeyColumn)->data(Qt::UserRole).toString(),
                                      QKeySequence::PortableText)});
    }
    return settings;
}

bool HotkeyDialog::apply() {
    const HotkeySettings settings = chosen();
    // Saved before it is applied, so a key that cannot be had is still remembered.
    settings.save();
    m_controller.apply(settings);
    // Asked for again after applying, since it may have been null when the dialog was built.
    // UniqueConnection keeps repeated calls from connecting the slot twice.
    if (IGlobalShortcuts* shortcuts = m_controller.shortcuts())
        connect(shortcuts, &IGlobalShortcuts::grabsChanged, this, &HotkeyDialog::showPlatform,
                Qt::UniqueConnection);
    showPlatform();
    const QList<IGlobalShortcuts::Grab>& grabs = m_controller.grabs();
    for (qsizetype i = 0; i < grabs.size(); ++i) {
        // With no stop key set, the result at index 0 does not count: {NotAKey, Taken} still gives
        // true, while {Taken, HeldElsewhere} gives false. Pending passes as well, as the desktop
        // has yet to answer. An empty list gives true.
        const bool unset = i == 0 && settings.stopAll.isEmpty();
        if (!unset && grabs[i] != IGlobalShortcuts::Grab::Taken &&
            grabs[i] != IGlobalShortcuts::Grab::Pending)
            return false;
    }
    return true;
}

QString HotkeyDialog::grabText(IGlobalShortcuts::Grab grab) {
    switch (grab) {
    case IGlobalShortcuts::Grab::Taken:
        return tr("有效");
    case IGlobalShortcuts::Grab::HeldElsewhere:
        return tr("已被其他程序占用");
    case IGlobalShortcuts::Grab::NotAKey:
        return tr("不能用作全局快捷键");
    case IGlobalShortcuts::Grab::Pending:
        return tr("等待桌面确认");
    // Refused leaves the switch for the last return, which also answers for a value outside the
    // enumerators.
    case IGlobalShortcuts::Grab::Refused:
        break;
    }
    return tr("桌面没有接受");
}

void HotkeyDialog::showGrabs() {
    const QList<IGlobalShortcuts::Grab>& grabs = m_controller.grabs();
    const HotkeySettings& applied = m_controller.Settings();
    // The order of the tests matters: being switched off hides everything else, and an unset key
    // is named as such before its grab is looked up. The range check covers an applied key that
    // has no result in the list.
    const auto text = [&](qsizetype index, const QKeySequence& key) {
        if (!applied.enabled)
            return tr("未启用");
        if (key.isEmpty())
            return tr("未设置");
        return index < grabs.size() ? grabText(grabs[index]) : tr("未应用");
    };
    // True only for a grab that failed; Taken, Pending and an index without a result keep the
    // normal colour.
    const auto colour = [&](qsizetype index) {
        return applied.enabled && index < grabs.size() &&
               grabs[index] != IGlobalShortcuts::Grab::Taken &&
               grabs[index] != IGlobalShortcuts::Grab::Pending;
    };
    m_stopAllStatus->setText(text(0, applied.stopAll));
    // An unset stop key is not a failure, so it is not painted red whatever its grab says.
    m_stopAllStatus->setStyleSheet(colour(0) && !applied.stopAll.isEmpty() ? u"color: #c00000"_qs
                                                                           : QString());
    // The rows as applied; a row added since waits for 应用.
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QStringList name = m_table->item(row, EntryColumn)->data(Qt::UserRole).toStringList();
        const QKeySequence key =
            QKeySequence::fromString(m_table->item(row, KeyColumn)->data(Qt::UserRole).toString(),
                                     QKeySequence::PortableText);
        QString status = tr("未应用");
        bool bad = false;
        for (qsizetype i = 0; i < applied.entries.size(); ++i) {
            const HotkeySettings::EntryKey& entry = applied.entries[i];
            // Group, caption and key must all match, so an entry whose key was changed in the
            // table does not borrow the old key's status.
            if (entry.group == name.value(0) && entry.caption == name.value(1) &&
                entry.key == key) {
                // Index 0 is the stop key's, so the second entry (i = 1) reads grabs[2].
                status = text(i + 1, key);
                bad = colour(i + 1);
                break;
            }
        }
        QTableWidgetItem* item = m_table->item(row, StatusColumn);
        item->setText(status);
        // The palette's colour is set explicitly to undo the red of an earlier failure.
        item->setForeground(bad ? QColor(0xc0, 0, 0) : palette().color(QPalette::Text));
    }
}

void HotkeyDialog::showPlatform() {
    IGlobalShortcuts* shortcuts = m_controller.shortcuts();
    // No shortcuts object counts as available here: nothing has been found lacking yet, so the
    // command line stays hidden.
    const bool available = !shortcuts || shortcuts->isAvailable();
    if (shortcuts && available) {
        m_notice->setText(tr("全局快捷键由 %1 提供。").arg(shortcuts->description()));
    } else if (!shortcuts) {
        m_notice->setText(tr("启用后，按下快捷键时即使其他程序在前面也会执行。"));
    } else {
        m_notice->setText(
            tr("这个桌面不提供全局快捷键（例如 Wayland 上没有 XDG 桌面门户的 GlobalShortcuts）。"
               "请在桌面的“键盘快捷键”设置里添加自定义快捷键，命令如下（播放语音时把名称换成语音的"
               "名称）："));
    }
    m_command->setText(tr("announcer --stop    announcer --play 名称"));
    // Shown only where a shortcuts object exists and reports that it cannot work.
    m_command->setVisible(shortcuts && !available);
}

} // namespace announcer
