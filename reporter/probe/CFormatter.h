#pragma once
// The common base of the system-information formatters: a caller's format in which "%" and a
// letter of the formatter's set stand for one value of an item. Parse records which letter
// each code stands for; RenderItem repeats the format once per item with our own
// substitution, so a caller's format never reaches printf. [any thread]

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace probe {

class CFormatter {
 public:
  /// `letters`: the formatter's letter set; a letter's position is its index.
  explicit CFormatter(std::string_view letters);
  virtual ~CFormatter() = default;

  /// Turns `format` into the parsed format: one "%s" per letter code (each letter at most
  /// once; a repeated or unknown code becomes "%%" and the character, so it comes out
  /// literally; a final "%" becomes "%%"), and records the letters' indexes in order.
  void Parse(std::string_view format);

  /// The parsed format and the letter index behind each of its "%s", the rest -1.
  const std::string& ParsedFormat() const { return m_parsed; }
  const std::vector<int>& Indexes() const { return m_indexes; }
  /// The text rendered so far.
  const std::string& Output() const { return m_output; }

 protected:
  /// Appends the parsed format with each "%s" replaced by the value of its letter (asked of
  /// `value` once per used letter, by index) and each "%%" by "%" and the character after it.
  void RenderItem(const std::function<std::string(int letterIndex)>& value);

 private:
  std::string m_letters;
  std::string m_parsed;
  std::vector<int> m_indexes;
  std::string m_output;
};

/// A size in bytes as the reports write it: divided by 1024 while above 1000 (up to "TB"),
/// `decimals` places, the unit right behind: "0.99KB", "1000.00bytes", "3.00GB".
std::string FormatSize(double bytes, int decimals);

/// A local time as "Mon Jan 5 9:07:03 2004".
std::string FormatTime(std::time_t time);

} // namespace probe
