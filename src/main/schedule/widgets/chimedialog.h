// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chimesetting.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace announcer {

//! 提示音: the chime before scheduled entries, turned on or off, its sound
//! file (typed, or chosen with 浏览…), and whether it plays before every
//! entry or only before those whose rule asks for it. OK is refused, with
//! the reason below the fields, while the chime is on without a file that
//! exists.
class ChimeDialog final : public QDialog {
    Q_OBJECT
public:
    //! browse asks for a sound file (empty when cancelled).
    ChimeDialog(const ChimeSetting& setting, std::function<QString()> browse,
                QWidget* parent = nullptr);

    //! What the dialog holds now.
    [[nodiscard]] ChimeSetting setting() const;

    void accept() override;

    //! The controls, for tests.
    [[nodiscard]] QCheckBox* OnBox() const { return m_on; }
    [[nodiscard]] QLineEdit* fileEdit() const { return m_file; }
    [[nodiscard]] QPushButton* browseButton() const { return m_browse; }
    [[nodiscard]] QRadioButton* forAllButton() const { return m_forAll; }
    [[nodiscard]] QRadioButton* chosenButton() const { return m_chosen; }
    [[nodiscard]] QLabel* note() const { return m_note; }

private:
    void updateEnabled();

    std::function<QString()> m_ask;
    QCheckBox* m_on{};
    QLineEdit* m_file{};
    QPushButton* m_browse{};
    QRadioButton* m_forAll{};
    QRadioButton* m_chosen{};
    QLabel* m_note{};
};

} // namespace announcer
