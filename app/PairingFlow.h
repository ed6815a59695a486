#pragma once
// Pairing a mouse with its receiver, as the window runs it: the support
// page leads to the pairing page (the page buttons hide meanwhile), the
// page's start goes to the bridge, whose poll reports the start and the
// result; leaving the page, or the mouse leaving, stops the search.
#include <QObject>

class DCDataHandle;
class HeaderBar;
class PageStack;

class PairingFlow : public QObject
{
    Q_OBJECT
public:
    PairingFlow(PageStack *pages, HeaderBar *header, QObject *parent = nullptr);
    void connectBridge(DCDataHandle *bridge);

    bool isOnPage() const;
    void goToPage();
    // Back to the support page, the search stopped (nothing when not on the pairing page).
    void stop();
    // The bridge's answers: the search started (or could not), and its result.
    void started(bool started);
    void finished(bool paired);

signals:
    void startRequested();
    void stopRequested();
    void warning(int warning);

private:
    void leavePage();

    PageStack *m_pages;
    HeaderBar *m_header;
};
