#include "app/DesktopLink.h"

#include "app/FirmwareFlow.h"
#include "app/Notifier.h"
#include "pages/MainSettingWidget.h"
#include "pages/SupportWidget.h"
#include "platform/Autostart.h"
#include "platform/Log.h"
#include "platform/PointerSettings.h"
#include "store/SettingsFiles.h"

#include <QTimer>

DesktopLink::DesktopLink(Notifier *notifier, SupportWidget *support, MainSettingWidget *settings,
                         FirmwareFlow *firmware, QObject *parent)
    : QObject(parent), m_notifier(notifier), m_support(support)
{
    m_notifier->setEnabled(SettingsFiles::notificationsEnabled());
    connect(firmware, &FirmwareFlow::stateChanged, m_notifier, [this](FirmwareFlow::State state) {
        using State = FirmwareFlow::State;
        // The result's box is shown by the same warning a moment later in
        // this turn of the event loop: the desktop hears of it after that.
        if (state == State::Done || state == State::Failed)
            QTimer::singleShot(0, m_notifier, [this, state] { m_notifier->firmwareUpdateEnded(state == State::Done); });
    });
    m_support->setNotificationsEnabled(m_notifier->isEnabled());
    m_support->setAutostartEnabled(Autostart::isEnabled());
    connect(m_support, &SupportWidget::sig_NotificationsChanged, this, [this](bool enabled) {
        m_notifier->setEnabled(enabled);
        SettingsFiles::setNotificationsEnabled(enabled);
    });
    connect(m_support, &SupportWidget::sig_AutostartChanged, this, [this](bool enabled) {
        QString why;
        if (!Autostart::setEnabled(enabled, Autostart::programBesideThisOne(), &why))
            qCWarning(lcApp).noquote() << "autostart could not be changed:" << why;
        // The switch shows what holds now, whatever was asked.
        m_support->setAutostartEnabled(Autostart::isEnabled());
    });
    connect(settings, &MainSettingWidget::sig_SetPointSpeed, this, &DesktopLink::setPointerSpeed);
    connect(settings, &MainSettingWidget::sig_SetTrolleySpeed, this, &DesktopLink::setWheelLines);
}

void DesktopLink::setPointerSpeed(int value)
{
    if (!PointerSettings::system().setPointerSpeed(value))
        qCWarning(lcApp) << "pointer speed not applied" << value;
}

void DesktopLink::setWheelLines(int value)
{
    if (!PointerSettings::system().setWheelLines(value))
        qCWarning(lcApp) << "wheel lines not applied" << value;
}
