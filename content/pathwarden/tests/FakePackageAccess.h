#pragma once
// A package bookkeeping access without files: a fixed default GUID and package list, and the
// style sheets and members a test puts in it.

#include "content/navigation/CPackageAccess.h"

#include <map>
#include <string>

namespace pathwarden::testing {

class FakePackageAccess : public navigation::CPackageAccess {
 public:
  FakePackageAccess() : navigation::CPackageAccess(com::ComPtr<IListreader>()) {}

  /// Lists a package: its GUID, installed folder (with '/') and configuration file.
  void List(const std::string& guid, const std::string& folder, const std::string& configuration = "cml.xml") {
    m_listed[guid] = {folder, configuration};
  }
  void SetDefaultGuid(const std::string& guid) { m_default = guid; }

  HRESULT GetPackageEntry(const std::string& guid, std::string& folder, std::string& configurationFile) override {
    const auto found = m_listed.find(guid);
    if (found == m_listed.end()) return S_FALSE;
    folder = found->second.first;
    configurationFile = found->second.second;
    return S_OK;
  }
  HRESULT GetDefaultPackageGuid(std::string& guid) override {
    guid = m_default;
    return S_OK;
  }
  HRESULT GetPackageListEntry(int index, std::string& guid, std::string& configurationFile) override {
    if (index < 0 || index >= int(m_listed.size())) return E_FAIL;
    auto entry = std::next(m_listed.begin(), index);
    guid = entry->first;
    configurationFile = entry->second.second;
    return S_OK;
  }

 private:
  std::map<std::string, std::pair<std::string, std::string>> m_listed;
  std::string m_default;
};

} // namespace pathwarden::testing
