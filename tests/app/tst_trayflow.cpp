// The tray on its own: what its tooltip and menu tell, and what choosing in
// its menu asks of the window.
#include "app/TrayFlow.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

class TestTrayFlow : public QObject
{
    Q_OBJECT

    static QString caption(int n) { return QStringLiteral("Profile %1").arg(n); }

private slots:
    void tellsTheMouseItsChargeAndConfiguration_data()
    {
        QTest::addColumn<QString>("mouse");
        QTest::addColumn<QString>("charge");
        QTest::addColumn<int>("configuration");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("no mouse") << QString() << QString() << 0 << "HarrierDriver";
        QTest::newRow("by cable") << "Kestrel (cable)" << QString() << 3 << "HarrierDriver\nKestrel (cable)\nProfile 3";
        QTest::newRow("wireless") << "Merlin (receiver)" << "Battery 80%" << 1
                                  << "HarrierDriver\nMerlin (receiver)\nBattery 80%\nProfile 1";
        QTest::newRow("matches none") << "Kestrel (cable)" << QString() << 0 << "HarrierDriver\nKestrel (cable)";
    }
    void tellsTheMouseItsChargeAndConfiguration()
    {
        QFETCH(QString, mouse);
        QFETCH(QString, charge);
        QFETCH(int, configuration);
        QFETCH(QString, tooltip);
        QWidget window;
        TrayFlow tray(&window, 5, caption);
        tray.describe(mouse, charge, configuration);
        QCOMPARE(tray.icon()->toolTip(), tooltip);
        auto *mouseLine = window.findChild<QAction *>(QStringLiteral("TrayMouseAction"));
        QCOMPARE(mouseLine->isVisible(), !mouse.isEmpty());
        QCOMPARE(mouseLine->text(), mouse);
        QVERIFY(!mouseLine->isEnabled());
    }

    void menuAsksTheWindow()
    {
        QWidget window;
        TrayFlow tray(&window, 5, caption);
        QSignalSpy show(&tray, &TrayFlow::showWindowRequested);
        QSignalSpy chosen(&tray, &TrayFlow::configurationChosen);
        QSignalSpy exit(&tray, &TrayFlow::exitRequested);
        const QList<QAction *> menu = window.findChild<QMenu *>(QStringLiteral("TrayMenu"))->actions();
        QStringList texts;
        for (QAction *a : menu)
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(texts.mid(3, 5), (QStringList{caption(1), caption(2), caption(3), caption(4), caption(5)}));

        tray.markConfiguration(2);
        QVERIFY(window.findChild<QAction *>(QStringLiteral("TrayConfigAction_2"))->isChecked());
        window.findChild<QAction *>(QStringLiteral("TrayConfigAction_4"))->trigger();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toInt(), 4);
        window.findChild<QAction *>(QStringLiteral("TrayShowAction"))->trigger();
        window.findChild<QAction *>(QStringLiteral("TrayExitAction"))->trigger();
        QCOMPARE(show.size(), 1);
        QCOMPARE(exit.size(), 1);

        // No mouse: the configurations cannot be chosen.
        tray.setConfigurationsEnabled(false);
        QVERIFY(!window.findChild<QAction *>(QStringLiteral("TrayConfigAction_1"))->isEnabled());
    }
};

QTEST_MAIN(TestTrayFlow)
#include "tst_trayflow.moc"
