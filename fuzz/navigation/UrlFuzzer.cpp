// Arbitrary URLs through the content URL parse, the query lookup, the navigator query and the
// relative-URL rule.

#include "content/pathwarden/ContentUrl.h"
#include "content/navigation/PathContainment.h"
#include "content/pathwarden/NavigatorQuery.h"
#include "content/pathwarden/tests/FakeAssetshelf.h"
#include "content/navigation/tests/FakeLibrary.h"
#include "content/pathwarden/tests/FakePackageAccess.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Runs the input as a URL through the parser, the query readers and the GUID case rule, and as a
// relative URL against a page of a listed package. The fakes are built on the first call, shared
// by later ones and never deleted, so state they keep carries over between inputs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static pathwarden::testing::FakePackageAccess* access = [] {
    auto* made = new pathwarden::testing::FakePackageAccess;
    // The same GUID is listed, made the default and used in the base URL below, so lookups can
    // succeed.
    made->List("{G}", "/data/packages/G");
    made->SetDefaultGuid("{G}");
    return made;
  }();
  static pathwarden::testing::FakeAssetshelf* assetshelf = [] {
    auto* made = new pathwarden::testing::FakeAssetshelf;
    made->AddPage("p.html", "<p>");
    return made;
  }();
  static navigation::testing::FakeLibrary* library = new navigation::testing::FakeLibrary;

  const std::string url(reinterpret_cast<const char*>(data), size);
  pathwarden::ContentUrlParts parts;
  pathwarden::ParseContentURL(url, parts, access, assetshelf);
  // The parse result is not checked, so the path test also sees what a refused URL left in the
  // parts.
  navigation::IsContainedMemberPath(parts.path);
  std::string value, handle, combined;
  pathwarden::GetQueryValue("handle", url, value);
  pathwarden::ApplyNavigatorQuery(url, library, handle);
  pathwarden::CombineXNerbUrl("x-nerb://package.{G}/p.xml", url, access, combined);
  pathwarden::WithListedGuidCase(url, *access);
  return 0;
}
