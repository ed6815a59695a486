// The configurations' flow on its own: the bar, the tray's mark and the
// settings page follow one choice, a choice is one usage event and one
// load, and a downloaded configuration is converted before it is loaded.
#include "app/ProfileBar.h"
#include "app/ProfileFlow.h"
#include "app/TrayFlow.h"
#include "pages/MainSettingWidget.h"

#include <QAction>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The bar, the tray and the settings page the flow keeps in step.
struct Rig
{
    QWidget window;
    ProfileBar bar;
    TrayFlow tray{&window, ProfileBar::kConfigCount, ProfileBar::caption};
    MainSettingWidget settings;
    ProfileFlow flow{&bar, &tray, &settings};
};

} // namespace

class TestProfileFlow : public QObject
{
    Q_OBJECT
private:
    static QAction *trayEntry(QWidget *window, int n)
    {
        return window->findChild<QAction *>(QStringLiteral("TrayConfigAction_%1").arg(n));
    }

private slots:
    void chooseMarksEverywhereAndLoadsOnce()
    {
        Rig rig;
        ProfileFlow &flow = rig.flow;
        QSignalSpy load(&flow, &ProfileFlow::loadRequested);
        QSignalSpy usage(&flow, &ProfileFlow::usage);

        flow.choose(3);
        QCOMPARE(load, (QList<QVariantList>{{3}}));
        QCOMPARE(usage.count(), 1);
        QCOMPARE(flow.current(), 3);
        QCOMPARE(rig.settings.currentConfigNumber(), 3);
        QVERIFY(trayEntry(&rig.window, 3)->isChecked());

        // The bridge telling which configuration the mouse holds writes nothing back.
        flow.show(2);
        QCOMPARE(load.count(), 1);
        QCOMPARE(flow.current(), 2);
        QCOMPARE(rig.settings.currentConfigNumber(), 2);

        for (int outside : {0, 6, -1}) {
            flow.select(outside);
            flow.show(outside);
        }
        QCOMPARE(load.count(), 1);
        QCOMPARE(flow.current(), 2);
        QVERIFY(trayEntry(&rig.window, 2)->isChecked());

        // The tray's menu chooses as the bar does.
        trayEntry(&rig.window, 5)->trigger();
        QCOMPARE(load.count(), 2);
        QCOMPARE(load.last(), QVariantList{5});
        QCOMPARE(usage.count(), 2);
    }

    void downloadConvertsBeforeLoading()
    {
        Rig rig;
        ProfileFlow &flow = rig.flow;
        QStringList order;
        connect(&flow, &ProfileFlow::convertRequested, this, [&] { order << QStringLiteral("convert"); });
        connect(&flow, &ProfileFlow::loadRequested, this, [&](int n) { order << QStringLiteral("load %1").arg(n); });
        flow.loadAfterDownload(4);
        QCOMPARE(order, (QStringList{QStringLiteral("convert"), QStringLiteral("load 4")}));
    }

    // The restore button only asks; the reset itself follows the user's yes.
    void resetAsksFirst()
    {
        Rig rig;
        ProfileFlow &flow = rig.flow;
        QSignalSpy warning(&flow, &ProfileFlow::warning);
        QSignalSpy reset(&flow, &ProfileFlow::resetRequested);
        flow.askReset();
        QCOMPARE(warning.count(), 1);
        QCOMPARE(reset.count(), 0);
        flow.reset();
        QCOMPARE(reset.count(), 1);
    }
};

QTEST_MAIN(TestProfileFlow)
#include "tst_profileflow.moc"
