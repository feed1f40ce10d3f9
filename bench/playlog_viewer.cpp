// SPDX-License-Identifier: GPL-3.0-or-later
// The play log's viewer on a year of busy logs: from the viewer asked for to
// its first screenful of lines drawn, and to every line read; the memory the
// program held before and after, and at its peak; the longest time the
// window's thread went without serving its events meanwhile (what a due
// schedule entry would have waited); then 复制 with every day shown, from
// the click to the clipboard filled, and the longest wait meanwhile. One run
// per process (memory does not go back to the system), so run it a few
// times:
//
//   QT_QPA_PLATFORM=offscreen build/bench/playlog_viewer [MONTHS=12] [LINES=100000]
//
// The months end yesterday; each has LINES lines over its days, clips of a
// schedule with a few hundred files, one line in fifty a double-click (with
// outcomes that the viewer read before it could tell cuts, so that the
// figures compare).

#include "playlog.h"
#include "playlogviewer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace announcer;

namespace {

//! A field of /proc/self/status in MiB ("VmRSS", "VmHWM").
double statusMiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field)) + 1).trimmed().split(' ').first().toDouble() /
                   1024.0;
    }
    return -1;
}

qsizetype writeLog(const QString& folder, int months, int linesPerMonth) {
    QDir().mkpath(folder);
    const QDate today = QDate::currentDate();
    qsizetype written = 0;
    for (int m = 0; m < months; ++m) {
        const QDate month = QDate(today.year(), today.month(), 1).addMonths(-m);
        QFile file(folder + u"/playlog-"_qs + month.toString(u"yyyy-MM"_qs) + u".txt"_qs);
        if (!file.open(QIODevice::WriteOnly))
            return -1;
        const qint64 first = QDateTime(month, QTime(0, 0)).toSecsSinceEpoch();
        const qint64 span = qint64(month.daysInMonth()) * 86'400;
        QByteArray text;
        for (int i = 0; i < linesPerMonth; ++i) {
            const QDateTime time = QDateTime::fromSecsSinceEpoch(first + span * i / linesPerMonth);
            if (time.date() >= today)
                break;
            const bool click = i % 50 == 0;
            text += time.toString(u"yyyy-MM-dd HH:mm:ss"_qs).toUtf8() +
                    (click ? "\t双击\t已播放\t" : "\t定时\t已播放\t") +
                    "/home/cafe/.local/share/announcer/voice/通知 " + QByteArray::number(i % 311) +
                    ".wav\n";
            ++written;
        }
        if (file.write(text) != text.size()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(file.fileName()),
                         qPrintable(file.errorString()));
            return -1;
        }
    }
    return written;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int months = args.size() > 1 ? args[1].toInt() : 12;
    const int lines = args.size() > 2 ? args[2].toInt() : 100'000;

    QTemporaryDir dir;
    const QString folder = dir.filePath(u"log"_qs);
    const qsizetype total = writeLog(folder, months, lines);
    if (total < 0)
        return 1;
    // Warm the page cache and the fonts as a running program has them.
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
        QFile f(file.filePath());
        if (f.open(QIODevice::ReadOnly))
            f.readAll();
    }
    {
        QWidget warm;
        warm.show();
        QApplication::processEvents();
    }
    const double rssBefore = statusMiB("VmRSS:");

    PlayLog log(folder);
    QElapsedTimer clock;
    qint64 firstScreen = -1;
    qint64 everyLine = -1;
    qint64 longestGap = 0;
    qint64 loadGap = 0;
    double rssLoaded = 0;
    qint64 lastBeat = 0;
    QTimer beat;
    beat.setInterval(5);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestGap = std::max(longestGap, now - lastBeat);
        lastBeat = now;
    });

    PlayLogViewer* viewer = nullptr;
    QAbstractItemView* list = nullptr;
    struct PaintWatch : QObject {
        std::function<void()> painted;
        bool eventFilter(QObject* object, QEvent* event) override {
            if (event->type() == QEvent::Paint && painted)
                QTimer::singleShot(0, this, painted);
            return QObject::eventFilter(object, event);
        }
    } watch;
    watch.painted = [&] {
        if (firstScreen < 0 && list->model()->rowCount() > 0)
            firstScreen = clock.elapsed();
    };
    // Then 复制 with every day shown: from the click to the clipboard
    // filled, and the window's thread's longest wait meanwhile.
    qint64 copyStart = -1;
    qint64 copied = -1;
    qint64 copyGap = 0;
    qsizetype copiedSize = 0;
    QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, [&] {
        if (copyStart < 0 || copied >= 0)
            return;
        copied = clock.elapsed() - copyStart;
        copyGap = std::max(longestGap, clock.elapsed() - lastBeat);
        copiedSize = QApplication::clipboard()->text().size();
        app.quit();
    });
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (everyLine < 0 && list && list->model()->rowCount() == total)
            everyLine = clock.elapsed();
        if (everyLine >= 0 && firstScreen >= 0 && copyStart < 0) {
            loadGap = longestGap;
            rssLoaded = statusMiB("VmRSS:");
            longestGap = 0;
            copyStart = clock.elapsed();
            viewer->findChild<QPushButton*>(u"copy"_qs)->click();
        }
    });

    QTimer::singleShot(0, [&] {
        clock.start();
        lastBeat = 0;
        beat.start();
        viewer = new PlayLogViewer(log);
        list = viewer->findChild<QAbstractItemView*>(u"lines"_qs);
        list->viewport()->installEventFilter(&watch);
        viewer->show();
        poll.start();
    });
    QTimer::singleShot(600'000, &app, &QApplication::quit);
    app.exec();
    const double peak = statusMiB("VmHWM:");
    std::printf("%d months of %d lines (%lld lines): first screenful %lld ms, every line %lld ms, "
                "longest wait of the window's thread %lld ms; RSS %.1f -> %.1f MiB (peak %.1f "
                "with the copy); 复制 of every line (%lld characters) %lld ms, longest wait "
                "meanwhile %lld ms\n",
                months, lines, static_cast<long long>(total), static_cast<long long>(firstScreen),
                static_cast<long long>(everyLine), static_cast<long long>(loadGap), rssBefore,
                rssLoaded, peak, static_cast<long long>(copiedSize), static_cast<long long>(copied),
                static_cast<long long>(copyGap));
    delete viewer;
    return 0;
}
