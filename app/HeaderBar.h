#pragma once
// The window's header: the model's logo, one button per page, and the open
// mouse's connection and battery. It says which page was asked for; the
// window decides what showing it means.
#include "platform/WinTypes.h"

#include <QList>
#include <QWidget>

class BatteryIndicator;
class QLabel;
class QPushButton;

class HeaderBar : public QWidget
{
    Q_OBJECT
public:
    explicit HeaderBar(QWidget *parent = nullptr);

    // The pages in button order; index = the window's page number.
    static constexpr int kPageCount = 5;

    // Marks the button of the page shown (none for a page without a button).
    void setSelectedPage(int page);
    // Hidden while the pairing steps fill the window; disabled while a macro records.
    void setPageButtonsVisible(bool visible);
    void setPageButtonsEnabled(bool enabled);
    // The open mouse's logo and connection; battery readings go to battery().
    void showMouse(int mouseType, bool wireless);
    BatteryIndicator *battery() const { return m_battery; }

signals:
    void pageRequested(int page);

private:
    QList<QPushButton *> m_pageButtons;
    QLabel *m_logoLabel = nullptr;
    QLabel *m_wireStateLabel = nullptr;
    BatteryIndicator *m_battery = nullptr;
};
