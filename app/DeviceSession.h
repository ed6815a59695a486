#pragma once
// The mouse the window works with, from its arrival to its removal: the bus
// watch reports it, the bridge is asked to open it, its answer names the
// model and the link, and the start-up read fills the pages. A mouse that
// arrives in its boot loader is not opened but handed to the update view.
// The battery is asked for while a mouse is open; with several mice on the
// bus the title bar's chooser picks the one to open.
#include "platform/WinTypes.h"

#include <QObject>
#include <QString>

class CheckDevice;
class DCDataHandle;
class FirmwareFlow;
class QComboBox;
class QTimer;

class DeviceSession : public QObject
{
    Q_OBJECT
public:
    // `firmware` tells whether a boot loader on the bus is our own update's.
    explicit DeviceSession(const FirmwareFlow *firmware, QObject *parent = nullptr);

    CheckDevice *presence() const { return m_presence; }
    // The bridge's answers (the open, pages filled, the bus watch paused
    // during an update); the requests go out through the window's named signals.
    void connectBridge(DCDataHandle *bridge);
    // The chooser lists the mice present and switches to the one picked.
    void attachChooser(QComboBox *chooser);

    bool isOpen() const { return m_open; }
    // Open, and the start-up read has filled the pages.
    bool isFilled() const { return m_open && !m_fillPending; }
    int mouseType() const { return m_mouseType; }
    bool isWireless() const { return m_wireless; }
    USHORT pid() const { return m_pid; }
    void setPid(USHORT pid) { m_pid = pid; }
    int arrivalCount() const { return m_arrivals; }
    // The open mouse's name as the chooser and the tray give it ("Kestrel (receiver)"); empty without one.
    QString openMouseName() const;
    static QString mouseName(USHORT pid);

    QTimer *batteryTimer() const { return m_batteryTimer; }
    // Nothing open any more (the mouse left, or the program gives it up).
    void markClosed() { m_open = false; }

public slots:
    // The bus watch's report: a mouse arrived (found) or the reported one went away.
    void presenceChanged(bool found, uint pid, uint vid);
    // The bridge's answer to openRequested.
    void openAnswered(bool result, int mouseType, bool wireless);

signals:
    void openRequested(uint pid, uint vid);
    // A mouse waits in its boot loader for an update (model 0: the identity names none).
    void bootLoaderFound(int mouseType);
    // A mouse arrived and is being opened; it went away.
    void arriving();
    void gone();
    void opened(int mouseType, bool wireless);
    // The start-up read of the open mouse is in the pages.
    void filled();
    // The user picked another mouse: what the pages show is not its.
    void switching();

private:
    void loadingEnded();
    void fillChooser();
    bool waitsForUpdate(USHORT pid) const;

    const FirmwareFlow *m_firmware;
    CheckDevice *m_presence;
    QTimer *m_batteryTimer;
    QComboBox *m_chooser = nullptr;
    USHORT m_pid = 0;
    int m_arrivals = 0;
    int m_bootMouseType = 0;
    int m_mouseType = 0;
    bool m_open = false;
    bool m_wireless = false;
    bool m_fillPending = false;
};
