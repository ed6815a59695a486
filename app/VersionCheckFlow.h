#pragma once
// Whether a newer HarrierDriver or mouse firmware is offered: the software
// check at every open and on the support page's button, the firmware check
// once the open mouse's version is known, and the warnings each answer
// calls for. A check the user asked for says every outcome; one made by
// itself speaks only of something newer, and not at all once told not to
// remind.
#include <QObject>
#include <QString>

class FirmwareFlow;
class LastVersion;
class SupportWidget;
class WarningDialog;

class VersionCheckFlow : public QObject
{
    Q_OBJECT
public:
    explicit VersionCheckFlow(QObject *parent = nullptr);

    // The support page's check button (it waits while a check runs), the
    // warnings' download offer, and the firmware update's flow around a check.
    void attach(SupportWidget *support, WarningDialog *warnings, FirmwareFlow *firmware);
    // Asks for the newest software; `manual` when the user asked.
    void checkSoftware(bool manual);
    // A check asked for by name: the user's when the support page's button asked last.
    void checkRequested();
    bool isManual() const { return m_manual; }
    // The open mouse's firmware version was read (0: none open, or unread).
    void firmwareRead(int mouseType, int version);
    int firmwareVersion() const { return m_firmwareVersion; }

    // The answers, as the version client gives them; public for the window's named slots.
    void softwareAnswered(int rCode, const QString &message, const QString &version, const QString &path);
    void firmwareAnswered(int rCode, const QString &version);

signals:
    // The support page's button asked for a check.
    void checkAsked();
    // The software check is over, either way (the support page's button comes back).
    void softwareCheckEnded();
    // A newer software is there to download from path.
    void downloadOffered(QString path);
    void warning(int warning);
    void warningWithMessage(int warning, QString message);
    // Around the firmware check, for the firmware update's flow.
    void firmwareCheckStarted();
    void firmwareCheckEnded();

private:
    LastVersion *m_software = nullptr;
    LastVersion *m_firmware = nullptr;
    bool m_manual = false;
    bool m_manualNext = false;
    int m_firmwareVersion = 0;
};
