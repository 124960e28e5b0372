// The resource library: its names and kinds, its lookups and the content it carries.
#include "content/resources/Resources.h"

#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>

namespace resources {
namespace {

/// A BSTR that frees itself.
struct Text {
  // SysAllocStringLen takes the length explicitly, so embedded NULs survive and an empty text
  // still gives a non-null BSTR.
  explicit Text(const std::string& utf8) {
    const std::wstring wide = com::FromUtf8(utf8);
    value = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  }
  // Leaves the value null, ready to serve as an out parameter. Pass each object only while it is
  // null: a call that overwrites a filled value leaks the earlier string.
  Text() = default;
  ~Text() { SysFreeString(value); }
  // A copy would free the same BSTR a second time.
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
  // Shows a null BSTR as "<null>", so a failed check tells it apart from an empty string.
  std::wstring Wide() const { return value ? std::wstring(value, SysStringLen(value)) : L"<null>"; }
  BSTR value = nullptr;
};

// Builds a new object for each call and hands it out as the interface, so the tests use it as a
// COM client would.
com::ComPtr<IAssetshelf> Library() { return com::ComPtr<IAssetshelf>(com::MakeObject<Resources>().Get()); }

std::string Utf8(std::u16string_view text) { return com::ToUtf8(com::FromUtf16(text)); }

TEST(Resources, AnswersTheDocumentedCases) {
  auto library = Library();
  // 7 is neither answer, so the check for 1 proves that the call wrote the flag.
  LONG flag = 7;
  ASSERT_EQ(library->ResourceExists(Text("catalog/Navigator.html").value, &flag), S_OK);
  EXPECT_EQ(flag, 1);
  ASSERT_EQ(library->ResourceExists(Text("Catalog/Navigator.html").value, &flag), S_OK);
  EXPECT_EQ(flag, 0) << "names are case-sensitive";

  ASSERT_EQ(library->IsHTML(Text("home/home.css").value, &flag), S_OK);
  EXPECT_EQ(flag, 0);
  ASSERT_EQ(library->IsText(Text("home/home.css").value, &flag), S_OK);
  EXPECT_EQ(flag, 1);
  ASSERT_EQ(library->IsBinary(Text("books.png").value, &flag), S_OK);
  EXPECT_EQ(flag, 1);
  flag = 7;
  EXPECT_EQ(library->IsBinary(Text("nothing.gif").value, &flag), E_FAIL);
  EXPECT_EQ(flag, 7) << "not written for an unknown name";

  Text without;
  Text with;
  // The second argument chooses the byte order mark: with 1 the text starts with U+FEFF and is one
  // character longer, with 0 it starts at the markup.
  ASSERT_EQ(library->GetHTMLResourceByName(Text("home/Home.html").value, 0, &without.value), S_OK);
  ASSERT_EQ(library->GetHTMLResourceByName(Text("home/Home.html").value, 1, &with.value), S_OK);
  EXPECT_EQ(SysStringLen(without.value) + 1, SysStringLen(with.value));
  EXPECT_EQ(with.value[0], L'\xFEFF');
  EXPECT_EQ(without.value[0], L'<') << "the page's first character";
  Text script;
  ASSERT_EQ(library->GetTextResourceByName(Text("catalog/code.js").value, 0, &script.value), S_OK);
  EXPECT_EQ(script.Wide().substr(0, 2), L"//");

  // This name is listed with a kind but without content, so questions about it succeed while
  // reading it as HTML or as raw bytes fails.
  ASSERT_EQ(library->ResourceExists(Text("catalog/cartframe.html").value, &flag), S_OK);
  EXPECT_EQ(flag, 1);
  ASSERT_EQ(library->IsHTML(Text("catalog/cartframe.html").value, &flag), S_OK);
  EXPECT_EQ(flag, 1);
  Text none;
  EXPECT_EQ(library->GetHTMLResourceByName(Text("catalog/cartframe.html").value, 0, &none.value), E_FAIL);
  EXPECT_EQ(none.value, nullptr);
  BYTE* bytes = nullptr;
  ULONG size = 0;
  EXPECT_EQ(library->GetRawResourceByName(Text("catalog/cartframe.html").value, &bytes, &size), E_FAIL);
  EXPECT_EQ(library->GetRawResourceByName(Text("nothing").value, &bytes, &size), E_FAIL);

  Text yes;
  ASSERT_EQ(library->GetStringResourceByName(Text("Yes").value, &yes.value), S_OK);
  EXPECT_EQ(yes.Wide(), L"Yes");
  Text page;
  // A known name that is not a string answers S_OK with a null BSTR, whereas an unknown name gives
  // E_FAIL.
  ASSERT_EQ(library->GetStringResourceByName(Text("PlayerDefault.html").value, &page.value), S_OK);
  EXPECT_EQ(page.value, nullptr);
  EXPECT_EQ(library->GetStringResourceByName(Text("unknown").value, &page.value), E_FAIL);

  ASSERT_EQ(library->GetRawResourceByName(Text("images/zolm_logo_alpha.png").value, &bytes, &size), S_OK);
  ASSERT_GT(size, 8u);
  // A PNG file starts with an eight-byte signature whose bytes 1 to 3 spell "PNG"; byte 0 is not a
  // letter, hence the offset.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes) + 1, 3), "PNG");
  // The buffer comes from the task allocator and must be freed before `bytes` is used for the next
  // call.
  CoTaskMemFree(bytes);
  ASSERT_EQ(library->GetRawResourceByName(Text("PlayerDefault.html").value, &bytes, &size), S_OK)
      << "any kind reads as bytes";
  // FF FE is the little-endian UTF-16 byte order mark: raw reading returns the stored bytes with
  // the mark.
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xFE);
  CoTaskMemFree(bytes);

