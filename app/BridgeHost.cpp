#include "app/BridgeHost.h"

#include "app/ControlService.h"
#include "data/DCDataHandle.h"
#include "device/fwupdate/FirmwareTransfer.h"

#include <QThread>

BridgeHost::BridgeHost(QObject *parent) : QObject(parent)
{
    DCDataHandle::registerMetaTypes();
    m_bridge = new DCDataHandle;
    m_bridge->setFirmwareTransferMaker(FirmwareTransfers::shipped());
    m_thread = new QThread(this);
    m_thread->setObjectName(QStringLiteral("DCDataHandle"));
    m_bridge->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_bridge, &QObject::deleteLater);
    // harrierctl and scripts reach the mice through this bridge too.
    m_control = new ControlService(m_bridge, this);
    m_control->start();
}

BridgeHost::~BridgeHost()
{
    m_control->shutDown();
    // The bridge finishes the request it is running; its thread then deletes it.
    m_thread->quit();
    m_thread->wait();
}

void BridgeHost::start()
{
    m_thread->start(QThread::InheritPriority);
}
