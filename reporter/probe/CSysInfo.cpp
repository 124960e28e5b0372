/*
 * Answers four queries about the machine, its files, its registry and the calling process. Each
 * method checks `pVal`, builds a formatter on the stack and passes it to Run with the caller's
 * format or a default. Run parses before it renders, because rendering needs the parsed format,
 * and then copies the whole output into a new BSTR.
 */
#include "reporter/probe/CSysInfo.h"

#include "content/navigation/BstrText.h"
#include "platform/com/Border.h"
#include "reporter/probe/CFileInfo.h"
#include "reporter/probe/CProcessInfo.h"
#include "reporter/probe/CRegistryInfo.h"
#include "reporter/probe/CSystemInfo.h"

namespace probe {
namespace {

std::string OrDefault(BSTR text, const char* fallback) {
  std::string value = navigation::BstrText(text);
  return value.empty() ? fallback : value;
}

/// Parses, renders and hands the output back; a formatter that fails (out of memory) gives
/// an empty text and E_FAIL.
template <class Formatter, class RenderCall>
HRESULT Run(Formatter& formatter, const std::string& format, BSTR* pVal, RenderCall render) {
  const HRESULT hr = com::CallAtBorder([&] {
    formatter.Parse(format);
    render();
    *pVal = navigation::NewBstr(formatter.Output());
    return S_OK;
  });
  // The BSTR is assigned as the last step of the call above, so after a failure there is no
  // earlier text to free, and whatever the error was, the caller sees E_FAIL.
  if (FAILED(hr)) *pVal = SysAllocString(L"");
  return FAILED(hr) ? E_FAIL : S_OK;
}

} // namespace

HRESULT CSysInfo::GetSystemInformation(BSTR format, BSTR* pVal) {
  if (!pVal) return E_FAIL;
  CSystemInfo formatter;
  return Run(formatter, OrDefault(format, "%C\n%O\n%R\n%D\n%P\n"), pVal, [&] { formatter.Render(); });
}

HRESULT CSysInfo::GetFileInformation(BSTR search, BSTR folder, long recursive, BSTR format, BSTR* pVal) {
  if (!pVal) return E_FAIL;
  CFileInfo formatter(navigation::BstrText(folder), recursive != 0);
  const std::string patterns = OrDefault(search, "*.dll,*.exe");
  return Run(formatter, OrDefault(format, "%n - %V\n"), pVal, [&] { formatter.Render(patterns); });
}

HRESULT CSysInfo::GetRegistryInformation(BSTR key, long recursive, BSTR format, BSTR* pVal) {
  if (!pVal) return E_FAIL;
  const std::string path = navigation::BstrText(key);
  // This check comes before Run, so an empty key leaves `pVal` unset, unlike a failure inside Run.
  if (path.empty()) return E_FAIL;
  CRegistryInfo formatter(path, recursive != 0);
  // With the default format a text value "Ver" of "1.2" under HKEY_CURRENT_USER\A gives:
  // HKEY_CURRENT_USER\A\Ver = "1.2" (REG_SZ).
  return Run(formatter, OrDefault(format, "%K\\%n = \"%V\" (%T)\n"), pVal, [&] { formatter.Render(); });
}

HRESULT CSysInfo::GetProcessInfo(BSTR format, BSTR* pVal) {
  if (!pVal) return E_FAIL;
  CProcessInfo formatter;
  return Run(formatter, OrDefault(format, "%N - %V\n"), pVal, [&] { formatter.Render(); });
}

} // namespace probe
