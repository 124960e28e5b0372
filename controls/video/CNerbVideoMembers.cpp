// The video control's scripting table (the members page script reaches) and its properties
// read from the page's parameters.
#include "controls/video/CNerbVideo.h"

#include "controls/host/ControlProperties.h"

namespace video {

namespace {

// The numbers tie the table below to the switches in ReadMember, WriteMember and CallMethod; a new
// member needs its entry in the table and a case in each switch that serves it.
enum DispId : LONG {
  kDispSrc = 1,
  kDispSetTime = 2,
  kDispSpeed = 3,
  kDispTargetSpeed = 4,
  kDispLastError = 5,
  kDispSync = 6,
  kDispLoop = 7,
  kDispStartTime = 8,
  kDispContextMenu = 9,
  kDispBackground = 10,
  kDispShowHelp = 11,
};

using pagehost::ScriptMemberKind;
// The last column is the type ReadMember returns for the property, and the one WriteMember insists
// on where it can be set. Methods have no value and carry VT_EMPTY.
constexpr pagehost::ScriptMember kMembers[] = {
    {"src", kDispSrc, ScriptMemberKind::Property, VT_BSTR},
    {"SetTime", kDispSetTime, ScriptMemberKind::Method, VT_EMPTY},
    {"speed", kDispSpeed, ScriptMemberKind::Property, VT_R8},
    {"targetSpeed", kDispTargetSpeed, ScriptMemberKind::Property, VT_R8},
    {"lastError", kDispLastError, ScriptMemberKind::Property, VT_R8},
    {"sync", kDispSync, ScriptMemberKind::Property, VT_I4},
    {"loop", kDispLoop, ScriptMemberKind::Property, VT_I4},
    {"startTime", kDispStartTime, ScriptMemberKind::Property, VT_BSTR},
    {"contextMenu", kDispContextMenu, ScriptMemberKind::Property, VT_I4},
    {"background", kDispBackground, ScriptMemberKind::Property, VT_BSTR},
    {"ShowHelp", kDispShowHelp, ScriptMemberKind::Method, VT_EMPTY},
};

} // namespace

// The span points into a constant array that lasts as long as the program, so callers may keep it.
std::span<const pagehost::ScriptMember> CNerbVideo::MemberTable() { return kMembers; }

// Each case sets the type first and then lets the getter fill the union field that belongs to it,
// so the two must match. The methods SetTime and ShowHelp have no case and give
// DISP_E_MEMBERNOTFOUND.
HRESULT CNerbVideo::ReadMember(LONG dispId, VARIANT& value) {
  switch (dispId) {
    case kDispSrc:
      value.vt = VT_BSTR;
      return get_src(&value.bstrVal);
    case kDispSpeed:
      value.vt = VT_R8;
      return get_speed(&value.dblVal);
    case kDispTargetSpeed:
      value.vt = VT_R8;
      return get_targetSpeed(&value.dblVal);
    case kDispLastError:
      value.vt = VT_R8;
      return get_lastError(&value.dblVal);
    case kDispSync:
      value.vt = VT_I4;
      return get_sync(&value.lVal);
    case kDispLoop:
      value.vt = VT_I4;
      return get_loop(&value.lVal);
    case kDispStartTime:
      value.vt = VT_BSTR;
      return get_startTime(&value.bstrVal);
    case kDispContextMenu:
      value.vt = VT_I4;
      return get_contextMenu(&value.lVal);
    case kDispBackground:
      value.vt = VT_BSTR;
      return get_background(&value.bstrVal);
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

// speed, targetSpeed and lastError have no case, so writing them fails in the same way as an
// unknown number.
HRESULT CNerbVideo::WriteMember(LONG dispId, const VARIANT& value) {
  // Nothing is converted here: a loop value that arrives as VT_R8 is refused with
  // DISP_E_TYPEMISMATCH, even if it is whole.
  const bool text = value.vt == VT_BSTR, number = value.vt == VT_I4;
  switch (dispId) {
    case kDispSrc:
      return text ? put_src(value.bstrVal) : DISP_E_TYPEMISMATCH;
    case kDispSync:
      return number ? put_sync(value.lVal) : DISP_E_TYPEMISMATCH;
    case kDispLoop:
      return number ? put_loop(value.lVal) : DISP_E_TYPEMISMATCH;
    case kDispStartTime:
      return text ? put_startTime(value.bstrVal) : DISP_E_TYPEMISMATCH;
    case kDispContextMenu:
      return number ? put_contextMenu(value.lVal) : DISP_E_TYPEMISMATCH;
    case kDispBackground:
      return text ? put_background(value.bstrVal) : DISP_E_TYPEMISMATCH;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

// The result parameter is unnamed because neither method returns a value to script.
HRESULT CNerbVideo::CallMethod(LONG dispId, const VARIANT* arguments, UINT count, VARIANT*) {
  switch (dispId) {
    case kDispSetTime: {
      // Exactly one argument is accepted; ShowHelp below does not look at its arguments.
      if (count != 1 || !arguments) return E_INVALIDARG;
      VARIANT time;
      VariantInit(&time);
      // Script may pass the time in another type, for instance as the text "250", which becomes
      // the integer 250. The converted value holds no resources, so it needs no VariantClear.
      if (FAILED(VariantChangeType(&time, &arguments[0], 0, VT_I8))) return DISP_E_TYPEMISMATCH;
      return SetTime(time.llVal);
    }
    case kDispShowHelp:
      return ShowHelp();
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

void CNerbVideo::LoadProperties(IPropertyBag* bag) {
  VARIANT value;
  // A parameter the bag does not yield is skipped, so the field keeps its default, such as "1:1:0"
  // for startTime.
  const auto readText = [&](const wchar_t* name, HRESULT (CNerbVideo::*put)(BSTR)) {
    if (!pagehost::ReadBagValue(bag, name, VT_BSTR, &value)) return;
    (this->*put)(value.bstrVal);
    // The string read from the bag is freed here, after the setter has made its own text from it.
    // Numbers own nothing and need no such step.
    VariantClear(&value);
  };
  const auto readNumber = [&](const wchar_t* name, HRESULT (CNerbVideo::*put)(LONG)) {
    if (pagehost::ReadBagValue(bag, name, VT_I4, &value)) (this->*put)(value.lVal);
  };
  // While there is no window put_src only stores the source, so the values read after it are in
  // place when EnterSite starts the first load.
  readText(L"src", &CNerbVideo::put_src);
  readNumber(L"loop", &CNerbVideo::put_loop);
  readNumber(L"sync", &CNerbVideo::put_sync);
  readText(L"startTime", &CNerbVideo::put_startTime);
  readNumber(L"contextMenu", &CNerbVideo::put_contextMenu);
  readText(L"background", &CNerbVideo::put_background);
}

} // namespace video
