// SPDX-License-Identifier: GPL-3.0-or-later
// The remote page's server for the browser test: the real server on
// loopback (a free port, a new key) over a recording backend with a
// catalogue long enough to scroll. Prints "listening PORT KEY", then each
// call the backend gets as a line ("play ID PEER", "say en TEXT PEER",
// "stop PEER"); ends when its standard input does.

#include "fakeremotebackend.h"
#include "remotekey.h"
#include "remoteserver.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>

#include <unistd.h>

using namespace announcer;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    FakeRemoteBackend backend;
    const QStringList more{u"请保持安静"_qs, u"禁止吸烟"_qs, u"充值优惠"_qs, u"夜间套餐"_qs,
                           u"失物招领"_qs,   u"网络维护"_qs, u"饮料特价"_qs, u"包间已满"_qs};
    for (qsizetype i = 0; i < more.size(); ++i)
        backend.catalogue.add(i < 4 ? u"提醒"_qs : u"通知"_qs, more[i], 4 + i);

    RemoteServer server(backend, {true, std::chrono::seconds(5)});
    const QByteArray key = RemoteKey::generate();
    if (!server.start(0, key)) {
        std::fprintf(stderr, "cannot listen: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    std::printf("listening %u %s\n", unsigned(server.port()), key.constData());
    std::fflush(stdout);

    qsizetype printed = 0;
    QTimer calls;
    QObject::connect(&calls, &QTimer::timeout, [&] {
        for (; printed < backend.calls.size(); ++printed)
            std::printf("%s\n", backend.calls.at(printed).toUtf8().constData());
        std::fflush(stdout);
    });
    calls.start(20);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    const int status = app.exec();
    server.stop();
    return backend.calledOffThread ? 2 : status;
}
