#include "tmemo.h"

#include <QMimeData>

namespace announcer {

namespace {

bool HasFormat(const QMimeData* source) {
    return source && !source->formats().isEmpty();
}

} // namespace

TMemo::TMemo(QWidget* parent)
    : QPlainTextEdit(parent) {}

bool TMemo::canInsertFromMimeData(const QMimeData* source) const {
    return HasFormat(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void TMemo::insertFromMimeData(const QMimeData* source) {
    if (HasFormat(source))
        QPlainTextEdit::insertFromMimeData(source);
}

} // namespace announcer
