#pragma once
// The content side's string settings under HKEY_LOCAL_MACHINE "Software\Corvane\Zolm" and its
// sections, and the developer switches of section "DevOptions". Every call opens the key,
// reads or writes and closes it: nothing is kept between calls. A registry failure is never
// reported: a read gives its default, a write is lost. [any thread]

#include "platform/com/Bstr.h"

#include <string>

namespace settings {

/// The key of the content side's settings below HKEY_LOCAL_MACHINE.
inline constexpr char kSettingsKey[] = "Software\\Corvane\\Zolm";

/// The key of `section`: kSettingsKey, or kSettingsKey + "\" + section when it is neither null
/// nor empty.
std::string SectionKey(const wchar_t* section);

/// The value `valueName` of `section` as a new BSTR (the caller frees it); a copy of
/// `defaultValue` (null gives null) when the key or the value is missing. A value that holds
/// an empty string gives the empty string. E_OUTOFMEMORY is thrown as std::bad_alloc.
BSTR ReadSetting(const wchar_t* section, const wchar_t* valueName, const wchar_t* defaultValue);

/// ReadSetting in UTF-8, for the callers that keep narrow text.
std::string ReadSettingText(const wchar_t* section, const wchar_t* valueName,
                            const std::string& defaultValue);

/// Stores `value` (null: empty) as REG_SZ under `section`, creating the key when missing.
void WriteSetting(const wchar_t* section, const wchar_t* valueName, const wchar_t* value);

/// The name of the value at `index` of `section` (creation order) as a new BSTR; an empty
/// string when there is none.
BSTR GetSettingValueName(const wchar_t* section, int index);

/// Whether the value `valueName` of "DevOptions" equals `expected` exactly (case-sensitive).
bool IsDevOptionSet(const wchar_t* valueName, const wchar_t* expected);
/// "EnableHTMLViewContextMenu" is "enabled": the HTML views show the browser's context menu.
bool IsHTMLViewContextMenuEnabled();
/// "ShowPackageGUIDInLibraryViewDetails" is "enabled": a package's details show its GUID.
bool IsPackageGUIDShownInDetails();
/// "DumpTransformedOutput" is "enabled": transformed package pages are written out.
bool IsTransformedOutputDumped();

} // namespace settings
