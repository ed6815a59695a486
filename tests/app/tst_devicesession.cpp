// The device session on its own: what the bus watch's reports and the
// bridge's answers make of the mouse the window works with.
#include "app/DeviceSession.h"
#include "app/FirmwareFlow.h"
#include "model/ProductTable.h"
#include "store/TextTable.h"

#include <QJsonArray>

#include <QComboBox>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

constexpr uint kCable = 0x413B; // a Kestrel EU on its cable
constexpr uint kReceiver = 0x180F;

} // namespace

class TestDeviceSession : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QJsonArray table;
        for (int i = 0; i <= qMax(TextTable::TextChooserReceiver, qMax(TextTable::TextChooserCable, TextTable::TextChooserName)); ++i)
            table.append(QString());
        table[TextTable::TextChooserReceiver] = QStringLiteral("%1 (receiver)");
        table[TextTable::TextChooserCable] = QStringLiteral("%1 (cable)");
        table[TextTable::TextChooserName] = QStringLiteral("Mouse");
        TextTable::setTable(table);
    }

    void arrivalOpenFillAndRemoval()
    {
        FirmwareFlow firmware;
        DeviceSession session(&firmware);
        QSignalSpy open(&session, &DeviceSession::openRequested);
        QSignalSpy opened(&session, &DeviceSession::opened);
        QSignalSpy filled(&session, &DeviceSession::filled);
        QSignalSpy gone(&session, &DeviceSession::gone);

        session.presenceChanged(true, kReceiver, Products::kVendorId);
        QCOMPARE(open.count(), 1);
        QCOMPARE(open.at(0).at(0).toUInt(), kReceiver);
        QCOMPARE(session.arrivalCount(), 1);
        QVERIFY(session.batteryTimer()->isActive());
        QVERIFY(!session.isOpen());

        // A refused open leaves nothing open.
        session.openAnswered(false, 0, false);
        QVERIFY(!session.isOpen());
        QCOMPARE(opened.count(), 0);

        session.openAnswered(true, 1, true);
        QVERIFY(session.isOpen());
        QVERIFY(!session.isFilled());
        QCOMPARE(opened.count(), 1);
        QCOMPARE(session.mouseType(), 1);
        QVERIFY(session.isWireless());
        QVERIFY(session.openMouseName().endsWith(QStringLiteral(" (receiver)")));

        session.presenceChanged(false, kReceiver, Products::kVendorId);
        QCOMPARE(gone.count(), 1);
        QVERIFY(!session.isOpen());
        QVERIFY(!session.batteryTimer()->isActive());
        QVERIFY(session.openMouseName().isEmpty());
        QCOMPARE(filled.count(), 0);
    }

    // A Kestrel waiting in its boot loader is handed to the update view, not
    // opened; the boot loader of our own update is left to the update.
    void bootLoaderIsNotOpened()
    {
        FirmwareFlow firmware;
        DeviceSession session(&firmware);
        QSignalSpy open(&session, &DeviceSession::openRequested);
        QSignalSpy boot(&session, &DeviceSession::bootLoaderFound);

        session.presenceChanged(true, Products::kKestrelBootPid, Products::kVendorId);
        QCOMPARE(boot.count(), 1);
        QCOMPARE(open.count(), 0);
        QCOMPARE(session.arrivalCount(), 0);
        QVERIFY(!session.batteryTimer()->isActive());

        firmware.updateRequested();
        QVERIFY(firmware.ownsBootLoader());
        session.presenceChanged(true, Products::kKestrelBootPid, Products::kVendorId);
        QCOMPARE(boot.count(), 1);
        QCOMPARE(open.count(), 1);
    }

    void chooserListsTheOpenMouse()
    {
        FirmwareFlow firmware;
        DeviceSession session(&firmware);
        QComboBox chooser;
        session.attachChooser(&chooser);
        QVERIFY(!chooser.accessibleName().isEmpty());
        // No mouse on this machine's bus: nothing to choose, and the chooser hides.
        QCOMPARE(chooser.count(), 0);
        QVERIFY(chooser.isHidden());
        QVERIFY(DeviceSession::mouseName(kCable).endsWith(QStringLiteral(" (cable)")));
        QCOMPARE(DeviceSession::mouseName(0x0001), QString());
    }
};

QTEST_MAIN(TestDeviceSession)
#include "tst_devicesession.moc"
