#pragma once
// A Kestrel-family firmware update, on the bridge's thread: the user's
// request is checked (not too many tries, not through the receiver), the
// bus watch paused, the image handed to a transfer on a thread of its own,
// its progress passed on as whole percentages and its result said once,
// after which the bus is watched again. The Osprey family updates itself
// through its driver; only its result comes through here.
#include "device/fwupdate/FirmwareTransfer.h"

#include <QObject>
#include <QString>
#include <memory>

class FirmwareUpdateRun;

class FirmwareJob : public QObject
{
    Q_OBJECT
public:
    // Requests beyond this many in one run are refused ("too many updates").
    static constexpr int kMaxRequests = 36;

    explicit FirmwareJob(QObject *parent = nullptr);
    ~FirmwareJob() override;

    void setTransferMaker(FirmwareTransferMaker maker) { m_maker = std::move(maker); }
    // While a request is being taken in.
    bool isBusy() const { return m_busy; }

    // The user asked to update the model named `mouseType` from the image at
    // `path`; `wireless`: the mouse is reached through its receiver.
    void request(const QString &path, const QString &mouseType, bool wireless);
    // Sends the image: the Kestrel family's models get their device paths.
    void start(const QString &path, const QString &mouseType);
    // The update's result, from the transfer or from the Osprey family's driver.
    void finish(bool ok);

signals:
    void warning(int warning);
    // The bus watch pauses while the image is sent and resumes after.
    void presencePaused();
    void presenceResumed();
    void progress(int percent);
    // The progress view's end (any result), and the view's close (success, or refused through the receiver).
    void transferEnded();
    void viewClosed();
    // The image, as handed to the running transfer.
    void imageSent(QString path);
    // Usage events: "FirmwareUpdateSucceeded", "FirmwareUpdateFailed".
    void event(const QString &action);
    // The transfer's own result came in: the mouse went through its boot loader.
    void transferFinished();

private:
    void transferResult(const FirmwareTransfer *from, bool ok);

    FirmwareTransferMaker m_maker;
    std::unique_ptr<FirmwareUpdateRun> m_run;
    int m_requests = 0;
    bool m_busy = false;
};
