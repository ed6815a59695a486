// The header's battery on its own: which picture and percent a reading
// gives, and when it shows at all.
#include "app/BatteryIndicator.h"

#include <QLabel>
#include <QWidget>
#include <QtTest>

class TestBatteryIndicator : public QObject
{
    Q_OBJECT

private slots:
    void readings_data()
    {
        QTest::addColumn<uint>("value");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("percent");
        QTest::newRow("empty") << 0u << "top_icon_battery0.png" << "";
        QTest::newRow("low") << 15u << "top_icon_battery.png" << "15%";
        QTest::newRow("half") << 50u << "top_icon_battery3.png" << "50%";
        QTest::newRow("full charge") << 100u << "top_icon_battery5.png" << "100%";
        QTest::newRow("charging") << 101u << "top_icon_charging.png" << "";
        QTest::newRow("charged") << 102u << "top_icon_charging_full.png" << "";
        QTest::newRow("no valid reading") << 103u << "top_icon_battery0.png" << "";
    }
    void readings()
    {
        QFETCH(uint, value);
        QFETCH(QString, image);
        QFETCH(QString, percent);
        QWidget header;
        BatteryIndicator battery(&header);
        battery.setMouse(true, true);
        battery.setValue(value);
        QVERIFY2(battery.icon()->styleSheet().contains(image), qPrintable(battery.icon()->styleSheet()));
        QCOMPARE(battery.percent(), percent);
        QVERIFY(battery.isKnown());
    }

    // Shown for a mouse behind its receiver once a reading came in; never by
    // cable, and gone (with its reading) when the mouse goes.
    void showsOnlyWhatIsKnown()
    {
        QWidget header;
        header.show();
        BatteryIndicator battery(&header);
        battery.setMouse(true, true);
        QVERIFY(!battery.icon()->isVisible());
        battery.setValue(70);
        QVERIFY(battery.icon()->isVisible());
        QVERIFY(battery.percentLabel()->isVisible());
        battery.setMouse(false, false);
        QVERIFY(!battery.icon()->isVisible());
        QCOMPARE(battery.percent(), QString());
        battery.setMouse(true, false);
        battery.setValue(70);
        QVERIFY(!battery.icon()->isVisible());
    }
};

QTEST_MAIN(TestBatteryIndicator)
#include "tst_batteryindicator.moc"
