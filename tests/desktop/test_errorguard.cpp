// SPDX-License-Identifier: GPL-3.0-or-later
#include "errorguard.h"
#include "exception.h"

#include <QTest>

using namespace announcer;

// Checks that guard and guarded turn whatever is thrown into a message for the sink and let the
// caller go on.
class TestErrorGuard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void guardShowsAndGoesOn() {
        QStringList shown;
        ErrorGuard::setSink([&](const QString& m) { shown << m; });
        int after = 0;
        QVERIFY(!guard([] { throw EIniFileException(u"无法写入文件 /x/timer.ini"_qs); }));
        QVERIFY(!guard([] { throw std::runtime_error("plain"); }));
        // An int carries no text, so the sink gets 未知错误.
        QVERIFY(!guard([] { throw 42; }));
        QVERIFY(guard([&] { ++after; }));
        auto handler = guarded([&] {
            ++after;
            throw EConvertError(u"“x”不是有效的时间"_qs);
        });
        handler();
        // One count from the guard that succeeds, one from the handler before it throws.
        QCOMPARE(after, 2);
        QCOMPARE(shown, (QStringList{u"无法写入文件 /x/timer.ini"_qs, u"plain"_qs, u"未知错误"_qs,
                                     u"“x”不是有效的时间"_qs}));
        // The sink refers to the local list, so it must be removed before that list goes away.
        ErrorGuard::setSink({});
    }
};

QTEST_GUILESS_MAIN(TestErrorGuard)
#include "test_errorguard.moc"
