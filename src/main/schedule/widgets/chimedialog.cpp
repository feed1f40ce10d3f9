// SPDX-License-Identifier: GPL-3.0-or-later
#include "chimedialog.h"

#include "paths.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace announcer {

// Edits a chime setting in widgets alone: the constructor fills them from the given setting,
// setting() reads them back, and nothing here stores the result. Paths are shown with native
// separators and converted again on the way out. OK runs accept(), which tests the same value
// setting() returns and keeps the dialog open with a message while that value is unusable.
ChimeDialog::ChimeDialog(const ChimeSetting& setting, std::function<QString()> browse,
                         QWidget* parent)
    : QDialog(parent)
    , m_ask{std::move(browse)} {
    setWindowTitle(tr("提示音"));
    auto* layout = new QVBoxLayout(this);
    m_on = new QCheckBox(tr("在定时播报之前播放提示音"), this);
    m_on->setChecked(setting.on);
    layout->addWidget(m_on);

    auto* grid = new QGridLayout;
    auto* fileLabel = new QLabel(tr("提示音文件："), this);
    grid->addWidget(fileLabel, 0, 0);
    m_file = new QLineEdit(QDir::toNativeSeparators(setting.file), this);
    m_file->setMinimumWidth(280);
    m_file->setAccessibleName(tr("提示音文件"));
    fileLabel->setBuddy(m_file);
    grid->addWidget(m_file, 0, 1);
    m_browse = new QPushButton(tr("浏览…"), this);
    // Push buttons in a dialog are auto-default and take over Enter when focused; with this off,
    // Enter is left to the button box.
    m_browse->setAutoDefault(false);
    grid->addWidget(m_browse, 0, 2);
    m_forAll = new QRadioButton(tr("在每个定时条目之前播放"), this);
    m_chosen = new QRadioButton(tr("只在勾选了“先放提示音”的条目之前播放"), this);
    (setting.forAll ? m_forAll : m_chosen)->setChecked(true);
    grid->addWidget(m_forAll, 1, 0, 1, 3);
    grid->addWidget(m_chosen, 2, 0, 1, 3);
    layout->addLayout(grid);

    m_note = new QLabel(this);
    m_note->setWordWrap(true);
    m_note->setTextFormat(Qt::PlainText);
    m_note->setText(tr("提示音播完后才播放条目；条目设为播放几遍时，提示音只在第一遍之前播放。"));
    layout->addWidget(m_note);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ChimeDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ChimeDialog::reject);
    connect(m_on, &QCheckBox::toggled, this, [this] { updateEnabled(); });
    connect(m_browse, &QPushButton::clicked, this, [this] {
        // With no callback, or an empty answer, the path already in the field stays.
        const QString chosen = m_ask ? m_ask() : QString();
        if (!chosen.isEmpty())
            m_file->setText(QDir::toNativeSeparators(chosen));
    });
    // The toggled signal was connected after the box got its state, so the first enabling is done
    // by hand.
    updateEnabled();
}

ChimeSetting ChimeDialog::setting() const {
    return {m_on->isChecked(), Paths::toFileSystem(m_file->text().trimmed()),
            m_forAll->isChecked()};
}

void ChimeDialog::accept() {
    const ChimeSetting chosen = setting();
    // Both checks apply only while the chime is on; switched off, an empty or missing file is
    // accepted.
    if (chosen.on && chosen.file.isEmpty()) {
        m_note->setText(tr("请选择提示音文件，或者不勾选“在定时播报之前播放提示音”。"));
        m_file->setFocus();
        return;
    }
    if (chosen.on && !Paths::fileExists(chosen.file)) {
        m_note->setText(tr("找不到提示音文件：%1").arg(QDir::toNativeSeparators(chosen.file)));
        m_file->setFocus();
        return;
    }
    QDialog::accept();
}

void ChimeDialog::updateEnabled() {
    const bool on = m_on->isChecked();
    // Disabled fields keep their contents, so setting() still returns the file and the choice
    // while the chime is off.
    for (QWidget* w : std::initializer_list<QWidget*>{m_file, m_browse, m_forAll, m_chosen})
        w->setEnabled(on);
}

} // namespace announcer
