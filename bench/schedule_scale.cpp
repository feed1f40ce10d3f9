// SPDX-License-Identifier: GPL-3.0-or-later
// A large schedule through the real window (over the fakes of the tests, on
// the offscreen platform): "timer.ini" with a million entries (and a rules
// file giving every tenth a rule), measured beside an empty schedule, each
// in a fresh process:
//   - start:    making and showing the window (LoadTimerList included), ms;
//   - memory:   resident memory after the start, and per entry beyond the
//               empty schedule's;
//   - tab open: from bringing the schedule tab to the front to the end of the
//               list's first paint, ms (and the second time);
//   - tick:     CPU time of one tick of tmr1Timer on a second with entries
//               (played through the fake player into the real play log), the
//               file unchanged, median of 60; and the first tick after the
//               file changed;
//   - add and delete: 添加 then 删除 through the buttons, ms.
//
//   schedule_scale [entries=1000000]

#include "mainwindowfixture.h"
#include "tfrmmain.h"

#include "tdatetimepicker.h"
#include "tlabelededit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include <malloc.h>
#include <utime.h>

using namespace announcer;

namespace {

qint64 residentKb() {
    QFile status(u"/proc/self/status"_qs);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

//! A million entries over the 86,400 seconds of the day, Chinese paths, and
//! a rule for every tenth entry.
void writeSchedule(const QString& folder, int entries) {
    QByteArray text;
    QByteArray rules;
    text.reserve(qsizetype(entries) * 72);
    const int sections = std::min(entries, 86400);
    int n = 0;
    for (int s = 0; s < sections; ++s) {
        const QByteArray header =
            '[' + QTime(0, 0).addSecs(s).toString(u"HH:mm:ss"_qs).toLatin1() + "]\r\n";
        text += header;
        rules += header;
        for (const int end = int(qint64(entries) * (s + 1) / sections); n < end; ++n) {
            const QByteArray key = "131015:" + QByteArray::number(n).rightJustified(8, '0');
            text += key + "=/home/前台/语音/通知/欢迎光临第" + QByteArray::number(n) + "号.wav\r\n";
            if (n % 10 == 0)
                rules += key + "=days:12345\r\n";
        }
    }
    for (const auto& [name, bytes] :
         {std::pair(u"timer.ini"_qs, text), std::pair(u"timer.rules.ini"_qs, rules)}) {
        QFile file(folder + u'/' + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
    }
}

//! Brings the schedule tab to the front; ms to the end of the list's paint.
double openTab(TFrmMain& window) {
    struct PaintWatch : QObject {
        int paints{0};
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } watch;
    QAbstractItemView* list = window.lv2;
    list->viewport()->installEventFilter(&watch);
    QElapsedTimer timer;
    timer.start();
    window.pgc1->setCurrentWidget(window.ts2);
    while (watch.paints == 0 && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    list->viewport()->removeEventFilter(&watch);
    return ms;
}

int measure(const QString& folder) {
    MainWindowFixture f;
    f.exePath = folder + u'/';
    // A Monday, half a second before the day's first second.
    f.time = std::make_shared<FakeTimeSource>(
        QDateTime(QDate(2013, 10, 13), QTime(23, 59, 59, 500), Qt::UTC));
    QElapsedTimer timer;
    timer.start();
    auto window = f.Make();
    QCoreApplication::processEvents();
    const double startMs = double(timer.nsecsElapsed()) / 1e6;
    const qint64 startKb = residentKb();
    // What of it is the heap's free space that the C library kept.
    ::malloc_trim(0);
    const qint64 trimmedKb = residentKb();
    const double tabMs = openTab(*window);
    window->pgc1->setCurrentIndex(0);
    QCoreApplication::processEvents();
    const double tabAgainMs = openTab(*window);
    const qint64 tabKb = residentKb();

    // Ticks on time: the timer fires at its moment, one second after another.
    std::vector<double> ticks;
    for (int i = 0; i < 61; ++i) {
        f.time->current = f.time->current.addMSecs(f.timer->interval);
        const double before = threadCpuMs();
        f.timer->Fire();
        if (i > 0) // the first tick reads the files
            ticks.push_back(threadCpuMs() - before);
    }
    const utimbuf times{1000000000, 1000000000};
    ::utime(QFile::encodeName(folder + u"/timer.ini"_qs).constData(), &times);
    f.time->current = f.time->current.addMSecs(f.timer->interval);
    double before = threadCpuMs();
    f.timer->Fire();
    const double changedMs = threadCpuMs() - before;

    window->dtp1->setTime(QTime(12, 0, 0));
    window->lbledt2->setText(u"/home/前台/语音/新的.wav"_qs);
    timer.restart();
    window->btn3->click();
    const double addMs = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    window->btn4->click();
    const double deleteMs = double(timer.nsecsElapsed()) / 1e6;

    std::printf("rows %d start_ms %.1f start_kb %lld trimmed_kb %lld tab_ms %.1f tab_again_ms %.1f "
                "tab_kb %lld "
                "tick_cpu_ms %.3f tick_after_change_cpu_ms %.1f add_ms %.1f delete_ms %.1f "
                "errors %lld\n",
                window->lv2->model()->rowCount(), startMs, startKb, trimmedKb, tabMs, tabAgainMs,
                tabKb, median(ticks), changedMs, addMs, deleteMs, qlonglong(f.errors.size()));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == u"--window"_qs)
        return measure(args[2]);
    const int entries = args.size() > 1 ? args[1].toInt() : 1000000;

    QTemporaryDir dir;
    const QString empty = dir.filePath(u"empty"_qs);
    const QString full = dir.filePath(u"full"_qs);
    QDir().mkpath(empty);
    QDir().mkpath(full);
    writeSchedule(full, entries);
    // The figure named key in a measuring line.
    const auto figure = [](const QByteArray& line, const QByteArray& key) {
        const QList<QByteArray> words = line.split(' ');
        return words.value(words.indexOf(key) + 1).toDouble();
    };
    QByteArray lines[2];
    for (int i = 0; i < 2; ++i) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(args[0], {u"--window"_qs, i == 0 ? empty : full});
        child.waitForFinished(600000);
        lines[i] = child.readAllStandardOutput().trimmed();
        std::printf("%s: %s\n", i == 0 ? "empty" : "entries", lines[i].constData());
        std::fflush(stdout);
    }
    for (const char* key : {"start_kb", "trimmed_kb", "tab_kb"}) {
        const double perEntry =
            (figure(lines[1], key) - figure(lines[0], key)) * 1024 / std::max(1, entries);
        std::printf("%s: %.0f bytes per entry beyond the empty schedule's\n", key, perEntry);
    }
    return 0;
}
