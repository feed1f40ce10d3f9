// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedulelistmodel.h"
#include "testfiles.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace announcer;

namespace {

ScheduleEntry entry(const QString& time, const QString& path, const QString& stamp) {
    return ScheduleEntry::make(time, path, stamp);
}

//! The rows as the roles show them, "TIME,FILENAME,PATH,STAMP,RULE CAPTION"
//! joined by ";", each row told "!" when Entry and Rule say otherwise.
QString rows(const ScheduleListModel& model) {
    QStringList out;
    for (int i = 0; i < model.rowCount(); ++i) {
        const QString path = model.index(i, 0).data(ScheduleListModel::PathRole).toString();
        const ScheduleEntry shown =
            ScheduleEntry::make(model.index(i, 0).data().toString(), path,
                                model.index(i, 0).data(ScheduleListModel::StampRole).toString());
        const bool agrees = shown == model.entry(i) &&
                            model.index(i, 1).data().toString() == shown.FileName &&
                            model.index(i, 0).data(ScheduleListModel::RuleRole).toString() ==
                                model.rule(i).toText();
        out << QStringList{shown.Time, shown.FileName, shown.Path, shown.Stamp,
                           model.index(i, 2).data().toString()}
                       .join(u',') +
                   (agrees ? QString() : u"!"_qs);
    }
    return out.join(u';');
}

} // namespace

class TestScheduleListModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    //! The rows of a load, of an add, a change and a delete, as a model any
    //! view can rely on.
    void rowsAndEdits() {
        ScheduleListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setColumns(3);
        model.setToday(QDate(2026, 12, 16));
        QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), u"播放规则"_qs);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.appendRows([](const ScheduleListModel::RowSink& append) {
            append(entry(u"22:00:00"_qs, u"D:\\voice\\close.mp3"_qs, u"b"_qs), {});
            append(entry(u"22:00:00"_qs, QString(), u"c"_qs),
                   ScheduleRule::fromText(u"days:67"_qs));
            append(entry(u"8:30:00"_qs, u"/v/开门.wav"_qs, u"a"_qs),
                   ScheduleRule::fromText(u"date:2026-12-24"_qs));
        });
        QCOMPARE(inserted.size(), 1); // one change for the whole load
        QCOMPARE(rows(model), u"22:00:00,close.mp3,D:\\voice\\close.mp3,b,每天;"
                              "22:00:00,,,c,周六、周日;8:30:00,开门.wav,/v/开门.wav,a,12月24日"_qs);
        QVERIFY(model.flags(model.index(0, 0)).testFlag(Qt::ItemNeverHasChildren));
        QVERIFY(!model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));

        QCOMPARE(model.append(entry(u"09:00:00"_qs, u"/d.wav"_qs, u"d"_qs), {}), 3);
        model.setRule(3, ScheduleRule::fromText(u"paused"_qs));
        // A change keeps the row's place and its rule.
        model.setEntry(1, entry(u"23:00:00"_qs, u"/e.wav"_qs, u"e"_qs));
        model.remove(0);
        QCOMPARE(rows(model),
                 u"23:00:00,e.wav,/e.wav,e,周六、周日;"
                 "8:30:00,开门.wav,/v/开门.wav,a,12月24日;09:00:00,d.wav,/d.wav,d,已暂停"_qs);
        // The next day the one-off date has passed.
        model.setToday(QDate(2026, 12, 25));
        QCOMPARE(model.index(1, 2).data().toString(), u"12月24日（已过）"_qs);
    }

    //! Many changes leave most of the texts unused; every row keeps its own
    //! texts when they are packed again.
    void manyChangesKeepEveryRow() {
        ScheduleListModel model;
        const QString longPath = u"/home/前台/语音/"_qs + QString(200, u'长') + u".wav"_qs;
        for (int i = 0; i < 50; ++i)
            model.append(entry(u"08:00:00"_qs, longPath + QString::number(i), QString::number(i)),
                         {});
        for (int round = 0; round < 40; ++round) {
            for (int i = 0; i < 50; ++i)
                model.setEntry(i, entry(u"08:00:00"_qs, longPath + QString::number(i + round),
                                        QString::number(i)));
            model.remove(0);
            model.append(entry(u"09:00:00"_qs, u"/new.wav"_qs, QString::number(100 + round)), {});
        }
        for (int i = 0; i < model.rowCount(); ++i) {
            const ScheduleEntry e = model.entry(i);
            if (e.Time == u"09:00:00"_qs) {
                QCOMPARE(e.Path, u"/new.wav"_qs);
                continue;
            }
            const int key = e.Stamp.toInt();
            QCOMPARE(e.Path, longPath + QString::number(key + 39));
        }
    }

    //! A row's file is looked at when it is first shown and again only after
    //! a change of the row or ForgetFileChecks.
    void missingFilesAreMarked() {
        QTemporaryDir dir;
        const QString here = dir.filePath(u"here.wav"_qs);
        const QString later = dir.filePath(u"later.wav"_qs);
        WriteFile(here, "RIFF");
        ScheduleListModel model;
        int made = 0;
        model.setMissingFileIcon([&made] {
            ++made;
            return QIcon(u":/qt-project.org/styles/commonstyle/images/standardbutton-ok-16.png"_qs);
        });
        for (const QString& path : {here, later, QString(), dir.path()})
            model.append(entry(u"08:00:00"_qs, path, path), {});
        // Per row "x" marked, "." plain, "?" marked in part.
        const auto marks = [&] {
            QString out;
            for (int i = 0; i < model.rowCount(); ++i) {
                const bool missing =
                    model.index(i, 0).data(ScheduleListModel::MissingRole).toBool();
                const int drawn =
                    int(model.index(i, 1).data(Qt::ForegroundRole).value<QColor>() ==
                        ScheduleListModel::MissingColor) +
                    int(model.index(i, 0).data(Qt::ForegroundRole).isValid()) +
                    int(model.index(i, 1).data(Qt::DecorationRole).isValid()) +
                    int(model.index(i, 1).data(Qt::AccessibleDescriptionRole).isValid());
                out += missing && drawn == 4 ? u'x' : !missing && drawn == 0 ? u'.' : u'?';
            }
            return out;
        };
        QCOMPARE(made, 0); // until a missing row is shown
        QCOMPARE(marks(), u".xxx"_qs);
        QCOMPARE(made, 1); // then once for all
        WriteFile(later, "RIFF");
        QFile::remove(here);
        QCOMPARE(marks(), u".xxx"_qs); // kept until looked at again
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.forgetFileChecks();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(marks(), u"x.xx"_qs);
        WriteFile(here, "RIFF");
        model.setEntry(0, entry(u"08:00:00"_qs, here, here));
        QCOMPARE(marks(), u"..xx"_qs);
    }
};

QTEST_GUILESS_MAIN(TestScheduleListModel)
#include "test_schedulelistmodel.moc"
