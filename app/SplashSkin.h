#pragma once
// What the splash window takes from the installed skin: the picture named by the attribute
// "Image" of the element "SPLASHSCREEN" of the skin definition file, and the status line it
// draws under it with its growing row of dots.

#include <mutex>
#include <string>

namespace app {

/// The splash picture's path for the skin definition file `skinPath`: the last
/// "SPLASHSCREEN" element in document order gives the name, relative to the skin file's
/// folder. Empty when the file cannot be read, is no well-formed XML or has no such element.
/// The file is read without network access and without expanding entities. [any thread]
std::string FindSplashImage(const std::string& skinPath);

/// The status text and its dots, shared by the drawing thread and the user-interface thread.
class SplashStatusLine {
 public:
  /// Replaces the text and starts the dots again. [any thread]
  void SetText(std::string text);
  /// One animation step: one more dot, none again after eight. [drawing thread]
  void Step();
  /// The text followed by its dots. [any thread]
  std::string Line() const;

 private:
  mutable std::mutex m_mutex;
  std::string m_text;
  int m_dots = 0;
};

} // namespace app
