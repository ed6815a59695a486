#include "device/USBDriverManger.h"

#include "platform/Log.h"

USBDriverManger::USBDriverManger(QObject *parent) : QObject(parent) {}
USBDriverManger::~USBDriverManger() = default;

namespace {

// An operation this family's manager does not have: says so and answers
// that nothing was done, rather than a success that would hide it.
bool notSupported(const char *operation)
{
    qCDebug(lcDevice) << operation << "is not supported by this family";
    return false;
}

} // namespace

// Defaults for a family without the feature: "not supported" (false), nothing touched.
void USBDriverManger::UnInitDevice() {}
bool USBDriverManger::SetCurrentBank(int) { return notSupported("SetCurrentBank"); }
bool USBDriverManger::GetCurrentBank(DWORD *) { return notSupported("GetCurrentBank"); }
bool USBDriverManger::GetReportRate(DWORD *, int) { return notSupported("GetReportRate"); }
bool USBDriverManger::SetReportRate(int, int) { return notSupported("SetReportRate"); }
bool USBDriverManger::GetSilentHeight(DWORD *, int) { return notSupported("GetSilentHeight"); }
bool USBDriverManger::SetSilentHeight(int, int) { return notSupported("SetSilentHeight"); }
bool USBDriverManger::GetCPIStageMatrix(DWORD *, int) { return notSupported("GetCPIStageMatrix"); }
bool USBDriverManger::SetDPIStageMatrix(int, int, int) { return notSupported("SetDPIStageMatrix"); }
bool USBDriverManger::SetCPIList(const CpiList &, int) { return notSupported("SetCPIList"); }
bool USBDriverManger::GetFireByte1(BYTE *, int) { return notSupported("GetFireByte1"); }
bool USBDriverManger::SetFireByte1(int, int) { return notSupported("SetFireByte1"); }
bool USBDriverManger::SetMouseColor(int, int, int, COLORREF, COLORREF, COLORREF, bool, int) { return notSupported("SetMouseColor"); }
bool USBDriverManger::GetLightParameter(LightColorParam *, int) { return notSupported("GetLightParameter"); }
bool USBDriverManger::SetMouseColorList(bool, const ColorList &, int) { return notSupported("SetMouseColorList"); }
bool USBDriverManger::SetMouseLightMode(bool, int) { return notSupported("SetMouseLightMode"); }
bool USBDriverManger::SetMouseLightDegree(bool, int) { return notSupported("SetMouseLightDegree"); }
bool USBDriverManger::SetMouseBreathSpeed(bool, int) { return notSupported("SetMouseBreathSpeed"); }
bool USBDriverManger::SetChangeButtonToKey(int, uint, int, int, int) { return notSupported("SetChangeButtonToKey"); }
bool USBDriverManger::WriteSingleMacro(int, const QString &) { return notSupported("WriteSingleMacro"); }
bool USBDriverManger::WriteListMacro(const QStringList &) { return notSupported("WriteListMacro"); }
bool USBDriverManger::SetChangeButtonToMacro(int, int, uint) { return notSupported("SetChangeButtonToMacro"); }
bool USBDriverManger::WriteImageToMouse(int, const QString &, int, int) { return notSupported("WriteImageToMouse"); }
bool USBDriverManger::ReadImageFromMouse(int, QImage *) { return notSupported("ReadImageFromMouse"); }
bool USBDriverManger::SetScreenWord(int, int, int) { return notSupported("SetScreenWord"); }
bool USBDriverManger::ReadBankExtras(DWORD *, int) { return notSupported("ReadBankExtras"); }
bool USBDriverManger::GetMousePid(int *) { return notSupported("GetMousePid"); }
bool USBDriverManger::SetOLEDScreenParameter(int) { return notSupported("SetOLEDScreenParameter"); }
bool USBDriverManger::SetOLEDScreenLightIntensity(int) { return notSupported("SetOLEDScreenLightIntensity"); }
void USBDriverManger::SetMouseTypeName(const QString &) {}
bool USBDriverManger::CompareMouseAndLocalFileData(int *) { return notSupported("CompareMouseAndLocalFileData"); }
bool USBDriverManger::GetProfileData() { return notSupported("GetProfileData"); }
bool USBDriverManger::SetProfileData() { return notSupported("SetProfileData"); }
bool USBDriverManger::GetFwVersion(DWORD *) { return notSupported("GetFwVersion"); }
bool USBDriverManger::SetCurrentConfigNumber(int) { return notSupported("SetCurrentConfigNumber"); }
bool USBDriverManger::LoadConfigFileByNumber(int) { return notSupported("LoadConfigFileByNumber"); }
bool USBDriverManger::LoadOnlyMouseConfigFileByNumber(int) { return notSupported("LoadOnlyMouseConfigFileByNumber"); }
void USBDriverManger::SaveConfigFileByConfigureNumber(int) {}
bool USBDriverManger::SaveProfileToConfig1() { return notSupported("SaveProfileToConfig1"); }
bool USBDriverManger::GetBatteryPower(DWORD *) { return notSupported("GetBatteryPower"); }
int USBDriverManger::GetOLEDScreenParameter() { return 0; }
void USBDriverManger::TurnOldTxtFileToNewJsonFile() {}
void USBDriverManger::TurnNewFileToOldFile() {}
void USBDriverManger::RemoveOldTxtFile() {}
int USBDriverManger::GetOLEDScreenLightIntensity() { return 1; }
int USBDriverManger::GetErrorCount() { return 1; }
bool USBDriverManger::IsDeviceLost() { return false; }
void USBDriverManger::CheckAllMouseButtonIsOriginalMouseButton() {}
