#include "qtdialogs.h"

#include "paths.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace {

//! "*.wav;*.wma;*.mp3" (a Windows filter pattern) as a Qt name filter.
QString toQtFilter(const QString& filter) {
    // A Windows filter is "description|pattern|description|pattern".
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        pattern.replace(u';', u' ');
        entries << QStringLiteral("%1 (%2)").arg(parts[i], pattern);
    }
    if (entries.isEmpty())
        return filter;
    return entries.join(QStringLiteral(";;"));
}

} // namespace

void QtDialogs::ShowInfo(QWidget* owner, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, owner);
    box.exec();
}

void QtDialogs::ShowError(QWidget* owner, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, owner);
    box.exec();
}

QString QtDialogs::GetOpenFileName(QWidget* owner, const QString& initialFolder,
                                   const QString& filter) {
    // The dialog does not insist that the file exists: a typed name is taken as it stands.
    QFileDialog dialog(owner, {}, Paths::ToFileSystem(initialFolder), toQtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

QString QtDialogs::GetSaveFileName(QWidget* owner, const QString& initialFolder,
                                   const QString& filter, const QString& lastName) {
    QString start = Paths::ToFileSystem(initialFolder);
    if (!lastName.isEmpty())
        start = QDir(start).filePath(Paths::ExtractFileName(lastName));
    // No overwrite prompt: the caller appends its own extension and replaces
    // a file of that name without a question.
    const QString chosen = QFileDialog::getSaveFileName(owner, {}, start, toQtFilter(filter),
                                                        nullptr,
                                                        QFileDialog::DontConfirmOverwrite);
    return QDir::toNativeSeparators(chosen);
}
