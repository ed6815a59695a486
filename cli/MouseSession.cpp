#include "cli/MouseSession.h"

#include "data/DCDataHandle.h"
#include "platform/hid/HidBackend.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

namespace {

// A filtered battery value is published once three readings agree.
constexpr int kBatteryReadings = 4;

} // namespace

QVector<MouseSession::Present> MouseSession::scan()
{
    QVector<Present> found;
    HidBackend *bus = Hid::backend();
    if (!bus)
        return found;
    auto known = [&found](USHORT pid) {
        return std::any_of(found.begin(), found.end(), [pid](const Present &p) { return p.pid == pid; });
    };
    // The bus lists a device once per top-level collection.
    for (const HidDeviceInfo &info : bus->enumerate()) {
        const USHORT pid = info.productId;
        Present p;
        p.pid = pid;
        if (info.vendorId == Products::kVendorId && pid == Products::kKestrelBootPid) {
            p.bootLoader = true;
            p.product = Products::byType(Products::typeOfBootProduct(info.productString));
        } else if (info.vendorId == Products::kOspreyBootVid && pid == Products::kOspreyBootPid) {
            p.bootLoader = true;
            p.product = Products::byType(Products::typeOfBootRelease(info.releaseNumber));
        } else if (info.vendorId == Products::kVendorId && Products::byPid(pid)) {
            p.product = Products::byPid(pid);
            p.viaReceiver = Products::isReceiverPid(pid);
        } else {
            continue;
        }
        if (!known(pid))
            found.append(p);
    }
    std::stable_sort(found.begin(), found.end(), [](const Present &a, const Present &b) {
        return std::make_pair(a.bootLoader, a.viaReceiver) < std::make_pair(b.bootLoader, b.viaReceiver);
    });
    return found;
}

MouseSession::MouseSession() : m_ownBridge(new DCDataHandle)
{
    DCDataHandle::registerMetaTypes();
    attach(m_ownBridge);
}

MouseSession::MouseSession(DCDataHandle *windowBridge) : m_windowBridge(windowBridge)
{
    DCDataHandle::registerMetaTypes();
}

MouseSession::~MouseSession()
{
    detach();
    if (!m_ownBridge)
        return;
    DCDataHandle *own = m_ownBridge;
    const auto drop = [own] {
        own->releaseObject();
        delete own;
    };
    if (m_windowBridge)
        QMetaObject::invokeMethod(m_windowBridge, drop, Qt::BlockingQueuedConnection);
    else
        drop();
}

void MouseSession::onBridge(const std::function<void()> &call)
{
    const auto listened = [this, &call] {
        m_listening = true;
        call();
        m_listening = false;
    };
    if (m_windowBridge)
        QMetaObject::invokeMethod(m_windowBridge, listened, Qt::BlockingQueuedConnection);
    else
        listened();
}

void MouseSession::attach(DCDataHandle *b)
{
    detach();
    m_bridge = b;
    // Made where the bridge lives, and answered there while a call of ours
    // runs (the window's own requests are not ours to record).
    const auto record = [this, b] {
        const auto rec = [this](auto slot) { return [this, slot](auto... values) { if (m_listening) slot(values...); }; };
        m_recording = {
            connect(b, &DCDataHandle::sig_OpenDeviceResult, this, rec([this](bool ok, int type, bool wireless) {
                        m_opened = ok;
                        m_mouseType = type;
                        m_wireless = wireless;
                    }), Qt::DirectConnection),
            connect(b, &DCDataHandle::sig_VersionNumber, this, rec([this](int version) { m_firmware = version; }),
                    Qt::DirectConnection),
            connect(b, &DCDataHandle::sig_SetCurrentConfigure, this,
                    rec([this](int number) { m_configuration = number; }), Qt::DirectConnection),
            connect(b, &DCDataHandle::sig_SetCurrentCpiListValueOnPage, this,
                    rec([this](QList<DWORD> list) { m_cpi = list; }), Qt::DirectConnection),
            connect(b, &DCDataHandle::sig_SetCurrentReportRate, this, rec([this](int index) { m_rateIndex = index; }),
                    Qt::DirectConnection),
            connect(b, &DCDataHandle::sig_SetLightParameterOnPage, this, rec([this](LightColorParam light) {
                        m_light = light;
                        m_hasLight = true;
                    }), Qt::DirectConnection),
            connect(b, &DCDataHandle::sig_CurrentButtonIsOriginalButton, this,
                    rec([this](bool original, int button) { m_buttons[button] = Button{original, 0, 0, 0}; }),
                    Qt::DirectConnection),
            connect(b, &DCDataHandle::sig_TrueMouseValue, this,
                    rec([this](int button, int changeType, int value, int modifiers) {
                        m_buttons[button] = Button{false, changeType, value, modifiers};
                    }), Qt::DirectConnection),
            connect(b, &DCDataHandle::sig_ShowWarningDialog, this, rec([this](int warning) { m_warnings << warning; }),
                    Qt::DirectConnection),
            connect(b, &DCDataHandle::sig_DeviceCannotOpen, this, rec([this](bool permission, const QString &reason) {
                        m_cannotOpenForPermission = permission;
                        m_cannotOpenReason = reason;
                    }), Qt::DirectConnection),
            connect(b, &DCDataHandle::sig_BatteryPower, this, rec([this](DWORD value) { m_battery = int(value); }),
                    Qt::DirectConnection),
        };
    };
    if (m_windowBridge)
        QMetaObject::invokeMethod(m_windowBridge, record, Qt::BlockingQueuedConnection);
    else
        record();
}

