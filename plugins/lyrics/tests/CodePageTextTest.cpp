// The code-page tables against glibc's own conversion tables: every single byte's punctuation
// class and every lead byte of code page 932.
#include "plugins/lyrics/CodePageText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cwctype>
#include <iconv.h>

using namespace lyrics;

namespace {

// What iconv makes of one byte alone: its wide character, or why it failed.
struct OneByte {
  bool converted = false;
  bool incomplete = false;  ///< the byte starts a longer sequence
  wchar_t character = 0;
};

OneByte Convert(iconv_t cd, unsigned char byte) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char in[1] = {static_cast<char>(byte)};
  wchar_t out[4] = {};
  char* ip = in;
  std::size_t il = 1;
  char* op = reinterpret_cast<char*>(out);
  std::size_t ol = sizeof out;
  OneByte result;
  if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1)) {
    result.incomplete = errno == EINVAL;
    return result;
  }
  result.converted = ol < sizeof out;
  result.character = out[0];
  return result;
}

} // namespace

TEST(CodePageText, TablesAgreeWithTheSystemConversion) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (const int codePage : {kCodePageWestern, kCodePageJapanese}) {
    const char* name = codePage == kCodePageWestern ? "CP1252" : "CP932";
    iconv_t cd = iconv_open("WCHAR_T", name);
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << name;
    for (int b = 0; b < 256; ++b) {
      SCOPED_TRACE(testing::Message() << name << " byte " << b);
      const OneByte one = Convert(cd, static_cast<unsigned char>(b));
      EXPECT_EQ(IsLeadByte(codePage, static_cast<std::uint8_t>(b)), one.incomplete);
      EXPECT_EQ(IsSingleBytePunct(codePage, static_cast<std::uint8_t>(b)),
                one.converted && std::iswpunct(static_cast<wint_t>(one.character)) != 0);
    }
    iconv_close(cd);
  }
}

TEST(CodePageText, CharLengthNeverReachesPastTheText) {
  EXPECT_EQ(CharLength(kCodePageJapanese, "\x82\xA0", 0), 2u);
  EXPECT_EQ(CharLength(kCodePageJapanese, "a\x82", 1), 1u) << "a lead byte without trail";
  EXPECT_EQ(CharLength(kCodePageWestern, "\x82\xA0", 0), 1u);
}
