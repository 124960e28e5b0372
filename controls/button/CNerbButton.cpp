#include "controls/button/CNerbButton.h"

#include "controls/button/KnobbyIds.h"
#include "controls/host/ControlProperties.h"
#include "platform/com/WideText.h"
#include "shared/pictures/CPngImage.h"
#include "shared/pictures/CResourceStream.h"
#include "shared/pictures/GdiPlusSession.h"

#include <QPainter>

namespace button {

namespace {

enum DispId : LONG { kDispUp = 1, kDispHover = 2, kDispDown = 3, kDispStockImage = 4 };

constexpr pagehost::ScriptMember kMembers[] = {
    {"up", kDispUp, pagehost::ScriptMemberKind::Property, VT_BSTR},
    {"hover", kDispHover, pagehost::ScriptMemberKind::Property, VT_BSTR},
    {"down", kDispDown, pagehost::ScriptMemberKind::Property, VT_BSTR},
    {"stockImage", kDispStockImage, pagehost::ScriptMemberKind::Property, VT_I2},
};

/// Decodes `bytes` (by their content); FALSE, `picture` empty, when they do not decode.
BOOL Decode(const std::vector<unsigned char>& bytes, pictures::CPngImage& picture) {
  com::ComPtr<pictures::CResourceStream> stream = com::MakeObject<pictures::CResourceStream>(bytes.data(), bytes.size());
  return picture.LoadFromStream(stream.Get());
}

} // namespace

CNerbButton::CNerbButton()
    : PageControlBase(kMembers, pagehost::SafetyChoice::Kept, QSize(kStockWidth, kStockHeight)) {
  pictures::StartGdiPlus();
}

CNerbButton::~CNerbButton() {
  LeaveSite();
  pictures::StopGdiPlus();
}

HRESULT CNerbButton::GetAddress(int state, BSTR* address) const {
  return pagehost::TextToBstr(m_addresses[state], address);
}

HRESULT CNerbButton::PutAddress(int state, BSTR address) {
  m_addresses[state] = pagehost::BstrToText(address);
  StartImageDownload(state);
  return S_OK;
}

HRESULT CNerbButton::get_stockImage(short* set) {
  if (!set) return E_POINTER;
  *set = static_cast<short>((m_pictureIds[kStateUp] - kFirstStockPicture) / kStateCount);
  return S_OK;
}

HRESULT CNerbButton::put_stockImage(short set) {
  if (set < 0 || set >= kStockSets) return S_FALSE;
  SetToolTipText(KnobbyString(kFirstStockTip + static_cast<unsigned>(set)));
  for (int state = 0; state < kStateCount; ++state) {
    m_pictures[state].clear();
    m_pictureIds[state] = kFirstStockPicture + kStateCount * static_cast<unsigned>(set) + static_cast<unsigned>(state);
  }
  if (m_window) m_window->update();
  return S_OK;
}

void CNerbButton::SetToolTipText(const std::string& text) {
  m_toolTip = text;
  if (m_window) m_window->setToolTip(QString::fromUtf8(text));
}

void CNerbButton::StartImageDownload(int state) {
  m_downloads[state].reset();
  if (!m_fetcher || m_addresses[state].empty()) return;
  std::unique_ptr<pagehost::FetchRequest> request;
  // A refused address starts nothing and leaves the picture shown.
  if (m_fetcher->Fetch(com::ToUtf8(m_addresses[state]), kMaxPictureBytes,
                       [this, state](HRESULT result, std::vector<unsigned char> bytes) {
                         OnImageDownloaded(state, result, std::move(bytes));
                       },
                       request) == S_OK)
    m_downloads[state] = std::move(request);
}

void CNerbButton::OnImageDownloaded(int state, HRESULT result, std::vector<unsigned char> bytes) {
  if (state < 0 || state >= kStateCount) return;
  m_downloads[state].reset();
  pictures::CPngImage check;
  if (FAILED(result) || !Decode(bytes, check)) return;
  m_pictures[state] = std::move(bytes);
  if (m_window) m_window->update();
}

void CNerbButton::DrawState(QPainter& painter, int state, const QRect& area) {
  // The picture is decoded afresh at every drawing; the pictures are small.
  pictures::CPngImage picture;
  const bool decoded = HasPagePicture(state)
                           ? Decode(m_pictures[state], picture)
                           : picture.LoadFromResource(kKnobbyModule, m_pictureIds[state], kStockPictureType);
  if (!decoded) return;
  pictures::DeviceContext dc;
  dc.painter = &painter;
  picture.Draw(&dc, area.x(), area.y(), area.width(), area.height());
}

void CNerbButton::OnSelect() {
  if (m_sink) m_sink->Select(static_cast<IButtonTransport*>(this));
}

HRESULT CNerbButton::Connect(INerbSink* sink) {
  m_sink = com::ComPtr<INerbSink>(sink);
  return S_OK;
}

HRESULT CNerbButton::ReadMember(LONG dispId, VARIANT& value) {
  switch (dispId) {
    case kDispUp:
    case kDispHover:
    case kDispDown:
      value.vt = VT_BSTR;
      return GetAddress(static_cast<int>(dispId - kDispUp), &value.bstrVal);
    case kDispStockImage:
      value.vt = VT_I2;
      return get_stockImage(&value.iVal);
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

HRESULT CNerbButton::WriteMember(LONG dispId, const VARIANT& value) {
  switch (dispId) {
    case kDispUp:
    case kDispHover:
    case kDispDown:
      if (value.vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
      return PutAddress(static_cast<int>(dispId - kDispUp), value.bstrVal);
    case kDispStockImage:
      if (value.vt != VT_I2) return DISP_E_TYPEMISMATCH;
      return put_stockImage(value.iVal);
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

void CNerbButton::LoadProperties(IPropertyBag* bag) {
  static constexpr const wchar_t* kAddressNames[kStateCount] = {L"up", L"hover", L"down"};
  for (int state = 0; state < kStateCount; ++state) {
    VARIANT value;
    if (!pagehost::ReadBagValue(bag, kAddressNames[state], VT_BSTR, &value)) continue;
    PutAddress(state, value.bstrVal);
    VariantClear(&value);
  }
  if (VARIANT value; pagehost::ReadBagValue(bag, L"stockImage", VT_I2, &value)) put_stockImage(value.iVal);
}

NerbButtonWidget* CNerbButton::MakeWidget(QWidget* parent) { return new NerbButtonWidget(parent, *this); }

void CNerbButton::EnterSite() {
  m_window->setToolTip(QString::fromUtf8(m_toolTip));
  m_window->show();
  for (int state = 0; state < kStateCount; ++state) StartImageDownload(state);
}

void CNerbButton::LeaveSite() {
  for (auto& download : m_downloads) download.reset();
  delete m_window.data();
  m_fetcher = nullptr;
}

} // namespace button
