// SPDX-License-Identifier: GPL-3.0-or-later
#include "errorguard.h"

#include "exception.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace announcer {

namespace {

// Turns errors into messages and delivers them to the installed sink or, without one, to a modal
// error box. showCurrentException() extracts the text of the exception being handled and passes it
// to show(), which picks the target. The sink, title and owner window are function-local statics
// shared by the whole program, each created on first use.
ErrorGuard::Sink& currentSink() {
    static ErrorGuard::Sink sink;
    return sink;
}

QString& currentTitle() {
    static QString title;
    return title;
}

// The QPointer turns null when the window is destroyed, so a later box simply has no owner.
QPointer<QWidget>& ownerWindow() {
    static QPointer<QWidget> owner;
    return owner;
}

void showInMessageBox(const QString& message) {
    QWidget* owner = QApplication::activeWindow();
    if (!owner)
        owner = ownerWindow();
    QMessageBox box(QMessageBox::Critical, ErrorGuard::applicationTitle(), message, QMessageBox::Ok,
                    owner);
    box.exec();
}

} // namespace

namespace ErrorGuard {

void setSink(Sink sink) {
    currentSink() = std::move(sink);
}

void setApplicationTitle(const QString& title) {
    currentTitle() = title;
}

QString applicationTitle() {
    return currentTitle();
}

void setOwnerWindow(QWidget* window) {
    ownerWindow() = window;
}

void show(const QString& message) {
    if (currentSink())
        currentSink()(message);
    else
        showInMessageBox(message);
}

void showCurrentException() noexcept {
    QString message;
    try {
        // Rethrowing recovers the exception's type, so this must run inside a catch block; with no
        // exception being handled, throw ends the program.
        throw;
    } catch (const Exception& e) {
        message = e.message();
    } catch (const std::exception& e) {
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        message = QCoreApplication::translate("announcer::ErrorGuard", "未知错误");
    }
    try {
        show(message);
    } catch (...) {
        // Nothing sensible is left to do when showing the error fails itself.
    }
}

} // namespace ErrorGuard

} // namespace announcer
