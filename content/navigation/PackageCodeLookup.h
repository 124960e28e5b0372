#pragma once
// Lookups between package codes and GUIDs, which the navigation tree nodes need of the
// package bookkeeping.

#include <string>

namespace navigation {

class PackageCodeLookup {
 public:
  virtual ~PackageCodeLookup() = default;
  /// The GUID of a package code; empty when unknown.
  virtual std::string GuidFromCode(const std::string& code) = 0;
  /// The package code of a GUID; empty when unknown.
  virtual std::string CodeFromGuid(const std::string& guid) = 0;
};

} // namespace navigation
