// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>

namespace announcer {

//! A multi-line plain text edit that survives pasting what holds no text.
//!
//! Qt 6.4's text control takes the first format of whatever is pasted
//! without checking that there is one, so pasting an empty clipboard, or one
//! whose owner offers no format, crashed the program (ctrl+V, shift+Insert,
//! the context menu, a middle click with the primary selection, a drop).
//! Every one of those ends in insertFromMimeData; data without a format is
//! dropped there, and everything else is pasted as usual.
//!
//! Tab and shift+Tab move the focus on, as in every other control of the
//! window; ctrl+Tab types a tab character.
class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    [[nodiscard]] bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace announcer
