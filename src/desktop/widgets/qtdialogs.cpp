// SPDX-License-Identifier: GPL-3.0-or-later
#include "qtdialogs.h"

#include "iprogressjob.h"
#include "paths.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace announcer {

namespace {

// How often the progress box looks at its job.
constexpr int PollMs = 50;
// A job that ends sooner is not worth a box that only flashes.
constexpr int ShowAfterMs = 300;

//! The modal progress box: a text, a bar and 取消. Closing it or pressing
//! Esc cancels too; the box stays until the job has actually stopped.
class ProgressBox final : public QDialog {
public:
    ProgressBox(QWidget* owner, const QString& title, const QString& label, IProgressJob& job)
        : QDialog(owner)
        , m_label{label}
        , m_job{job} {
        setWindowTitle(title);
        setModal(true);
        setMinimumWidth(380);
        auto* layout = new QVBoxLayout(this);
        m_text = new QLabel(this);
        m_text->setWordWrap(true);
        m_bar = new QProgressBar(this);
        m_bar->setTextVisible(true);
        auto* buttons = new QDialogButtonBox(this);
        m_cancel = buttons->addButton(QCoreApplication::translate("announcer::QtDialogs", "取消"),
                                      QDialogButtonBox::RejectRole);
        connect(buttons, &QDialogButtonBox::rejected, this, &ProgressBox::reject);
        layout->addWidget(m_text);
        layout->addWidget(m_bar);
        layout->addWidget(buttons);
        update();
    }

    void update() {
        const qint64 total = m_job.total();
        const qint64 done = std::min(m_job.done(), total);
        m_text->setText(m_label.arg(QString::number(done), QString::number(total)));
        if (total <= 0) {
            m_bar->setRange(0, 0); // nothing to count: a busy bar
            return;
        }
        // The bar counts in ints; scale a very large total down.
        const qint64 scale = total / std::numeric_limits<int>::max() + 1;
        m_bar->setRange(0, int(total / scale));
        m_bar->setValue(int(done / scale));
    }

    [[nodiscard]] bool cancelled() const noexcept { return m_cancelled; }

    void reject() override {
        if (m_cancelled)
            return;
        m_cancelled = true;
        m_cancel->setEnabled(false);
        m_job.cancel();
    }

private:
    QString m_label;
    IProgressJob& m_job;
    QLabel* m_text{};
    QProgressBar* m_bar{};
    QPushButton* m_cancel{};
    bool m_cancelled{false};
};

//! A Windows filter ("description|pattern|description|pattern", patterns
//! separated by ";") as Qt name filters ("description (pattern pattern)").
//! The dialogs hide the part in brackets (HideNameFilterDetails), so each
//! entry shows its description once, as the Windows dialog does.
QString toQtFilter(const QString& filter) {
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

bool QtDialogs::ask(QWidget* owner, const QString& title, const QString& text, const QString& yes) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, owner);
    QPushButton* accept = box.addButton(yes, QMessageBox::AcceptRole);
    box.addButton(QCoreApplication::translate("announcer::QtDialogs", "取消"),
                  QMessageBox::RejectRole);
    box.setDefaultButton(accept);
    box.exec();
    return box.clickedButton() == accept;
}

QString QtDialogs::getOpenFileName(QWidget* owner, const QString& initialFolder,
                                   const QString& filter) {
    // The dialog does not insist that the file exists: a typed name is taken as it stands.
    QFileDialog dialog(owner, {}, Paths::toFileSystem(initialFolder), toQtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

QString QtDialogs::getSaveFileName(QWidget* owner, const QString& initialFolder,
                                   const QString& filter, const QString& lastName) {
    QString start = Paths::toFileSystem(initialFolder);
    if (!lastName.isEmpty()) {
        // As the Windows dialog does, a last name with a folder that is still
        // there opens in that folder; otherwise the name is offered in the
        // initial folder.
        const QString last = Paths::toFileSystem(lastName);
        const QString lastFolder = Paths::extractFilePath(last);
        if (!lastFolder.isEmpty() && Paths::directoryExists(lastFolder))
            start = last;
        else
            start = QDir(start).filePath(Paths::extractFileName(last));
    }
    // The dialog asks nothing: the file a save writes is not always the name
    // chosen (a name gets ".wav" appended), so the caller asks about the file
    // it would replace (ConfirmReplace).
    const QString chosen = QFileDialog::getSaveFileName(
        owner, {}, start, toQtFilter(filter), nullptr,
        QFileDialog::DontConfirmOverwrite | QFileDialog::HideNameFilterDetails);
    return QDir::toNativeSeparators(chosen);
}

bool QtDialogs::confirmReplace(QWidget* owner, const QString& fileName) {
    QMessageBox box(
        QMessageBox::Warning, QCoreApplication::translate("announcer::QtDialogs", "确认另存为"),
        QCoreApplication::translate("announcer::QtDialogs", "“%1”已存在。\n要替换它吗？")
            .arg(QDir::toNativeSeparators(Paths::toFileSystem(fileName))),
        QMessageBox::Yes | QMessageBox::No, owner);
    box.button(QMessageBox::Yes)
        ->setText(QCoreApplication::translate("announcer::QtDialogs", "是(&Y)"));
    box.button(QMessageBox::No)
        ->setText(QCoreApplication::translate("announcer::QtDialogs", "否(&N)"));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool QtDialogs::runProgress(QWidget* owner, const QString& title, const QString& label,
                            IProgressJob& job) {
    QPointer<ProgressBox> box = new ProgressBox(owner, title, label, job);
    QEventLoop loop;
    QElapsedTimer since;
    since.start();
    bool shown = false;
    QTimer poll;
    poll.setInterval(PollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (job.finished()) {
            loop.quit();
            return;
        }
        if (box)
            box->update();
        if (!shown && since.elapsed() >= ShowAfterMs)
            loop.quit();
    });
    poll.start();
    // First a short wait with user input held back, so a quick job shows no
    // box and no click reaches the window meanwhile; then the box, modal.
    if (!job.finished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!job.finished() && box) {
        shown = true;
        box->show();
        loop.exec();
    }
    bool cancelled = box && box->cancelled();
    delete box;
    if (!job.finished()) {
        // The loop ended before the job: the application is quitting. Stop
        // the job rather than leave it running behind the caller.
        job.cancel();
        cancelled = true;
        while (!job.finished())
            QThread::msleep(5);
    }
    return !cancelled;
}

} // namespace announcer
