#pragma once
// The navigator's saved state: the tab shown, the group chosen (its name and its index: -1 all
// contents, -3 installed only, -2 a classification keyword) and whether the classification
// view is on. Kept as four strings under the same names in the settings section "Pathpane"
// and in the control's persisted properties. [UI thread]

#include <QMap>
#include <QString>

namespace navcontrol {

/// The settings section of the state.
inline constexpr wchar_t kStateSection[] = L"Pathpane";
/// The group "All Contents", the default.
inline constexpr char16_t kAllContents[] = u"All Contents";

/// The four values as properties: name to text.
using StateValues = QMap<QString, QString>;

struct PathpaneState {
  int currentTab = 0;
  QString groupName = QString::fromUtf16(kAllContents);
  bool grouping = false;
  int groupIndex = -1;

  /// The state of the values; a missing or empty value takes its default ("0",
  /// "All Contents", "FALSE", "-1"); only "TRUE" exactly turns grouping on.
  static PathpaneState FromValues(const StateValues& values);
  /// The four values in their text form.
  StateValues ToValues() const;

  /// Reads the state from the settings section.
  static PathpaneState ReadSettings();
  /// Writes the state to the settings section.
  void WriteSettings() const;
};

} // namespace navcontrol
