#pragma once
// The numbered boxes the window shows, one name each. The numbers are the
// ones every signal carries (`sig_ShowWarningDialog(int)` and its kin) and
// the warning box's table is keyed by, so they never change; code names
// them through this enum and passes warningNumber() where a signal wants
// the number.
enum class WarningId : int {
    ResetToFactory = 0,           // restore the factory settings?
    NewerSoftware = 1,            // a newer version (automatic check)
    UploadConfirm = 2,            // upload the settings to the cloud?
    LogOutConfirm = 3,            // log out?
    DownloadConfirm = 4,          // download the settings from the cloud?
    OnlyLeftButton = 6,           // one button must keep the left click
    UpdateFailed = 7,             // the firmware update failed
    UpdateSucceeded = 8,          // the firmware update succeeded
    NeedsLogIn = 10,              // the cloud needs a log-in
    UpdateStarting = 13,          // the update starts: do not unplug
    TooManyUpdates = 14,          // too many update attempts
    Notice = 15,                  // a notice: the cloud upload is done, or the message given
    DownloadDone = 16,            // the cloud download is done
    FailedWithReason = 17,        // something failed: the message gives the reason
    FirmwareNeedsRepair = 25,     // the firmware needs a repair
    FirmwareTooOld = 26,          // the firmware is too old
    MacroTooLong = 27,            // the macro is too long
    LogInExpired = 28,            // the log-in has expired
    MustClose = 31,               // the program must close
    ReadOrWrite = 32,             // reading or writing the mouse failed
    ReceiverFindsNoMouse = 33,    // the receiver finds no mouse: pair?
    DownloadFirmware = 34,        // download and install the firmware?
    NewerFirmware = 35,           // newer firmware is available
    MacroListWritten = 37,        // the macro list is in the mouse
    NoMatchingConfiguration = 38, // the mouse matches no stored configuration
    UpdateNow = 39,               // update the firmware now?
    UpdateNeedsCable = 40,        // updating needs the cable
    UpdateNowOspreyFamily = 41,    // update the firmware now (the other families' updater)?
    PairingFailed = 42,           // pairing failed
    PlaybackNotAllowed = 43,      // this button cannot play a macro while held
    ReceiverPairedElsewhere = 44, // the receiver is paired with another model
    PairingCannotStart = 45,      // pairing could not start
    PairingSucceeded = 46,        // pairing succeeded
    RestartConfirm = 47,          // restart the program?
    FirmwareRepair = 48,          // repair the firmware?
    MacroWithoutEvents = 50,      // the macro has no events
    ListedMacroWithoutEvents = 51, // a macro of the list has no events
    NewerSoftwareOnRequest = 52,  // a newer version (checked by hand)
    SoftwareUpToDate = 53,        // the program is up to date
    VersionCheckFailed = 54,      // the version check failed: the server's message
};

constexpr int warningNumber(WarningId warning)
{
    return static_cast<int>(warning);
}
