#pragma once
// The navigation control's component surface: its classes, NavObject's IPathpane through which
// the host registers the navigation manager, and the control's scripting members (the picture
// properties, GetNavigationObject and UpdateView) as one interface. [UI thread]

#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

namespace navcontrol {

/// NavObject: "Pathpane.Pathpane.1", version-independent "Pathpane.Pathpane".
inline constexpr CLSID kClsidNavObject = com::GuidLiteral("{A98C90EB-9996-439C-A22F-45389FB21952}");
/// The control: "PATHPANE.PathpaneCtrl.1".
inline constexpr CLSID kClsidPathpaneCtrl = com::GuidLiteral("{F884E1BF-4BE3-4933-A3FA-4D2D3AFC8A1A}");
/// The control's property page: "PATHPANE.PathpanePropPage.1".
inline constexpr CLSID kClsidPathpanePropPage = com::GuidLiteral("{11CA8AF8-50D7-4F6D-8E21-96ECBC1F0822}");
/// The type library the classes name (version 1.0) and NavObject's application id.
inline constexpr GUID kPathpaneTypeLib = com::GuidLiteral("{E99D79FA-3D53-4A78-BE9F-9341441E47E0}");
inline constexpr GUID kPathpaneAppId = com::GuidLiteral("{79BDF1BF-4DC6-40D5-ABFE-9E1AEF9D8D20}");
/// The control's event interface; it has no events.
inline constexpr IID kIidPathpaneEvents = com::GuidLiteral("{A8513AA5-74DD-40E4-9514-3D06A372ED5D}");

/// The control's OLE miscellaneous status: activate when visible, set client site first,
/// inside out, can't link inside, recompose on resize.
inline constexpr DWORD kPathpaneMiscStatus = 0x20191;

/// The dispatch ids of the picture properties.
enum PathpaneDispId : int {
  kDispPackageImage = 1,
  kDispPageImage = 2,
  kDispElementImage = 3,
  kDispPackageGroupImage = 4,
  kDispPageGroupImage = 5,
  kDispPackageTreeImage = 6,
  kDispPageTreeImage = 7,
  kDispGetNavigationObject = 8,
  kDispUpdateView = 9,
};

/// The answer for a dispatch id that names no member.
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = MakeHResult(0x80020003);

/// The image-list entry a picture property shows, or -1 for another dispatch id.
int ImageEntryOfProperty(int dispId);

} // namespace navcontrol

struct IPathpane : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{CB48BC57-EE95-4AFA-A474-A1B5B430F8E3}");

  /// Keeps `manager` module-wide for every control of the module, replacing an earlier one,
  /// without a reference (the host keeps it alive while controls exist). Null is accepted.
  /// S_OK.
  virtual HRESULT RegisterNavigationManager(IUnknown* manager) = 0;

 protected:
  ~IPathpane() = default;
};

/// The control's scripting members in dispatch-id order.
struct IPathpaneCtrl : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{3729EF87-C573-4C32-AB47-834C0C2849D3}");

  /// Reads picture property `dispId` (1 to 7): a new picture object of the property's bitmap
  /// as VT_DISPATCH (one reference for the caller). E_POINTER for a null value,
  /// DISP_E_MEMBERNOTFOUND for another id, E_UNEXPECTED before the control has its window.
  virtual HRESULT GetPictureProperty(int dispId, VARIANT* value) = 0;
  /// Writes picture property `dispId`: a VT_DISPATCH picture object replaces the property's
  /// bitmap and its image-list entry and marks the control modified; any other value is
  /// ignored (S_OK). DISP_E_MEMBERNOTFOUND for another id, E_UNEXPECTED without a window.
  virtual HRESULT PutPictureProperty(int dispId, const VARIANT* value) = 0;
  /// Always null. E_POINTER for a null out.
  virtual HRESULT GetNavigationObject(IUnknown** object) = 0;
  /// The tree is rebuilt at the next group refresh. S_OK.
  virtual HRESULT UpdateView() = 0;

 protected:
  ~IPathpaneCtrl() = default;
};
