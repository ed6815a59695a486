#include "app/PageStack.h"

#include "model/ProductTable.h"
#include "pages/CloudSyncWidget.h"
#include "pages/CodeWidget.h"
#include "pages/LightSettingWidget.h"
#include "pages/MacroEditWidget.h"
#include "pages/MainSettingWidget.h"
#include "pages/SupportWidget.h"

PageStack::PageStack(QWidget *parent)
    : QStackedWidget(parent), m_main(new MainSettingWidget), m_light(new LightSettingWidget),
      m_macros(new MacroEditWidget), m_support(new SupportWidget), m_cloud(new CloudSyncWidget), m_code(new CodeWidget)
{
    setObjectName(QStringLiteral("stackedWidget"));
    addWidget(m_main);
    m_deferred = {m_light, m_macros, m_support, m_cloud, m_code};
}

PageStack::~PageStack()
{
    // Pages that never joined are nobody's children.
    qDeleteAll(m_deferred);
}

QList<BridgePage *> PageStack::bridgePages() const
{
    return {m_main, m_light, m_macros, m_support, m_cloud, m_code};
}

void PageStack::attachDeferredPages()
{
    if (m_deferred.isEmpty())
        return;
    for (QWidget *page : qAsConst(m_deferred))
        addWidget(page);
    m_deferred.clear();
    emit attached();
}

void PageStack::showPage(int page)
{
    if (page != MainSettingPage)
        attachDeferredPages();
    setCurrentIndex(page);
}

void PageStack::setTakesInput(bool take)
{
    for (QWidget *page : {static_cast<QWidget *>(m_main), static_cast<QWidget *>(m_light), static_cast<QWidget *>(m_macros)})
        page->setEnabled(take);
}

bool PageStack::takesInput() const
{
    return m_main->isEnabled();
}

void PageStack::setMouseType(int mouseType)
{
    m_cloud->setMouseType(mouseType);
    if (mouseType == 0)
        return;
    m_macros->setMouseType(mouseType);
    m_light->setMouseType(mouseType);
    m_main->setMouseType(mouseType);
    m_light->setKestrelLayout(Products::usesKestrelLightPage(mouseType));
}
