#include "app/DeviceSession.h"

#include "app/FirmwareFlow.h"
#include "app/UpdateMouseDialog.h"
#include "data/DCDataHandle.h"
#include "device/CheckDevice.h"
#include "model/ProductTable.h"
#include "platform/Log.h"
#include "platform/Process.h"
#include "store/TextTable.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QTimer>

namespace {

// The Osprey family's updater: while it runs, the boot loader on the bus is its.
const char kUpdaterProgram[] = "KorvanUpdataOnce.exe";

} // namespace

DeviceSession::DeviceSession(const FirmwareFlow *firmware, QObject *parent)
    : QObject(parent), m_firmware(firmware), m_presence(new CheckDevice(this)), m_batteryTimer(new QTimer(this))
{
    m_batteryTimer->setTimerType(Qt::CoarseTimer);
    m_batteryTimer->setInterval(3000);
    connect(m_presence, &CheckDevice::sigFound, this, &DeviceSession::presenceChanged);
    connect(m_presence, &CheckDevice::sigBlootDescriptor, this, [this](int mouseType) { m_bootMouseType = mouseType; });
    connect(m_presence, &CheckDevice::sigMiceChanged, this, &DeviceSession::fillChooser);
}

void DeviceSession::connectBridge(DCDataHandle *bridge)
{
    connect(bridge, &DCDataHandle::sig_OpenDeviceResult, this, &DeviceSession::openAnswered);
    connect(bridge, &DCDataHandle::sig_EndLoadingDialog, this, &DeviceSession::loadingEnded);
    // The bus is left alone while a firmware image is sent.
    connect(bridge, &DCDataHandle::sig_StartCheckDeviceTimer, m_presence, &CheckDevice::startTheTimer);
    connect(bridge, &DCDataHandle::sig_StopCheckDeviceTimer, m_presence, &CheckDevice::stopTheTimer);
}

bool DeviceSession::waitsForUpdate(USHORT pid) const
{
    if (pid == Products::kOspreyBootPid)
        return !Process::isRunning(QLatin1String(kUpdaterProgram));
    return pid == Products::kKestrelBootPid && !m_firmware->ownsBootLoader();
}

void DeviceSession::presenceChanged(bool found, uint pid, uint vid)
{
    qCDebug(lcApp).noquote() << (found ? "mouse found:" : "mouse gone:")
                             << QString::asprintf("vid %x, pid %x", vid, pid);
    m_pid = USHORT(pid);
    if (!found) {
        m_bootMouseType = 0;
        m_open = false;
        m_batteryTimer->stop();
        emit gone();
        return;
    }
    if (waitsForUpdate(m_pid)) {
        // The boot loader's own identity names the model; when it names
        // none, the user chooses rather than a stale model being flashed.
        emit bootLoaderFound(m_bootMouseType);
        return;
    }
    ++m_arrivals;
    emit arriving();
    emit openRequested(pid, vid);
    m_batteryTimer->start();
}

void DeviceSession::openAnswered(bool result, int mouseType, bool wireless)
{
    qCDebug(lcApp) << "open answered" << result << mouseType << wireless;
    if (!result)
        return;
    m_open = true;
    // The model comes with the bridge's answer, not from the process-wide value the bridge's thread writes.
    m_mouseType = mouseType;
    m_wireless = wireless;
    m_fillPending = true;
    fillChooser();
    emit opened(mouseType, wireless);
}

void DeviceSession::loadingEnded()
{
    if (!m_open || !m_fillPending)
        return;
    m_fillPending = false;
    // Said once per open: the start-up bench times the program by this line.
    qCInfo(lcApp) << "settings page filled";
    emit filled();
}

QString DeviceSession::mouseName(USHORT pid)
{
    const ProductInfo *product = Products::byPid(pid);
    if (!product)
        return QString();
    const int form = Products::isReceiverPid(pid) ? TextTable::TextChooserReceiver : TextTable::TextChooserCable;
    return TextTable::text(form).arg(UpdateMouseDialog::displayName(QLatin1String(product->name)));
}

QString DeviceSession::openMouseName() const
{
    return m_open ? mouseName(m_pid) : QString();
}

void DeviceSession::attachChooser(QComboBox *chooser)
{
    m_chooser = chooser;
    chooser->setAccessibleName(TextTable::text(TextTable::TextChooserName));
    connect(chooser, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        const auto pid = USHORT(m_chooser->itemData(index).toUInt());
        if (pid == 0 || (m_open && pid == m_pid))
            return;
        // The mouse open now is reported gone and the chosen one found: the
        // bridge closes the first after what it is still writing, then opens
        // the other with its own profiles.
        emit switching();
        m_presence->setPreferredPid(pid);
        m_presence->checkDeviceOnce();
    });
    fillChooser();
}

void DeviceSession::fillChooser()
{
    if (!m_chooser)
        return;
    const QList<USHORT> mice = m_presence->presentMice();
    const QSignalBlocker quiet(m_chooser);
    m_chooser->clear();
    for (USHORT pid : mice)
        m_chooser->addItem(mouseName(pid), uint(pid));
    const int current = m_chooser->findData(uint(m_pid));
    m_chooser->setCurrentIndex(current >= 0 ? current : 0);
    // With one mouse there is nothing to choose.
    m_chooser->setVisible(mice.size() > 1);
}
