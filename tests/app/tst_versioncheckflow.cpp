// The version checks on their own: what each answer of the version service
// makes the window say, for a check the user asked for and one made at open.
#include "app/VersionCheckFlow.h"

#include "support/TempAppFolder.h"
#include "store/SettingsFiles.h"

#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

class TestVersionCheckFlow : public QObject
{
    Q_OBJECT
private slots:
    void softwareAnswers_data()
    {
        QTest::addColumn<bool>("manual");
        QTest::addColumn<bool>("notRemind");
        QTest::addColumn<int>("rCode");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("warning"); // -1: none
        QTest::addColumn<bool>("offered");
        const QString newer = QStringLiteral("2.0");
        const QString same = QStringLiteral("1.0");
        QTest::newRow("at open, newer") << false << false << 0 << newer << 1 << true;
        QTest::newRow("at open, newer, told not to remind") << false << true << 0 << newer << -1 << false;
        QTest::newRow("asked, newer, told not to remind") << true << true << 0 << newer << 52 << true;
        QTest::newRow("at open, current") << false << false << 0 << same << -1 << false;
        QTest::newRow("asked, current") << true << false << 0 << same << 53 << false;
        QTest::newRow("at open, failed") << false << false << 7 << QString() << -1 << false;
        QTest::newRow("asked, failed") << true << false << 7 << QString() << 54 << false;
    }
    void softwareAnswers()
    {
        QFETCH(bool, manual);
        QFETCH(bool, notRemind);
        QFETCH(int, rCode);
        QFETCH(QString, version);
        QFETCH(int, warning);
        QFETCH(bool, offered);
        TempAppFolder folder;
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
        if (notRemind)
            QSettings(SettingsFiles::noLongerRemindIniPath(), QSettings::IniFormat).setValue(QStringLiteral("NotRemind"), 1);
        VersionCheckFlow flow;
        QSignalSpy ended(&flow, &VersionCheckFlow::softwareCheckEnded);
        QSignalSpy warned(&flow, &VersionCheckFlow::warning);
        QSignalSpy said(&flow, &VersionCheckFlow::warningWithMessage);
        QSignalSpy offer(&flow, &VersionCheckFlow::downloadOffered);
        flow.checkSoftware(manual);
        flow.softwareAnswered(rCode, QStringLiteral("no route"), version, QStringLiteral("https://downloads.test/new.zip"));
        QCOMPARE(ended.count(), 1);
        QList<int> shown;
        for (const QVariantList &a : warned)
            shown << a.at(0).toInt();
        for (const QVariantList &a : said) {
            shown << a.at(0).toInt();
            QCOMPARE(a.at(1).toString(), QStringLiteral("no route"));
        }
        QCOMPARE(shown, warning < 0 ? QList<int>{} : QList<int>{warning});
        QCOMPARE(offer.count(), offered ? 1 : 0);
    }

    void firmwareAnswers()
    {
        VersionCheckFlow flow;
        QSignalSpy warned(&flow, &VersionCheckFlow::warning);
        QSignalSpy started(&flow, &VersionCheckFlow::firmwareCheckStarted);
        QSignalSpy ended(&flow, &VersionCheckFlow::firmwareCheckEnded);
        // A Lanner older than 5 is too old to use every feature.
        flow.firmwareRead(18, 4);
        QCOMPARE(flow.firmwareVersion(), 4);
        QCOMPARE(warned, (QList<QVariantList>{{26}}));
        QCOMPARE(started.count(), 1);
        warned.clear();
        flow.firmwareAnswered(0, QStringLiteral("4"));
        flow.firmwareAnswered(3, QStringLiteral("9"));
        QCOMPARE(warned.count(), 0);
        flow.firmwareAnswered(0, QStringLiteral("5"));
        QCOMPARE(warned, (QList<QVariantList>{{35}}));
        QCOMPARE(ended.count(), 3);
        // No version read (no mouse): nothing asked of the service.
        flow.firmwareRead(11, 0);
        QCOMPARE(started.count(), 1);
    }
};

QTEST_MAIN(TestVersionCheckFlow)
#include "tst_versioncheckflow.moc"
