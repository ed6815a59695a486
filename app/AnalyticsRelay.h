#pragma once
// The one road from the program's usage events to the analytics client:
// every page, dialog and the bridge is joined here once, so each user
// action is one event (and none without consent, which the client decides).
#include "analytics/GAnalytics.h"

#include <QObject>

class DCDataHandle;
class PageStack;
class WindowDialogs;

class AnalyticsRelay : public QObject
{
    Q_OBJECT
public:
    explicit AnalyticsRelay(QObject *parent = nullptr) : QObject(parent), m_client(new GAnalytics(this)) {}

    // A source's event signal (category, action, label, screen); joining
    // the same signal twice still sends each event once.
    template <typename Source, typename Signal>
    void relay(const Source *source, Signal signal)
    {
        connect(source, signal, m_client, &GAnalytics::slot_SendEventMessageToGA, Qt::UniqueConnection);
    }
    // Every page, every dialog over them, and the bridge.
    void relayAll(const PageStack *pages, const WindowDialogs *dialogs, const DCDataHandle *bridge);

private:
    GAnalytics *m_client;
};
