#include "device/KorvanUSBDriver.h"

#include "platform/Log.h"

namespace {

// An operation the family's protocol does not have: the caller hears
// "not supported" instead of a success that reached no mouse.
bool notSupported(const char *operation)
{
    qCDebug(lcDevice) << operation << "is not in this family's protocol";
    return false;
}

} // namespace

KorvanUSBDriver::KorvanUSBDriver(QObject *parent) : QObject(parent) {}
KorvanUSBDriver::~KorvanUSBDriver() = default;

// Defaults for a family without the feature: "not supported" (false), nothing touched.
void KorvanUSBDriver::UnInitDevice() {}
void KorvanUSBDriver::SetPidVid(USHORT, USHORT) {}
bool KorvanUSBDriver::WriteMacroBlocks(const QList<MacroRecord> &) { return notSupported("WriteMacroBlocks"); }
bool KorvanUSBDriver::WriteScreenBlock(const BYTE *) { return notSupported("WriteScreenBlock"); }
bool KorvanUSBDriver::ReadScreenBlock(BYTE *) { return notSupported("ReadScreenBlock"); }
bool KorvanUSBDriver::GetProfileDataBlock(BYTE *) { return notSupported("GetProfileDataBlock"); }
bool KorvanUSBDriver::SetProfileDataBlock(const BYTE *) { return notSupported("SetProfileDataBlock"); }
bool KorvanUSBDriver::SetCurrentBank(int) { return notSupported("SetCurrentBank"); }
bool KorvanUSBDriver::GetCurrentBank(DWORD *) { return notSupported("GetCurrentBank"); }
bool KorvanUSBDriver::GetFwVersion(DWORD *) { return notSupported("GetFwVersion"); }
bool KorvanUSBDriver::Reserved(int, int, int) { return notSupported("Reserved"); }
bool KorvanUSBDriver::SendCommandA7() { return notSupported("SendCommandA7"); }
bool KorvanUSBDriver::SendCommandA8() { return notSupported("SendCommandA8"); }
bool KorvanUSBDriver::GetDeviceWord(WORD *) { return notSupported("GetDeviceWord"); }
bool KorvanUSBDriver::GetBatteryRaw(DWORD *) { return notSupported("GetBatteryRaw"); }
bool KorvanUSBDriver::SendCommandAB(int) { return notSupported("SendCommandAB"); }
bool KorvanUSBDriver::ReadBankBlock(BYTE *, int, int) { return notSupported("ReadBankBlock"); }
bool KorvanUSBDriver::WriteBankBlock(const BYTE *, int, int) { return notSupported("WriteBankBlock"); }
bool KorvanUSBDriver::ReadEEPROMAt(BYTE *, int, int, int) { return notSupported("ReadEEPROMAt"); }
bool KorvanUSBDriver::WriteEEPROMAt(const BYTE *, int, int, int) { return notSupported("WriteEEPROMAt"); }
bool KorvanUSBDriver::GetButtonValue(int, DWORD *, int) { return notSupported("GetButtonValue"); }
bool KorvanUSBDriver::SetButtonValue(int, DWORD, int) { return notSupported("SetButtonValue"); }
bool KorvanUSBDriver::GetReportRate(DWORD *, int) { return notSupported("GetReportRate"); }
bool KorvanUSBDriver::SetReportRate(DWORD, int) { return notSupported("SetReportRate"); }
bool KorvanUSBDriver::GetSilentHeight(DWORD *, int) { return notSupported("GetSilentHeight"); }
bool KorvanUSBDriver::SetSilentHeight(DWORD, int) { return notSupported("SetSilentHeight"); }
bool KorvanUSBDriver::GetDPIStageMatrix(DWORD *, int, int) { return notSupported("GetDPIStageMatrix"); }
bool KorvanUSBDriver::SetDPIStageMatrix(const DWORD *, int, int) { return notSupported("SetDPIStageMatrix"); }
bool KorvanUSBDriver::GetDpiLedRateLightIntensity(BYTE *, BYTE *, BYTE *, BYTE *, int) { return notSupported("GetDpiLedRateLightIntensity"); }
bool KorvanUSBDriver::SetDpiLedRateLightIntensity(BYTE, BYTE, BYTE, BYTE, int) { return notSupported("SetDpiLedRateLightIntensity"); }
bool KorvanUSBDriver::GetDpiLed(BYTE *, int) { return notSupported("GetDpiLed"); }
bool KorvanUSBDriver::SetDpiLed(int, int) { return notSupported("SetDpiLed"); }
bool KorvanUSBDriver::GetLightMode(BYTE *, int) { return notSupported("GetLightMode"); }
bool KorvanUSBDriver::SetLightMode(int, int) { return notSupported("SetLightMode"); }
bool KorvanUSBDriver::GetLightSpeed(BYTE *, int) { return notSupported("GetLightSpeed"); }
bool KorvanUSBDriver::SetLightSpeed(int, int) { return notSupported("SetLightSpeed"); }
bool KorvanUSBDriver::GetLightDegree(BYTE *, int) { return notSupported("GetLightDegree"); }
bool KorvanUSBDriver::SetLightDegree(int, int) { return notSupported("SetLightDegree"); }
bool KorvanUSBDriver::GetWord1180(DWORD *, int) { return notSupported("GetWord1180"); }
bool KorvanUSBDriver::SetWord1180(DWORD, int) { return notSupported("SetWord1180"); }
bool KorvanUSBDriver::GetWord1180Byte0(BYTE *, int) { return notSupported("GetWord1180Byte0"); }
bool KorvanUSBDriver::SetWord1180Byte0(int, int) { return notSupported("SetWord1180Byte0"); }
bool KorvanUSBDriver::SetOLEDScreenParameter(int, bool, int) { return notSupported("SetOLEDScreenParameter"); }
bool KorvanUSBDriver::GetWord1180Byte1(BYTE *, int) { return notSupported("GetWord1180Byte1"); }
bool KorvanUSBDriver::SetWord1180Byte1(int, int) { return notSupported("SetWord1180Byte1"); }
bool KorvanUSBDriver::GetLedColor(DWORD *, int, int) { return notSupported("GetLedColor"); }
bool KorvanUSBDriver::SetLedColor(DWORD, int, int) { return notSupported("SetLedColor"); }
bool KorvanUSBDriver::SetLedColorMatrixAll(const DWORD *, int, int) { return notSupported("SetLedColorMatrixAll"); }
bool KorvanUSBDriver::GetBatteryPolled(DWORD *) { return notSupported("GetBatteryPolled"); }
void KorvanUSBDriver::SetWiredWirelessString(const QString &, const QString &) {}