  Text path;
  ASSERT_EQ(library->GetAssetshelfModulePath(&path.value), S_OK);
  EXPECT_EQ(path.Wide().front(), L'/');
}

TEST(Resources, HoldsTheHundredAndTwoNamesWithTheirKinds) {
  const auto table = EmbeddedResources();
  ASSERT_EQ(table.size(), 101u) << "and \"Yes\" makes 102";
  EXPECT_EQ(Utf8(table.front().name), "Leafglass/Frameset.html");
  EXPECT_EQ(Utf8(table.back().name), "OfflineDefault.html");
  std::set<std::uint16_t> ids;
  auto library = Library();
  for (const NamedResource& entry : table) {
    const std::string name = Utf8(entry.name);
    SCOPED_TRACE(name);
    EXPECT_TRUE(ids.insert(entry.id).second) << "one identifier per name";
    // The range has room for 137 identifiers but the table holds 101, so gaps are allowed while
    // duplicates are not.
    EXPECT_GE(entry.id, 201);
    EXPECT_LE(entry.id, 337);
    // The kind must follow from the ending: "home/home.css" gives ".css" and so Text, and an
    // ending that is not listed gives Binary. A name without a dot would make substr throw.
    const std::string ending = name.substr(name.rfind('.'));
    const ResourceKind expected = ending == ".html"                    ? ResourceKind::Html
                                  : ending == ".js" || ending == ".css" ? ResourceKind::Text
                                                                         : ResourceKind::Binary;
    EXPECT_EQ(entry.kind, expected);
    // Compares two conditions, so it fails both when this entry gains content and when another
    // entry loses its own.
    EXPECT_EQ(entry.data == nullptr, name == "catalog/cartframe.html");
    LONG exists = 0;
    ASSERT_EQ(library->ResourceExists(Text(name).value, &exists), S_OK);
    EXPECT_EQ(exists, 1);
  }
  EXPECT_FALSE(LoadModuleString(102));
  EXPECT_EQ(LoadModuleString(100), std::u16string_view(u"Assetshelf"));
  EXPECT_STREQ(EventMessageText(3), "An error occurred from which Zolm cannot recover. Error was: %1 \r\n");
  EXPECT_STREQ(EventMessageText(4), "A non-fatal error occurred. Error was: %1 \r\n");
  EXPECT_EQ(EventMessageText(5), nullptr);
}

/// The output of a command.
std::string Output(const std::string& command) {
  // Collects standard output only; a command that wants its error messages checked must redirect
  // them itself. A pipe that cannot be opened yields an empty string, the same as a silent
  // command.
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
  }
  return output;
}

// For an installed program the shell prints its path, which contains a slash; for an unknown one
// it prints nothing.
bool Have(const char* tool) { return Output(std::string("command -v ") + tool).find('/') != std::string::npos; }

TEST(Resources, ContentIsWhatOutsideToolsExpect) {
  if (!Have("file") || !Have("xmllint")) {
    GTEST_SKIP() << "file or xmllint missing (Debian file, libxml2-utils)";
  }
  sys::test::TestFolder folder;
  int number = 0;
  for (const NamedResource& entry : EmbeddedResources()) {
    if (entry.data == nullptr) continue;
    const std::string name = Utf8(entry.name);
    SCOPED_TRACE(name);
    // Resource names contain folders, so the files are numbered instead and keep just the ending:
    // the first entry, "Leafglass/Frameset.html", becomes "r0.html".
    const std::string path = folder.Path() + "/r" + std::to_string(number++) + name.substr(name.rfind('.'));
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the tools read it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(entry.data),
                                                static_cast<std::streamsize>(entry.size));
    const std::string type = Output("file -b '" + path + "'");
    if (entry.kind == ResourceKind::Binary) {
      const bool picture = type.starts_with("GIF image") || type.starts_with("PNG image") ||
                           type.starts_with("JPEG image");
      EXPECT_TRUE(picture) << type;
      continue;
    }
    // Guards the two reads below; being an ASSERT, it ends the whole test and not just this entry.
    ASSERT_GE(entry.size, 2u);
    EXPECT_EQ(entry.data[0], 0xFF);
    EXPECT_EQ(entry.data[1], 0xFE);
    EXPECT_EQ(entry.size % 2, 0u);
    // Starts behind the mark and steps by one UTF-16 unit. A single zero byte is normal, as '<' is
    // stored as 3C 00; only a pair of zeros is a NUL character.
    for (std::size_t i = 2; i + 1 < entry.size; i += 2) {
      ASSERT_FALSE(entry.data[i] == 0 && entry.data[i + 1] == 0) << "NUL at byte " << i;
    }
    if (entry.kind == ResourceKind::Html) {
      // The parse tree is suppressed and the error stream is joined to the output, so an empty
      // result means that the parser had no complaint.
      EXPECT_EQ(Output("xmllint --html --noout '" + path + "' 2>&1"), "");
    }
  }
}

} // namespace
} // namespace resources
