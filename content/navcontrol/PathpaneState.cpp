/*
 * Converts the state between typed fields, a map of strings and the settings section. The map is
 * the middle step both ways: reading fills it and calls FromValues, writing takes it from
 * ToValues. A further value has to be added to kNames and to both conversions, or it is lost on
 * one of the ways.
 */
#include "content/navcontrol/PathpaneState.h"

#include "content/navcontrol/BstrString.h"
#include "shared/settings/Settings.h"

namespace navcontrol {
namespace {

// The same name in the two character types needed: char16_t for the map's QString keys, wchar_t
// for the settings calls. Both texts must agree.
struct ValueName {
  const char16_t* name;
  const wchar_t* wideName;
};
constexpr ValueName kCurrentTab{u"CurrentTab", L"CurrentTab"};
constexpr ValueName kCurrentGroup{u"CurrentGroup", L"CurrentGroup"};
constexpr ValueName kGrouping{u"Grouping", L"Grouping"};
constexpr ValueName kIndex{u"Index", L"Index"};
constexpr ValueName kNames[] = {kCurrentTab, kCurrentGroup, kGrouping, kIndex};

QString ValueOr(const StateValues& values, const char16_t* name, const QString& fallback) {
  // A missing key yields an empty string, so one test covers both cases.
  const QString value = values.value(QString::fromUtf16(name));
  return value.isEmpty() ? fallback : value;
}

} // namespace

PathpaneState PathpaneState::FromValues(const StateValues& values) {
  PathpaneState state;
  // Text that is not a number also gives 0, the first tab.
  state.currentTab = ValueOr(values, kCurrentTab.name, QStringLiteral("0")).toInt();
  state.groupName = ValueOr(values, kCurrentGroup.name, QString::fromUtf16(kAllContents));
  state.grouping = ValueOr(values, kGrouping.name, QStringLiteral("FALSE")) == u"TRUE";
  state.groupIndex = ValueOr(values, kIndex.name, QStringLiteral("-1")).toInt();
  return state;
}

StateValues PathpaneState::ToValues() const {
  return {{QString::fromUtf16(kCurrentTab.name), QString::number(currentTab)},
          {QString::fromUtf16(kCurrentGroup.name), groupName},
          {QString::fromUtf16(kGrouping.name), grouping ? QStringLiteral("TRUE") : QStringLiteral("FALSE")},
          {QString::fromUtf16(kIndex.name), QString::number(groupIndex)}};
}

PathpaneState PathpaneState::ReadSettings() {
  StateValues values;
  for (const ValueName& name : kNames) {
    BSTR text = settings::ReadSetting(kStateSection, name.wideName, L"");
    values.insert(QString::fromUtf16(name.name), FromBstr(text));
    // The loop owns the BSTR and frees it once its text is in the map.
    SysFreeString(text);
  }
  return FromValues(values);
}

void PathpaneState::WriteSettings() const {
  const StateValues values = ToValues();
  // The temporary wide string lives until the call ends, so its c_str pointer stays valid
  // throughout the write.
  for (const ValueName& name : kNames)
    settings::WriteSetting(kStateSection, name.wideName,
                           values.value(QString::fromUtf16(name.name)).toStdWString().c_str());
}

} // namespace navcontrol
