#pragma once
// The test plug-in module's classes and the interface through which tests drive and watch
// them. Every class answers IMPInitialise, IMPTimeSink, IMPNotificationSink and ITestPlugin;
// the behaviour of each class id is in TestPlugin.cpp.

#include "player/PlayerContract.h"

#include <string>

namespace pluginhosttest {

/// Full: format selection (music and reference time), a persisted state, queue editing.
inline constexpr CLSID kClsidFullPlugin = com::GuidLiteral("{6A1D2F01-5E0B-4C7A-9A41-1B2C3D4E5F01}");
/// Its MPConnect fails.
inline constexpr CLSID kClsidFailingPlugin = com::GuidLiteral("{6A1D2F01-5E0B-4C7A-9A41-1B2C3D4E5F02}");
/// No IMPFormatSelect and no IPersistStream.
inline constexpr CLSID kClsidPlainPlugin = com::GuidLiteral("{6A1D2F01-5E0B-4C7A-9A41-1B2C3D4E5F03}");
/// Format selection offering samples only (refused by the host).
inline constexpr CLSID kClsidSamplesPlugin = com::GuidLiteral("{6A1D2F01-5E0B-4C7A-9A41-1B2C3D4E5F04}");
/// Format selection offering reference time only.
inline constexpr CLSID kClsidReferencePlugin =
    com::GuidLiteral("{6A1D2F01-5E0B-4C7A-9A41-1B2C3D4E5F05}");

/// A stand-in of the catalogue plug-in: it journals the command lines it is handed.
inline constexpr CLSID kClsidCatalog = com::GuidLiteral("{9AF712E1-C939-11D5-AA3A-00E0180EE84A}");

/// The mixer plug-in's class id, served by a full test plug-in.
inline constexpr CLSID kClsidMixer = com::GuidLiteral("{F4A32D01-0208-4A94-8078-8F8A590AB1DD}");

/// Test control of a test plug-in.
struct ITestPlugin : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{6A1D2F01-5E0B-4C7A-9A41-1B2C3D4E5FA0}");
  /// Names the instance in the module's journal.
  virtual HRESULT SetName(const char* name) = 0;
  /// The module's journal (every instance), one line per call, as a NUL-terminated text.
  virtual HRESULT ReadJournal(char* buffer, DWORD size) = 0;
  virtual HRESULT ClearJournal() = 0;
  /// Calls of MPOnTime and MPNotify on this instance, and the last time received.
  virtual HRESULT GetCounts(DWORD* onTime, DWORD* notify, LONGLONG* lastTime) = 0;
  /// Sends an event through the host's output for this plug-in.
  virtual HRESULT SendOutput(tagMPEVENT* event, DWORD mode) = 0;
  /// The state the instance saves (and the one it loaded).
  virtual HRESULT SetState(const BYTE* bytes, DWORD size) = 0;
  virtual HRESULT GetState(BYTE* bytes, DWORD* size) = 0;
  /// The queue flags and the mode the host connected with.
  virtual HRESULT GetConnection(DWORD* queueFlags, DWORD* mode) = 0;

 protected:
  ~ITestPlugin() = default;
};

/// Reads the whole journal of a plug-in's module.
inline std::string Journal(ITestPlugin* plugin) {
  std::string text(65536, '\0');
  plugin->ReadJournal(text.data(), static_cast<DWORD>(text.size()));
  text.resize(text.find('\0'));
  return text;
}

} // namespace pluginhosttest
