// A command's session served by the window's bridge: the bridge on its own
// thread as the window has it, the session on another. The window's open
// mouse is used as it is (never opened again) and what a command changes
// reaches the mouse and the window's pages; another mouse gets a bridge of
// its own that leaves the model the pages read alone; while the window's
// pairing has the mouse, a command is turned away.
#include "cli/MouseSession.h"
#include "emulator/kestrel/EmulatedKestrelMouse.h"
#include "model/ProductTable.h"
#include "support/BridgeFixture.h"

#include <QtTest>
#include <memory>

class TestServedSession : public QObject
{
    Q_OBJECT

private slots:
    void commandsUseTheWindowsMouse()
    {
        BridgeFixture b;
        auto kestrel = std::make_shared<EmulatedKestrelMouse>(QStringLiteral("kestrel"));
        auto merlin = std::make_shared<EmulatedKestrelMouse>(QStringLiteral("merlin"));
        b.bus.plug(kestrel);
        b.bus.plug(merlin);
        const USHORT kestrelPid = kestrel->model().wiredPid;
        const USHORT merlinPid = merlin->model().wiredPid;
        QVERIFY(b.call("slot_OpenDevice", Q_ARG(USHORT, kestrelPid), Q_ARG(USHORT, Products::kVendorId)));
        b.sync();
        QCOMPARE(b.count("sig_OpenDeviceResult"), 1);
        b.clear();

        MouseSession session(b.handle);
        QVERIFY(session.open(kestrelPid));
        QCOMPARE(session.mouseType(), Products::byPid(kestrelPid)->mouseType);
        QCOMPARE(session.cpi().size(), 7);
        // Used as the window has it: not opened again.
        b.sync();
        QCOMPARE(b.count("sig_OpenDeviceResult"), 0);

        const QList<DWORD> cpi{800, 1600, 0, 0, 0, 0, 0};
        QCOMPARE(session.request([&](DCDataHandle &bridge) {
            bridge.slot_setCPIListValueOnMouse(cpi);
            bridge.setCPIValueOnPage();
        }), QList<int>{});
        QCOMPARE(session.cpi().mid(0, 3), (QList<DWORD>{800, 1600, 0}));
        // The window's pages heard the new levels from the same bridge.
        b.sync();
        QVERIFY(!b.args("sig_SetCurrentCpiListValueOnPage").isEmpty());
        QCOMPARE(b.args("sig_SetCurrentCpiListValueOnPage").last().at(0).value<QList<DWORD>>().mid(0, 2),
                 (QList<DWORD>{800, 1600}));
        QCOMPARE(b.count("sig_SettingWritten"), 1);

        // Another mouse: a bridge of the session's own; the pages' model stays the window's.
        const int shown = MouseType::current();
        MouseSession other(b.handle);
        QVERIFY(other.open(merlinPid));
        QCOMPARE(other.mouseType(), Products::byPid(merlinPid)->mouseType);
        QCOMPARE(MouseType::current(), shown);
        b.sync();
        QCOMPARE(b.count("sig_OpenDeviceResult"), 0);
    }

    void pairingHasTheMouse()
    {
        BridgeFixture b;
        // In real time, so the pairing still listens when the command comes.
        DeviceClock::setVirtual(false);
        auto mouse = std::make_shared<EmulatedKestrelMouse>(QStringLiteral("merlin"));
        auto receiver = std::make_shared<EmulatedKestrelReceiver>(mouse);
        receiver->setPairedPid(mouse->model().wiredPid);
        receiver->setPairingCompletesAfter(-1);
        b.bus.plug(receiver);
        const USHORT pid = mouse->model().receiverPid;
        QVERIFY(b.call("slot_OpenDevice", Q_ARG(USHORT, pid), Q_ARG(USHORT, Products::kVendorId)));
        QVERIFY(b.call("slot_startCode"));
        b.sync();

        MouseSession session(b.handle);
        QVERIFY(!session.open(pid));
        QVERIFY(session.busy());
        QVERIFY(b.call("slot_stopCode"));
        b.sync();
        QVERIFY(session.open(pid));
        QVERIFY(!session.busy());
    }
};

QTEST_GUILESS_MAIN(TestServedSession)
#include "tst_servedsession.moc"
