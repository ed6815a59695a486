#pragma once
// The open mouse's five configurations as the user meets them: the profile
// bar's buttons and the tray's menu choose one, which is loaded into the
// mouse; the bridge says which one the mouse holds; the bar's menu exports
// and imports one; the restore button asks before the factory settings
// come back. The bar, the tray's mark and the settings page always show
// the same configuration.
#include <QObject>
#include <QString>

class DCDataHandle;
class MainSettingWidget;
class ProfileBar;
class TrayFlow;

class ProfileFlow : public QObject
{
    Q_OBJECT
public:
    ProfileFlow(ProfileBar *bar, TrayFlow *tray, MainSettingWidget *settings, QObject *parent = nullptr);
    // The bridge's answers: the configuration the mouse holds, export,
    // import and reset results. The requests go out through the window's
    // own named signals.
    void connectBridge(DCDataHandle *bridge);

    int current() const;
    // The user chose configuration n (a usage event), which is then selected.
    void choose(int n);
    // Marks n everywhere and loads it into the mouse; 0 or beyond 5 does nothing.
    void select(int n);
    // Marks n everywhere without writing the mouse.
    void show(int n);
    // A downloaded configuration arrived: its text files are converted, then n is loaded.
    void loadAfterDownload(int n);
    // The restore button: the user is asked first.
    void askReset();
    // The user agreed: every configuration back to the factory's.
    void reset();

signals:
    void loadRequested(int n);
    void convertRequested();
    void resetRequested();
    void exportRequested(int n, QString path);
    void importRequested(int n, QString path);
    // The configuration shown changed.
    void shown(int n);
    void warning(int warning);
    void warningWithMessage(int warning, QString message);
    void usage(QString category, QString action, QString label, QString screen);

private:
    void sendEvent(const QString &action, const QString &label = QString());

    ProfileBar *m_bar;
    TrayFlow *m_tray;
    MainSettingWidget *m_settings;
};
