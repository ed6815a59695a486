#include "app/AnalyticsRelay.h"

#include "app/PageStack.h"
#include "app/UpdateMouseDialog.h"
#include "app/WarningDialog.h"
#include "app/WindowDialogs.h"
#include "data/DCDataHandle.h"
#include "pages/CloudSyncWidget.h"
#include "pages/CodeWidget.h"
#include "pages/DrawDialog.h"
#include "pages/KeySettingDialog.h"
#include "pages/LightSettingWidget.h"
#include "pages/MacroEditWidget.h"
#include "pages/MainSettingWidget.h"

void AnalyticsRelay::relayAll(const PageStack *pages, const WindowDialogs *dialogs, const DCDataHandle *bridge)
{
    relay(pages->mainSetting(), &MainSettingWidget::sig_SendEventMessageToGA);
    relay(pages->lighting(), &LightSettingWidget::sig_SendEventMessageToGA);
    relay(pages->macros(), &MacroEditWidget::sig_SendEventMessageToGA);
    relay(pages->cloud(), &CloudSyncWidget::sig_SendEventMessageToGA);
    relay(pages->pairing(), &CodeWidget::sig_SendUIEventMessageToGA);
    relay(dialogs->keys(), &KeySettingDialog::sig_SendEventMessageToGA);
    relay(dialogs->draw(), &DrawDialog::sig_SendEventMessageToGA);
    relay(dialogs->warnings(), &WarningDialog::sig_SendEventMessageToGA);
    relay(dialogs->update(), &UpdateMouseDialog::sig_SendEventMessageToGA);
    relay(bridge, &DCDataHandle::sig_SendOperationEventMessageToGA);
}
