#pragma once
// The header's battery: an icon for the charge (or charging, full, no
// reading) and the percent beside it. It shows for a mouse behind its
// receiver once a reading has come in, never for one on its cable, whose
// charge is not reported.
#include "platform/WinTypes.h"

#include <QObject>
#include <QString>

class QLabel;
class QWidget;

class BatteryIndicator : public QObject
{
    Q_OBJECT
public:
    // Makes the two labels (BatteryLabel, BatteryPercentLabel) in parent, hidden.
    explicit BatteryIndicator(QWidget *parent);

    QLabel *icon() const { return m_icon; }
    QLabel *percentLabel() const { return m_percent; }

    // A reading from the bridge: percent 1..100, or 101 charging, 102 full,
    // 103 no valid reading, 0 empty. Other values are ignored.
    void setValue(DWORD value);
    // A mouse opened (wireless: behind its receiver) or gone (open false): no reading yet.
    void setMouse(bool open, bool wireless);
    // "80%" once a reading with a percent came in; empty otherwise.
    QString percent() const;
    bool isKnown() const { return m_known; }

private:
    void setLook(const QString &image, const QString &percent);
    void showOrHide();

    QLabel *m_icon;
    QLabel *m_percent;
    bool m_open = false;
    bool m_wireless = false;
    bool m_known = false; // a reading came in since the mouse was opened
};
