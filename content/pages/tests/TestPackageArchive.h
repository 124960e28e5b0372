#pragma once
// Package files as the store installs them, made in a test: the pages, the package's own
// catalogue entry (a sold title), its page layout and its configuration, listed with their
// digests in the package's manifest.

#include "content/store/tests/TestPackage.h"

#include <string>
#include <vector>

namespace pages::testing {

/// The attribute that binds the "Nerb:" prefix of the package documents' elements.
inline constexpr char kNerbXmlns[] = " xmlns:Nerb=\"urn:schemas-corvane:nerb\"";

/// One page of a test package: its file name, and the tags of its head; or, when `document`
/// is given, the page's whole text (a page document of the content schema, say).
struct TestPage {
  std::string fileName;
  std::string head;
  std::string document = {};
};

/// A package sold in the shop has a purchased configuration (one without is public domain).
inline constexpr char kSoldConfiguration[] =
    "<Nerb:CurrentPackageConfiguration Mode=\"Purchased\" ModificationTime=\"2024-01-01T00:00:00.000\"/>";

/// Writes the package `code` (`guid` without braces, `title`) of `pages` at `path`, with
/// `extraMembers` before its own (a manifest among them replaces the one listing every member).
void WritePackageArchive(const std::string& path, const std::string& code, const std::string& guid,
                         const std::string& title, const std::vector<TestPage>& pages,
                         std::vector<store::testing::TestMember> extraMembers = {});

/// As WritePackageArchive, with the package listed in its catalogue's package tree (the tree
/// the navigator shows) in the group `group`, as the shop lists it.
void WriteListedPackageArchive(const std::string& path, const std::string& code, const std::string& guid,
                               const std::string& title, const std::string& group, const std::vector<TestPage>& pages,
                               std::vector<store::testing::TestMember> extraMembers = {});

} // namespace pages::testing
