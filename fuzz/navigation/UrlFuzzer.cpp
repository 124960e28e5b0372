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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static navigation::testing::FakePackageAccess* access = [] {
    auto* made = new navigation::testing::FakePackageAccess;
    made->List("{G}", "/data/packages/G");
    made->SetDefaultGuid("{G}");
    return made;
  }();
  static navigation::testing::FakeAssetshelf* assetshelf = [] {
    auto* made = new navigation::testing::FakeAssetshelf;
    made->AddPage("p.html", "<p>");
    return made;
  }();
  static navigation::testing::FakeLibrary* library = new navigation::testing::FakeLibrary;

  const std::string url(reinterpret_cast<const char*>(data), size);
  navigation::ContentUrlParts parts;
  navigation::ParseContentURL(url, parts, access, assetshelf);
  navigation::IsContainedMemberPath(parts.path);
  std::string value, handle, combined;
  navigation::GetQueryValue("handle", url, value);
  navigation::ApplyNavigatorQuery(url, library, handle);
  navigation::CombineXNerbUrl("x-nerb://package.{G}/p.xml", url, access, combined);
  navigation::WithListedGuidCase(url, *access);
  return 0;
}
