#pragma once
// The object behind "zolmprobe.SysInfo": each call builds its formatter, renders and hands
// the text back; nothing is kept between calls. [any thread]

#include "platform/com/ComObject.h"
#include "reporter/probe/ISysInfo.h"

namespace probe {

class CSysInfo final : public com::ComObject<ISysInfo> {
 public:
  HRESULT GetSystemInformation(BSTR format, BSTR* pVal) override;
  HRESULT GetFileInformation(BSTR search, BSTR folder, long recursive, BSTR format, BSTR* pVal) override;
  HRESULT GetRegistryInformation(BSTR key, long recursive, BSTR format, BSTR* pVal) override;
  HRESULT GetProcessInfo(BSTR format, BSTR* pVal) override;
};

} // namespace probe
