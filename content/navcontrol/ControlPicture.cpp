/*
 * Hands a stored bitmap out through COM and reads one back from a variant; both directions meet in
 * GetBitmap.
 */
#include "content/navcontrol/ControlPicture.h"

namespace navcontrol {

HRESULT ControlPicture::QueryInterface(REFIID iid, void** object) {
  if (object && iid == IID_IDispatch) {
    *object = static_cast<IControlPicture*>(this);
    AddRef();
    return S_OK;
  }
  return ComObject::QueryInterface(iid, object);
}

HRESULT ControlPicture::GetBitmap(QImage* bitmap) {
  if (!bitmap) return E_POINTER;
  *bitmap = m_bitmap;
  return S_OK;
}

bool BitmapOfPicture(const VARIANT& value, QImage& bitmap) {
  if (value.vt != VT_DISPATCH || !value.punkVal) return false;
  com::ComPtr<IControlPicture> picture;
  // An object of another kind fails this query and leaves bitmap untouched; the ComPtr drops the
  // queried reference on return.
  if (FAILED(value.punkVal->QueryInterface(IControlPicture::kIid, picture.PutVoid())) || !picture) return false;
  return SUCCEEDED(picture->GetBitmap(&bitmap));
}

} // namespace navcontrol
