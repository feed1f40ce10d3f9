// SPDX-License-Identifier: GPL-3.0-or-later
#include "remoteaddresses.h"
#include "remotecatalogue.h"
#include "remotefailurelimiter.h"
#include "remotekey.h"

#include <QTest>

using namespace announcer;
using namespace std::chrono_literals;

//! The remote page's logic apart from the network: the failure count, the
//! key, the entries' ids and the page's addresses.
class TestRemoteLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row is one history of wrong keys, the second at which the limiter is then asked, and
    // the answer it must give. Ten failures within 60 seconds lock the address for 60 seconds from
    // the tenth: with failures at 0 to 9, second 68 is still locked and second 69 is free.
    void failuresLockOut_data() {
        QTest::addColumn<QList<int>>("failures"); // seconds at which 10.0.0.1 gives a wrong key
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("locked");
        const QList<int> tenInTenSeconds{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("nine") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8} << 9 << false;
        QTest::newRow("ten within a minute") << tenInTenSeconds << 9 << true;
        QTest::newRow("for the minute after") << tenInTenSeconds << 68 << true;
        QTest::newRow("not after it") << tenInTenSeconds << 69 << false;
        // By the tenth failure, at 63, the first one at 0 is more than a minute old, so just nine
        // count and no lock-out starts.
        QTest::newRow("ten over more than a minute")
            << QList<int>{0, 7, 14, 21, 28, 35, 42, 49, 56, 63} << 63 << false;
        // At 70 the ten earlier failures are at least 61 seconds old, so the new one stands alone
        // and does not lock the address again.
        QTest::newRow("one after a lock-out ends")
            << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 70} << 70 << false;
        // If the ten failures from 20 to 29 counted, they would all lie within the last minute at
        // 70 and the address would be locked then.
        QTest::newRow("failures while locked count for nothing")
            << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 70}
            << 70 << false;
    }
    void failuresLockOut() {
        QFETCH(QList<int>, failures);
        QFETCH(int, at);
        QFETCH(bool, locked);
        // The limiter takes the time from its caller, so minutes pass here by arithmetic and not
        // by waiting.
        RemoteFailureLimiter limiter;
        const RemoteFailureLimiter::Clock::time_point start{};
        int lockOuts = 0;
        // A true result marks the failure that begins a lock-out, so the sum is the number of
        // lock-outs begun.
        for (const int second : failures)
            lockOuts += limiter.fail(u"10.0.0.1"_qs, start + std::chrono::seconds(second));
        // The size is tested first because at(9) needs ten elements. Failures at 0 and 9 span 9
        // seconds and give one lock-out; 0 and 63 span 63 and give none.
        QCOMPARE(lockOuts, failures.size() >= 10 && failures.at(9) - failures.at(0) < 60 ? 1 : 0);
        QCOMPARE(limiter.isLocked(u"10.0.0.1"_qs, start + std::chrono::seconds(at)), locked);
        // Failures are counted by address, so a neighbour that gave no wrong key stays free.
        QVERIFY(!limiter.isLocked(u"10.0.0.2"_qs, start + std::chrono::seconds(at)));
    }

    void failuresOfManyAddressesAreBounded() {
        RemoteFailureLimiter limiter;
        const RemoteFailureLimiter::Clock::time_point start{};
        // Each pass makes a new address, the number in hexadecimal (255 gives fd00::ff), with one
        // failure each. Twice the limit must not make the table grow past it.
        for (int i = 0; i < RemoteFailureLimiter::MaxAddresses * 2; ++i)
            limiter.fail(u"fd00::%1"_qs.arg(i, 0, 16), start + std::chrono::milliseconds(i));
        QCOMPARE(limiter.addressCount(), RemoteFailureLimiter::MaxAddresses);
        // A minute later those are forgotten, and a new address is counted in full.
        const auto later = start + 2min;
        for (int i = 0; i < RemoteFailureLimiter::MaxFailures; ++i)
            limiter.fail(u"10.0.0.1"_qs, later + std::chrono::seconds(i));
        // A table still full of old addresses must not keep a new one from being counted up to its
        // lock-out. The count of 1 below shows that the old ones were dropped.
        QVERIFY(limiter.isLocked(u"10.0.0.1"_qs, later + 10s));
        QCOMPARE(limiter.addressCount(), 1);
    }

    void keysAreRandomAndUrlSafe() {
        const QByteArray key = RemoteKey::generate();
        // 32 bytes are 256 bits; at 6 bits a character that takes 43 characters, with no padding.
        QCOMPARE(key.size(), 43);
        QVERIFY(RemoteKey::isWellFormed(key));
        QCOMPARE(QByteArray::fromBase64(key, QByteArray::Base64UrlEncoding).size(), 32);
        QVERIFY(key != RemoteKey::generate());
        QVERIFY(!RemoteKey::isWellFormed("short"));
        // The + belongs to plain base64; the URL-safe alphabet has - in its place.
        QVERIFY(!RemoteKey::isWellFormed("AAAAAAAAAAAAAAAAAAAAA+AAAA"));
    }

    void keysMatch_data() {
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<bool>("matches");
        QTest::newRow("the key") << QByteArray("abcdefghijklmnopqrstuvwxyz") << true;
        QTest::newRow("one letter wrong") << QByteArray("abcdefghijklmnopqrstuvwxyZ") << false;
        QTest::newRow("a prefix") << QByteArray("abcdefghijklmnopqrstuvwxy") << false;
        QTest::newRow("longer") << QByteArray("abcdefghijklmnopqrstuvwxyz0") << false;
        QTest::newRow("empty") << QByteArray() << false;
        // The length is given because a QByteArray made from a plain literal ends at the first
        // zero byte. A comparison that stopped there too would take these 27 bytes for the key.
        QTest::newRow("the key and a zero byte")
            << QByteArray("abcdefghijklmnopqrstuvwxyz\0", 27) << false;
    }
    void keysMatch() {
        QFETCH(QByteArray, given);
        QFETCH(bool, matches);
        QCOMPARE(RemoteKey::matches(given, "abcdefghijklmnopqrstuvwxyz"), matches);
    }

    void bearerTokens_data() {
        QTest::addColumn<QByteArray>("header");
        // A null token means that bearerToken() must return nothing, which is why the rows without
        // one use QByteArray() and not an empty literal.
        QTest::addColumn<QByteArray>("token"); // null: none
        QTest::newRow("plain") << QByteArray("Bearer abc-_9") << QByteArray("abc-_9");
        QTest::newRow("any case, spaces around")
            << QByteArray("  bEaReR   abc  ") << QByteArray("abc");
        QTest::newRow("padding") << QByteArray("Bearer abc==") << QByteArray("abc==");
        QTest::newRow("no token") << QByteArray("Bearer ") << QByteArray();
        QTest::newRow("no space") << QByteArray("Bearerabc") << QByteArray();
        QTest::newRow("another scheme") << QByteArray("Basic abc") << QByteArray();
        QTest::newRow("two tokens") << QByteArray("Bearer abc def") << QByteArray();
        QTest::newRow("a comma") << QByteArray("Bearer abc,def") << QByteArray();
        // An = is taken at the end of a token, as in abc==, but not before another character.
        QTest::newRow("padding inside") << QByteArray("Bearer ab=c") << QByteArray();
        QTest::newRow("a control character") << QByteArray("Bearer abc\x01") << QByteArray();
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void bearerTokens() {
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, token);
        const std::optional<QByteArrayView> found = RemoteKey::bearerToken(header);
        QCOMPARE(found.has_value(), !token.isNull());
        // Rows without a token end here with found empty, and it must not be dereferenced then.
        if (found)
            QCOMPARE(found->toByteArray(), token);
    }

    void entryIdsAreStableAndSayNothing() {
        const auto build = [] {
            RemoteCatalogue catalogue;
            catalogue.add(u"欢迎语音"_qs, u"欢迎光临"_qs, 0);
            catalogue.add(u"欢迎语音"_qs, u"新会员"_qs, 1);
            // The same caption in the same group as the entry before: the id cannot come from
            // group and caption alone.
            catalogue.add(u"欢迎语音"_qs, u"新会员"_qs, 2);
            catalogue.add(u"提醒"_qs, u"新会员"_qs, 3);
            return catalogue;
        };
        const RemoteCatalogue first = build();
        QCOMPARE(build().entries(), first.entries());
        QStringList ids;
        for (qsizetype i = 0; i < first.entries().size(); ++i) {
            const QString id = first.entries().at(i).id;
            // find() leads back from an id to the entry's position, which is what makes an id
            // usable in a play request.
            QCOMPARE(first.find(id), std::optional<qsizetype>(i));
            QVERIFY(QRegularExpression(u"^[A-Za-z0-9_-]{16}$"_qs).match(id).hasMatch());
            ids << id;
        }
        ids.removeDuplicates();
        QCOMPARE(ids.size(), 4);
        // A caption is no id, and neither is an empty string; both find nothing.
        QCOMPARE(first.find(u"新会员"_qs), std::nullopt);
        QCOMPARE(first.find(QString()), std::nullopt);
    }

    void addressesInOrder() {
        QCOMPARE(RemoteAddresses::order({u"127.0.0.1"_qs, u"fe80::1"_qs, u"2001:db8::5"_qs,
                                         u"192.168.1.23"_qs, u"::1"_qs, u"10.0.0.8"_qs,
                                         u"192.168.1.23"_qs, u"not an address"_qs}),
                 (QStringList{u"192.168.1.23"_qs, u"10.0.0.8"_qs, u"2001:db8::5"_qs,
                              u"127.0.0.1"_qs, u"::1"_qs}));
        QCOMPARE(RemoteAddresses::pageUrl(u"192.168.1.23"_qs, 8765),
                 u"http://192.168.1.23:8765/"_qs);
        // An IPv6 address needs brackets, or its colons would run into the port's. The key stands
        // after the #, a part of the address that browsers do not send to the server.
        QCOMPARE(RemoteAddresses::pageUrlWithKey(u"2001:db8::5"_qs, 8765, "k_-y"),
                 u"http://[2001:db8::5]:8765/#key=k_-y"_qs);
        // The machine's own list ends with its loopback addresses.
        const QStringList own = RemoteAddresses::list();
        QVERIFY(own.contains(u"127.0.0.1"_qs));
        // Ordering a list that is already in order must change nothing.
        QCOMPARE(RemoteAddresses::order(own), own);
    }
};

QTEST_GUILESS_MAIN(TestRemoteLogic)
#include "test_remotelogic.moc"
