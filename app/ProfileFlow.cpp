#include "app/ProfileFlow.h"

#include "app/ProfileBar.h"
#include "app/TrayFlow.h"
#include "data/DCDataHandle.h"
#include "model/Warning.h"
#include "pages/MainSettingWidget.h"
#include "platform/Log.h"
#include "store/SettingsFiles.h"
#include "store/TextTable.h"

#include <QFile>

ProfileFlow::ProfileFlow(ProfileBar *bar, TrayFlow *tray, MainSettingWidget *settings, QObject *parent)
    : QObject(parent), m_bar(bar), m_tray(tray), m_settings(settings)
{
    connect(m_bar, &ProfileBar::resetClicked, this, &ProfileFlow::askReset);
    connect(m_bar, &ProfileBar::exportChosen, this, &ProfileFlow::exportRequested);
    connect(m_bar, &ProfileBar::importChosen, this, &ProfileFlow::importRequested);
    connect(m_bar, &ProfileBar::nothingToExport, this, [this](int n) {
        emit warningWithMessage(warningNumber(WarningId::FailedWithReason),
                                TextTable::textWith(TextTable::TextConfigNothingToExport, QString::number(n)));
    });
    connect(m_tray, &TrayFlow::configurationChosen, this, &ProfileFlow::choose);
    m_tray->markConfiguration(m_bar->current());
}

void ProfileFlow::connectBridge(DCDataHandle *h)
{
    connect(h, &DCDataHandle::sig_SetCurrentConfigure, this, &ProfileFlow::show);
    const auto tell = [this](bool ok, const QString &message) {
        emit warningWithMessage(warningNumber(ok ? WarningId::Notice : WarningId::FailedWithReason), message);
    };
    connect(h, &DCDataHandle::sig_ConfigurationExported, this, tell);
    connect(h, &DCDataHandle::sig_ConfigurationImported, this, tell);
    connect(h, &DCDataHandle::sig_FactorySettingsRestored, this, [this] {
        emit warningWithMessage(warningNumber(WarningId::Notice), TextTable::text(TextTable::TextFactoryRestored));
    });
}

int ProfileFlow::current() const
{
    return m_bar->current();
}

void ProfileFlow::choose(int n)
{
    sendEvent(QStringLiteral("ConfigureButton"), TextTable::text(TextTable::TextConfiguration + n));
    select(n);
}

void ProfileFlow::select(int n)
{
    if (n < 1 || n > ProfileBar::kConfigCount)
        return;
    show(n);
    emit loadRequested(n);
}

void ProfileFlow::show(int n)
{
    if (!m_bar->showCurrent(n)) {
        qCWarning(lcApp) << "configuration out of range" << n;
        return;
    }
    m_settings->setCurrentConfigNumber(n);
    m_tray->markConfiguration(n);
    emit shown(n);
}

void ProfileFlow::loadAfterDownload(int n)
{
    // Queued to the bridge in this order, so the profiles are converted before one is loaded.
    emit convertRequested();
    select(n);
}

void ProfileFlow::askReset()
{
    sendEvent(QStringLiteral("ResetToOriginalButton"), TextTable::text(TextTable::TextRestoreFactory));
    emit warning(warningNumber(WarningId::ResetToFactory));
}

void ProfileFlow::reset()
{
    sendEvent(QStringLiteral("ResetMouse"));
    emit resetRequested();
    if (QFile::exists(SettingsFiles::highestFunctionIniPath()))
        SettingsFiles::removeHighestFunctionIni();
}

void ProfileFlow::sendEvent(const QString &action, const QString &label)
{
    emit usage(QStringLiteral("MainWindow"), action, label, QStringLiteral("MainWindow"));
}
