// SPDX-License-Identifier: GPL-3.0-or-later
#include "errorguard.h"
#include "exception.h"

#include <QTest>

using namespace announcer;

class TestErrorGuard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void guardShowsAndGoesOn() {
        QStringList shown;
        ErrorGuard::SetSink([&](const QString& m) { shown << m; });
        int after = 0;
        QVERIFY(!Guard([] { throw EIniFileException(u"无法写入文件 /x/timer.ini"_qs); }));
        QVERIFY(!Guard([] { throw std::runtime_error("plain"); }));
        QVERIFY(!Guard([] { throw 42; }));
        QVERIFY(Guard([&] { ++after; }));
        auto handler = Guarded([&] {
            ++after;
            throw EConvertError(u"“x”不是有效的时间"_qs);
        });
        handler();
        QCOMPARE(after, 2);
        QCOMPARE(shown, (QStringList{u"无法写入文件 /x/timer.ini"_qs, u"plain"_qs, u"未知错误"_qs,
                                     u"“x”不是有效的时间"_qs}));
        ErrorGuard::SetSink({});
    }
};

QTEST_GUILESS_MAIN(TestErrorGuard)
#include "test_errorguard.moc"
