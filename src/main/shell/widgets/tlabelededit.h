// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

class QLabel;

//! A one-line edit with a label attached above it (3 pixels between them).
//! The label is a sibling of the edit and follows it when it moves.
class TLabeledEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TLabeledEdit(QWidget* parent = nullptr);

    [[nodiscard]] QLabel* editLabel() const noexcept { return m_label; }
    //! Puts the label above the edit; done by itself whenever the edit moves.
    void placeLabel();

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_label{};
};
