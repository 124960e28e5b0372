#pragma once
// The installation and customer identifiers of the machine's content account, kept under
// HKEY_LOCAL_MACHINE "SOFTWARE\Corvane\Zolm\GUIDs". The customer identifier is account data:
// nothing here writes it to a log, an event, an error text or a message.

#include "platform/com/HResult.h"
#include "platform/registry/WinReg.h"

#include <string>
#include <string_view>

namespace store {

/// The key of both identifiers under HKEY_LOCAL_MACHINE.
inline constexpr const char* kGuidsKey = "SOFTWARE\\Corvane\\Zolm\\GUIDs";
/// REG_SZ value with the installation identifier.
inline constexpr const char* kInstallationValue = "Zolm";
/// REG_BINARY value: kCustomerMarker followed by the customer identifier, no terminator.
inline constexpr const char* kCustomerValue = "Customer";
/// The fixed ten bytes in front of a stored customer identifier.
inline constexpr std::string_view kCustomerMarker = "ZolmCust01";
static_assert(kCustomerMarker.size() == 10);

/// One open registry key; each registry call takes the module's registry lock around it.
/// [any thread; one object per thread]
class CRegKeyHolder {
 public:
  CRegKeyHolder() = default;
  ~CRegKeyHolder() { Close(); }
  CRegKeyHolder(const CRegKeyHolder&) = delete;
  CRegKeyHolder& operator=(const CRegKeyHolder&) = delete;

  /// Opens an existing key with all access rights: 0, or E_FAIL (also for a null root).
  HRESULT Open(HKEY root, const char* subKey);
  /// Reads a value of any type into `buffer` (null: size only) of *size bytes: 0 or E_FAIL.
  HRESULT QueryValue(const char* name, DWORD* size, BYTE* buffer);
  /// Reads a value whole as text (a stored terminator is dropped): 0 or E_FAIL.
  HRESULT QueryString(const char* name, std::string& text);
  /// Writes a REG_BINARY value: 0 or E_FAIL.
  HRESULT SetBinary(const char* name, const BYTE* bytes, DWORD length);
  /// Closes the key (nothing when closed).
  void Close();

 private:
  HKEY m_key = nullptr;
};

/// The installation identifier, empty when none is stored or it cannot be read.
std::string ReadInstallationGuid();

/// The customer identifier: the "Customer" value after its marker, when an installation
/// identifier is stored; empty otherwise, also for a value without the marker.
std::string ReadCustomerGuid();

/// Stores `guid` as the customer identifier. E_UNEXPECTED when it is empty, no installation
/// identifier is stored, the key cannot be opened or the write fails; else 0.
HRESULT WriteCustomerGuid(std::string_view guid);

/// A new random identifier in the 36-character form "8-4-4-4-12" (upper-case hex).
std::string NewGuidText();

/// Stores a new installation identifier (creating the key) when none is stored, and returns
/// the one that is stored; empty when the registry cannot be written.
std::string EnsureInstallationGuid();

} // namespace store
