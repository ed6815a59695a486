#include "app/PairingFlow.h"

#include "app/HeaderBar.h"
#include "app/PageStack.h"
#include "data/DCDataHandle.h"
#include "model/Warning.h"
#include "pages/CodeWidget.h"
#include "platform/Log.h"

PairingFlow::PairingFlow(PageStack *pages, HeaderBar *header, QObject *parent)
    : QObject(parent), m_pages(pages), m_header(header)
{
    connect(m_pages->pairing(), &CodeWidget::sig_startCode, this, &PairingFlow::startRequested);
    connect(m_pages->pairing(), &CodeWidget::sig_stopCode, this, &PairingFlow::stop);
}

void PairingFlow::connectBridge(DCDataHandle *bridge)
{
    connect(bridge, &DCDataHandle::sig_startCode, this, &PairingFlow::started);
    connect(bridge, &DCDataHandle::sig_finishCode, this, &PairingFlow::finished);
}

bool PairingFlow::isOnPage() const
{
    return m_pages->currentIndex() == PageStack::MatchCodePage;
}

void PairingFlow::goToPage()
{
    m_pages->pairing()->showCodeStep(0);
    m_pages->showPage(PageStack::MatchCodePage);
    m_header->setPageButtonsVisible(false);
}

void PairingFlow::leavePage()
{
    m_pages->pairing()->showCodeStep(0);
    m_pages->showPage(PageStack::SupportPage);
    m_header->setPageButtonsVisible(true);
}

void PairingFlow::stop()
{
    if (!isOnPage())
        return;
    emit stopRequested();
    leavePage();
}

void PairingFlow::started(bool started)
{
    qCDebug(lcApp) << "pairing started" << started;
    m_pages->pairing()->showCodeStep(started ? 1 : 0);
    if (!started)
        emit warning(warningNumber(WarningId::PairingCannotStart));
}

void PairingFlow::finished(bool paired)
{
    qCDebug(lcApp) << "pairing finished" << paired;
    if (isOnPage())
        leavePage();
    else
        m_pages->pairing()->showCodeStep(0);
    emit warning(warningNumber(paired ? WarningId::PairingSucceeded : WarningId::PairingFailed));
}
