#pragma once
// A data sink for the download manager's tests: answers URL templates from a table and
// records each hand-over, with the bytes of every named file as they were during the call.

#include "content/download/NerbDownload.h"
#include "platform/com/ComObject.h"
#include "platform/com/WideText.h"
#include "platform/transfer/tests/HttpTestServer.h"

#include <map>
#include <string>
#include <vector>

namespace download::testing {

/// A data sink that answers templates from a table and records each hand-over, with the
/// bytes of every named file as they were during the call.
class RecordingSink : public com::ComObject<INerbDownloadData> {
 public:
  std::map<std::wstring, std::wstring> templates;
  std::vector<std::string> calls;  ///< "Method:bytes" or "Method:<null>"
  std::vector<std::string> files;  ///< the temporary file names handed on
  HRESULT processResult = S_OK;

  HRESULT GetServerURL(const wchar_t* code, BSTR* out) override {
    const auto found = templates.find(code);
    *out = found == templates.end() ? nullptr : SysAllocString(found->second.c_str());
    return S_OK;
  }
  HRESULT ProcessServerConfig(const wchar_t* file) override { return File("ServerConfig", file); }
  HRESULT ProcessPurchasedPkgList(const BYTE* data, ULONG size) override {
    return Bytes("PurchasedPkgList", data, size);
  }
  HRESULT ProcessPkg(const wchar_t* file, const wchar_t* name) override {
    return File("Pkg(" + com::ToUtf8(name) + ")", file);
  }
  HRESULT ProcessPkgConfig(const wchar_t* file) override { return File("PkgConfig", file); }
  HRESULT ProcessPkgCatUpdateList(const wchar_t* file) override { return File("PkgCatUpdateList", file); }
  HRESULT ProcessPkgCatUpdate(const BYTE* data, ULONG size) override {
    return Bytes("PkgCatUpdate", data, size);
  }
  HRESULT ProcessStyleSheets(const wchar_t* xslt, const wchar_t* css) override {
    File("StyleSheets.xslt", xslt);
    return File("StyleSheets.css", css);
  }

 private:
  HRESULT File(const std::string& method, const wchar_t* file) {
    if (file == nullptr) {
      calls.push_back(method + ":<null>");
    } else {
      files.push_back(com::ToUtf8(file));
      calls.push_back(method + ":" + transfer::testing::ReadFile(files.back()));
    }
    return processResult;
  }
  HRESULT Bytes(const std::string& method, const BYTE* data, ULONG size) {
    calls.push_back(method + ":" + std::string(reinterpret_cast<const char*>(data), size));
    return processResult;
  }
};

} // namespace download::testing
