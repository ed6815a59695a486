#pragma once
// The window's pages, one shown at a time: the settings page from the start,
// the others built with it but joining once the window has been painted (so
// the style sheet reaches them after the window can be seen). It hands the
// open mouse's model to the pages that follow it, and takes their input
// away while what they show is not the mouse's.
#include <QList>
#include <QStackedWidget>

class BridgePage;
class CloudSyncWidget;
class CodeWidget;
class LightSettingWidget;
class MacroEditWidget;
class MainSettingWidget;
class SupportWidget;

class PageStack : public QStackedWidget
{
    Q_OBJECT
public:
    enum Page { MainSettingPage = 0, LightSettingPage, MacroEditPage, SupportPage, CloudSyncPage, MatchCodePage };

    explicit PageStack(QWidget *parent = nullptr);
    ~PageStack() override;

    MainSettingWidget *mainSetting() const { return m_main; }
    LightSettingWidget *lighting() const { return m_light; }
    MacroEditWidget *macros() const { return m_macros; }
    SupportWidget *support() const { return m_support; }
    CloudSyncWidget *cloud() const { return m_cloud; }
    CodeWidget *pairing() const { return m_code; }
    // Every page that talks to the bridge.
    QList<BridgePage *> bridgePages() const;

    // The pages still waiting to join, and joining them (in page order, so
    // each sits at its fixed index); `attached` follows.
    bool hasDeferredPages() const { return !m_deferred.isEmpty(); }
    void attachDeferredPages();
    // Shows a page, joining the others first when it is one of them.
    void showPage(int page);

    // The settings pages only: the support page and the dialogs stay usable.
    void setTakesInput(bool take);
    bool takesInput() const;
    // The open mouse's model (0: none) to the pages that follow it.
    void setMouseType(int mouseType);

signals:
    void attached();

private:
    MainSettingWidget *m_main;
    LightSettingWidget *m_light;
    MacroEditWidget *m_macros;
    SupportWidget *m_support;
    CloudSyncWidget *m_cloud;
    CodeWidget *m_code;
    QList<QWidget *> m_deferred; // built and connected, not yet in the stack
};
