// SPDX-License-Identifier: GPL-3.0-or-later
#include "tmemo.h"

#include <QKeyEvent>
#include <QMimeData>

namespace announcer {

namespace {

bool hasFormat(const QMimeData* source) {
    // A null source counts as having no format.
    return source && !source->formats().isEmpty();
}

} // namespace

TMemo::TMemo(QWidget* parent)
    : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
}

void TMemo::keyPressEvent(QKeyEvent* event) {
    // Handled before the base class sees the key. A read-only memo passes it on, because
    // insertPlainText() would change the text regardless.
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier && !isReadOnly()) {
        insertPlainText(u"\t"_qs);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool TMemo::canInsertFromMimeData(const QMimeData* source) const {
    // The format check comes first, so the base class is not asked about data without one.
    return hasFormat(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void TMemo::insertFromMimeData(const QMimeData* source) {
    if (hasFormat(source))
        QPlainTextEdit::insertFromMimeData(source);
}

} // namespace announcer