void MouseSession::detach()
{
    if (m_recording.isEmpty())
        return;
    const auto forget = [this] {
        for (const QMetaObject::Connection &c : qAsConst(m_recording))
            disconnect(c);
        m_recording.clear();
    };
    if (m_windowBridge)
        QMetaObject::invokeMethod(m_windowBridge, forget, Qt::BlockingQueuedConnection);
    else
        forget();
    m_bridge = nullptr;
}

bool MouseSession::useWindowMouse(USHORT pid)
{
    if (!m_windowBridge)
        return false;
    DCDataHandle::OpenMouse open;
    QMetaObject::invokeMethod(m_windowBridge, [this, &open] { open = m_windowBridge->openMouse(); },
                              Qt::BlockingQueuedConnection);
    if (open.pid != pid)
        return false;
    if (m_bridge != m_windowBridge)
        attach(m_windowBridge);
    if (open.busy) {
        // Its update or pairing has the mouse: nothing else may talk to it now.
        m_opened = false;
        m_busy = true;
        return true;
    }
    m_opened = true;
    m_mouseType = open.mouseType;
    m_wireless = open.wireless;
    m_firmware = open.firmware;
    m_configuration = open.configuration;
    return true;
}

void MouseSession::useOwnBridge()
{
    if (m_ownBridge) {
        if (m_bridge != m_ownBridge)
            attach(m_ownBridge);
        return;
    }
    m_ownBridge = new DCDataHandle;
    m_ownBridge->setPublishesOpenMouse(false);
    m_ownBridge->moveToThread(m_windowBridge->thread());
    attach(m_ownBridge);
}

void MouseSession::forgetLastOpen()
{
    m_opened = false;
    m_configuration = 0;
    m_firmware = 0;
    m_warnings.clear();
    m_cannotOpenReason.clear();
    m_cannotOpenForPermission = false;
    m_busy = false;
}

bool MouseSession::open(USHORT pid)
{
    forgetLastOpen();
    if (useWindowMouse(pid)) {
        // Open already: what it holds is what the window's pages show.
        if (m_opened)
            onBridge([this] {
                m_bridge->setCPIValueOnPage();
                m_bridge->setUsbReportRateOnPage();
                m_bridge->setLightParameterOnPage();
                m_bridge->setMouseButtonOnPage();
            });
        return m_opened;
    }
    if (m_windowBridge)
        useOwnBridge();
    onBridge([this, pid] { m_bridge->slot_OpenDevice(pid, Products::kVendorId); });
    return m_opened;
}

bool MouseSession::identify(USHORT pid)
{
    forgetLastOpen();
    if (useWindowMouse(pid))
        return m_opened;
    if (m_windowBridge)
        useOwnBridge();
    onBridge([this, pid] { m_bridge->openDeviceForIdentity(pid, Products::kVendorId); });
    return m_opened;
}

int MouseSession::battery()
{
    if (!m_opened || !m_wireless)
        return -1;
    m_battery = -1;
    for (int i = 0; i < kBatteryReadings && m_battery < 0; ++i)
        onBridge([this] { m_bridge->slot_GetBatteryPower(); });
    return m_battery;
}

MouseSession::Pairing MouseSession::pair(const std::function<void(int)> &progress, const std::function<bool()> &stop)
{
    DCDataHandle *b = m_bridge;
    Pairing result = Pairing::NoMouse;
    bool started = true;
    QEventLoop loop;
    const auto startConnection = connect(b, &DCDataHandle::sig_startCode, &loop, [&](bool ok) {
        started = ok;
        if (!ok)
            loop.quit();
    });
    const auto finishConnection = connect(b, &DCDataHandle::sig_finishCode, &loop, [&](bool ok) {
        result = ok ? Pairing::Paired : Pairing::NoMouse;
        loop.quit();
    });
    QTimer tick;
    int seconds = 0;
    connect(&tick, &QTimer::timeout, &loop, [&] { progress(++seconds); });
    bool stopped = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, &loop, [&] {
        if (stop && stop()) {
            stopped = true;
            loop.quit();
        }
    });
    // The bridge gives up after its time-out; this is only the backstop.
    QTimer::singleShot(DCDataHandle::kPairingTimeoutMs + 5000, &loop, &QEventLoop::quit);
    onBridge([b] { b->slot_startCode(); });
    // Served, the bridge's answer arrives as an event of this thread's.
    QCoreApplication::sendPostedEvents(&loop);
    if (started) {
        tick.start(1000);
        watch.start(100);
        loop.exec();
    }
    onBridge([b] { b->slot_stopCode(); });
    disconnect(startConnection);
    disconnect(finishConnection);
    if (!started)
        return Pairing::NotStarted;
    // A stop asked as the wait ended anyway still counts, unless a mouse paired.
    stopped = stopped || (stop && stop());
    return stopped && result != Pairing::Paired ? Pairing::Stopped : result;
}

bool MouseSession::unpair()
{
    bool done = false;
    onBridge([this, &done] { done = m_bridge->unpairReceiver(); });
    return done;
}

QList<int> MouseSession::request(const std::function<void(DCDataHandle &)> &call)
{
    m_warnings.clear();
    onBridge([this, &call] { call(*m_bridge); });
    return m_warnings;
}
