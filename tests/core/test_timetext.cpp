// SPDX-License-Identifier: GPL-3.0-or-later
#include "exception.h"
#include "timetext.h"

#include <QTest>

using namespace announcer;

// Checks TimeText in both directions: moments written as text, and text read back as times. Two
// readers are covered: strToTime, which throws EConvertError on bad input, and parseTypedTime,
// which returns an invalid QTime instead. The separator is passed in by each test, so the results
// do not depend on the regional settings of the machine. The last slot joins the writer and
// strToTime in a round trip.
class TestTimeText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The stamp is a two-digit year, month and day, the separator, then hour, minute, minute again
    // and second: 14:30:45 becomes 14 30 30 45.
    void format_data() {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("timeText");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("worked example") << QDateTime(QDate(2013, 10, 15), QTime(14, 30, 45)) << ":"
                                        << "14:30:45"
                                        << "131015:14303045";
        QTest::newRow("second example") << QDateTime(QDate(2014, 2, 3), QTime(9, 5, 7)) << ":"
                                        << "09:05:07"
                                        << "140203:09050507";
        // Two digits of the year are kept, so 2100 gives "00", just as 2000 would.
        QTest::newRow("year 2100") << QDateTime(QDate(2100, 1, 1), QTime(0, 0, 0)) << ":"
                                   << "00:00:00"
                                   << "000101:00000000";
        // The 999 ms are cut off, not rounded; rounding up would carry into the next day and year.
        QTest::newRow("fraction dropped")
            << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999)) << ":"
            << "23:59:59"
            << "261231:23595959";
        // The given separator also stands between the date and the time of the stamp.
        QTest::newRow("other separator") << QDateTime(QDate(2013, 10, 15), QTime(8, 3, 0)) << "."
                                         << "08.03.00"
                                         << "131015.08030300";
    }
    // The column holds a string and its first character is passed on, so a row must not leave the
    // separator empty.
    void format() {
        QFETCH(QDateTime, moment);
        QFETCH(QString, separator);
        QTEST(TimeText::formatTimeText(moment.time(), separator[0]), "timeText");
        QTEST(TimeText::formatStamp(moment, separator[0]), "stamp");
    }

    void separator() {
        QCOMPARE(TimeText::timeSeparator(QLocale::c()), QChar(u':'));
        QCOMPARE(TimeText::timeSeparator(QLocale(QLocale::Chinese, QLocale::China)), QChar(u':'));
        QCOMPARE(TimeText::timeSeparator(QLocale(QLocale::English, QLocale::UnitedStates)),
                 QChar(u':'));
        // Finnish writes the time with a full stop.
        QCOMPARE(TimeText::timeSeparator(QLocale(QLocale::Finnish, QLocale::Finland)), QChar(u'.'));
    }

    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("expected"); // invalid: must be rejected
        // A default QTime is invalid, which lets it mark the rows that must be rejected.
        const QTime bad;
        QTest::newRow("time text") << "08:30:00" << QTime(8, 30, 0);
        QTest::newRow("one-digit hour") << "8:30:00" << QTime(8, 30, 0);
        QTest::newRow("no seconds") << "8:30" << QTime(8, 30, 0);
        QTest::newRow("last second") << "23:59:59" << QTime(23, 59, 59);
        // PM adds 12 to the hour: 2 + 12 = 14.
        QTest::newRow("pm") << "2:05:09 PM" << QTime(14, 5, 9);
        QTest::newRow("pm lower, no space") << "2:05pm" << QTime(14, 5, 0);
        // Twelve is the exception on both sides: 12 AM is hour 0, and 12 PM stays 12.
        QTest::newRow("12 am") << "12:00:01 AM" << QTime(0, 0, 1);
        QTest::newRow("12 pm") << "12:00 PM" << QTime(12, 0, 0);
        // 下午 is the PM marker of the Chinese locale that parse() passes in; the plain "AM" and
        // "PM" must work under that locale too.
        QTest::newRow("locale marker first") << "下午2:05:09" << QTime(14, 5, 9);
        QTest::newRow("surrounding blanks") << " 08:30:00 " << QTime(8, 30, 0);
        QTest::newRow("trailing characters") << "08:30:00x" << bad;
        QTest::newRow("hour 24") << "24:00:00" << bad;
        QTest::newRow("minute 60") << "08:60:00" << bad;
        QTest::newRow("second 60") << "08:30:60" << bad;
        QTest::newRow("hour only") << "8" << bad;
        QTest::newRow("dangling separator") << "8:30:" << bad;
        QTest::newRow("four fields") << "8:30:00:00" << bad;
        QTest::newRow("empty") << "" << bad;
        QTest::newRow("letters") << "abc" << bad;
        // With a marker the hour has to fit a 12-hour clock, although 13:00 alone would be valid.
        QTest::newRow("13 pm") << "13:00 PM" << bad;
        QTest::newRow("three-digit field") << "008:30:00" << bad;
        QTest::newRow("wrong separator") << "08.30.00" << bad;
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(QTime, expected);
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        if (expected.isValid()) {
            QCOMPARE(TimeText::strToTime(text, u':', chinese), expected);
            return;
        }
        try {
            (void)TimeText::strToTime(text, u':', chinese);
            // Reached when strToTime returns instead of throwing.
            QFAIL("accepted an invalid time");
        } catch (const EConvertError& e) {
            // The message must quote the input unchanged between “ and ”, so the empty row expects
            // “”.
            QVERIFY2(e.message().contains(u'“' + text + u'”'), qPrintable(e.message()));
        }
    }

    // What staff type into the time picker.
    void typed_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("expected"); // invalid: no time
        const QTime none;
        QTest::newRow("HH:MM") << "22:00" << QTime(22, 0, 0);
        QTest::newRow("H:MM") << "9:05" << QTime(9, 5, 0);
        QTest::newRow("HH:MM:SS") << "14:20:30" << QTime(14, 20, 30);
        QTest::newRow("H:MM:SS") << "9:05:07" << QTime(9, 5, 7);
        // Digits without separators are cut into pairs: six give hour, minute and second, and
        // four, as in "0730", give 07:30 with second 0.
        QTest::newRow("HHMMSS") << "235959" << QTime(23, 59, 59);
        QTest::newRow("HHMM") << "0730" << QTime(7, 30, 0);
        QTest::newRow("full-width colon") << "22：00" << QTime(22, 0, 0);
        // Accepted because typed() passes "." as the regional separator; the colon rows show that
        // ":" works beside it.
        QTest::newRow("regional separator") << "08.30" << QTime(8, 30, 0);
        QTest::newRow("blanks around") << " 8:30 " << QTime(8, 30, 0);
        // The hour may have one digit, but the minute needs two.
        QTest::newRow("one-digit minute") << "14:2" << none;
        QTest::newRow("hour alone") << "14" << none;
        QTest::newRow("five digits") << "14200" << none;
        QTest::newRow("dangling separator") << "14:20:" << none;
        QTest::newRow("hour 24") << "24:00" << none;
        // Range checks apply to unseparated digits as well: 22 and 60.
        QTest::newRow("minute 60") << "2260" << none;
        QTest::newRow("second 60") << "22:00:60" << none;
        QTest::newRow("letters") << "abc" << none;
        QTest::newRow("trailing letter") << "22:00x" << none;
        QTest::newRow("other mark") << "22,00" << none;
        QTest::newRow("empty") << "" << none;
    }
    void typed() {
        QFETCH(QString, text);
        // A rejected text is compared like the others, as two default QTime values are equal.
        QTEST(TimeText::parseTypedTime(text, u'.'), "expected");
    }

    void roundTrip() {
        // A step of 7 seconds shares no factor with 60, so all values of second, minute and hour
        // come up in 12343 rounds instead of 86400.
        for (int s = 0; s < 24 * 3600; s += 7) {
            const QTime t = QTime(0, 0).addSecs(s);
            // The C locale writes times with ":", so passing "." shows that the argument decides,
            // not the locale.
            QCOMPARE(TimeText::strToTime(TimeText::formatTimeText(t, u'.'), u'.', QLocale::c()), t);
        }
    }
};

QTEST_GUILESS_MAIN(TestTimeText)
#include "test_timetext.moc"
