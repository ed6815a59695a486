#pragma once
// Whether a newer HarrierDriver or mouse firmware is offered: the software
// check at every open and on the support page's button, the firmware check
// once the open mouse's version is known, and the warnings each answer
// calls for. A check the user asked for says every outcome; one made by
// itself speaks only of something newer, and not at all once told not to
// remind.
#include <QObject>
#include <QString>

class LastVersion;

class VersionCheckFlow : public QObject
{
    Q_OBJECT
public:
    explicit VersionCheckFlow(QObject *parent = nullptr);

    // Asks for the newest software; `manual` when the user asked.
    void checkSoftware(bool manual);
    bool isManual() const { return m_manual; }
    // The open mouse's firmware version was read (0: none open, or unread).
    void firmwareRead(int mouseType, int version);
    int firmwareVersion() const { return m_firmwareVersion; }

    // The answers, as the version client gives them; public for the window's named slots.
    void softwareAnswered(int rCode, const QString &message, const QString &version, const QString &path);
    void firmwareAnswered(int rCode, const QString &version);

signals:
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
    int m_firmwareVersion = 0;
};
