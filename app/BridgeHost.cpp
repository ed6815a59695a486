#include "app/BridgeHost.h"

#include "app/ControlService.h"
#include "app/MainWindow.h"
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

void BridgeHost::serve(MainWindow *window)
{
    DCDataHandle *h = m_bridge;
    connect(window, &MainWindow::sig_OpenDevice, h, [h](uint pid, uint vid) { h->slot_OpenDevice(USHORT(pid), USHORT(vid)); });
    connect(window, &MainWindow::sig_GetBatteryPower, h, &DCDataHandle::slot_GetBatteryPower);
    connect(window, &MainWindow::sig_startCode, h, &DCDataHandle::slot_startCode);
    connect(window, &MainWindow::sig_stopCode, h, &DCDataHandle::slot_stopCode);
    connect(window, &MainWindow::sig_LoadFileAndeWriteIntoMouse, h, &DCDataHandle::slot_LoadLocalConfigFileAndWriteIntoMouse,
            Qt::QueuedConnection);
    connect(window, &MainWindow::sig_LoadOnlyMouseFileIntoMouse, h,
            &DCDataHandle::slot_LoadOnlyLocalMouseConfigFileAndWriteIntoMouse, Qt::QueuedConnection);
    connect(window, &MainWindow::sig_TurnOldTxtFileToNewJsonFile, h, &DCDataHandle::slot_TurnOldTxtFileToNewJsonFile);
    connect(window, &MainWindow::sig_ResetAllConfigFile, h, &DCDataHandle::slot_ResetConfigToOriginal);
    connect(window, &MainWindow::sig_ExportConfiguration, h, &DCDataHandle::slot_ExportConfiguration);
    connect(window, &MainWindow::sig_ImportConfiguration, h, &DCDataHandle::slot_ImportConfiguration);
    connect(window, &MainWindow::sig_LoadCurrentConfigImage, h, &DCDataHandle::slot_WriteImageToMouse);
    connect(window, &MainWindow::sig_DissMissAllThings, h, &DCDataHandle::destroyUselessThings);
}

void BridgeHost::start()
{
    m_thread->start(QThread::InheritPriority);
}
