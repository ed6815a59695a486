// The profile bar on its own: which configuration it marks, what its
// buttons ask of the window, and the export it refuses before any dialog.
#include "app/ProfileBar.h"

#include "support/TempAppFolder.h"

#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class TestProfileBar : public QObject
{
    Q_OBJECT

    static QPushButton *button(ProfileBar &bar, int n)
    {
        return bar.findChild<QPushButton *>(QStringLiteral("ConfigureButton_%1").arg(n));
    }

private slots:
    void marksOneConfiguration()
    {
        ProfileBar bar;
        QCOMPARE(bar.current(), 1);
        QVERIFY(bar.showCurrent(4));
        for (int n = 1; n <= ProfileBar::kConfigCount; ++n)
            QCOMPARE(button(bar, n)->property("selected").toBool(), n == 4);
        // Another number changes nothing.
        for (int wrong : {0, 6, -1}) {
            QVERIFY(!bar.showCurrent(wrong));
            QCOMPARE(bar.current(), 4);
        }
    }

    void buttonsAskTheWindow()
    {
        ProfileBar bar;
        QSignalSpy clicked(&bar, &ProfileBar::configurationClicked);
        QSignalSpy reset(&bar, &ProfileBar::resetClicked);
        QTest::mouseClick(button(bar, 3), Qt::LeftButton);
        QTest::mouseClick(bar.findChild<QPushButton *>(QStringLiteral("ResetToOriginalButton")), Qt::LeftButton);
        QCOMPARE(clicked, (QList<QVariantList>{{3}}));
        QCOMPARE(reset.count(), 1);
        // Asking is not choosing: the mark moves when the mouse holds it.
        QCOMPARE(bar.current(), 1);

        bar.setControlsEnabled(false);
        for (QPushButton *b : bar.findChildren<QPushButton *>())
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QTest::mouseClick(button(bar, 2), Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }

    void exportOfANeverSavedConfigurationSaysSo()
    {
        TempAppFolder folder;
        ProfileBar bar;
        bar.setMouseType(11);
        QSignalSpy nothing(&bar, &ProfileBar::nothingToExport);
        QSignalSpy chosen(&bar, &ProfileBar::exportChosen);
        bar.askExport(3);
        QCOMPARE(nothing, (QList<QVariantList>{{3}}));
        QCOMPARE(chosen.count(), 0);
    }

    void menuOnlyWithAMouse()
    {
        ProfileBar bar;
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        emit button(bar, 2)->customContextMenuRequested(QPoint(5, 5));
        auto *menu = bar.findChild<QMenu *>(QStringLiteral("ConfigMenu"));
        QVERIFY(menu);
        QVERIFY(!menu->isVisible());
        bar.setMouseType(11);
        emit button(bar, 2)->customContextMenuRequested(QPoint(5, 5));
        QTRY_VERIFY(menu->isVisible());
        menu->close();
    }
};

QTEST_MAIN(TestProfileBar)
#include "tst_profilebar.moc"
