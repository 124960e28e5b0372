#pragma once
// The picture object of the control's picture properties: a bitmap behind a dispatch
// interface (VT_DISPATCH), as page script and hosts pass pictures around. [UI thread]

#include "platform/com/ComObject.h"
#include "platform/com/Variant.h"

#include <QImage>

namespace navcontrol {

struct IControlPicture : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{E0B6E69A-54BE-48C3-88AE-CFC062C6F972}");
  /// A copy of the picture's bitmap. E_POINTER for a null out.
  virtual HRESULT GetBitmap(QImage* bitmap) = 0;

 protected:
  ~IControlPicture() = default;
};

class ControlPicture final : public com::ComObject<IControlPicture> {
 public:
  explicit ControlPicture(QImage bitmap) : m_bitmap(std::move(bitmap)) {}
  /// Also answers IID_IDispatch (with the picture interface).
  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT GetBitmap(QImage* bitmap) override;

 private:
  QImage m_bitmap;
};

/// The bitmap of a VT_DISPATCH picture object; false for any other value.
bool BitmapOfPicture(const VARIANT& value, QImage& bitmap);

} // namespace navcontrol
