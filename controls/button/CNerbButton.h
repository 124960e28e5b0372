#pragma once
// CNerbButton: the image button page control. It draws one picture per visual state (up,
// hover, down), either one of three stock sets or pictures whose addresses the page sets
// (read through the page's content fetcher, relative to the page), and reports a click, or
// the space or Enter key, to the page's sink (IButtonTransport) with its own IButtonTransport
// as the sender. Page script reaches its properties up, hover, down and stockImage
// (IScriptMembers); the page's parameters set them (IPersistPropertyBag). [UI thread]

#include "controls/button/KnobbyIds.h"
#include "controls/button/NerbButtonWidget.h"
#include "controls/host/ContentFetcher.h"
#include "controls/host/PageControlBase.h"
#include "controls/host/PageControlInterfaces.h"
#include "platform/com/Bstr.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace button {

class CNerbButton final : public pagehost::PageControlBase<NerbButtonWidget, IButtonTransport, IScriptMembers,
                                                           IPersistPropertyBag, IObjectSafety, IPageControl>,
                          public NerbButtonOwner {
 public:
  CNerbButton();

  // The scripting members (dispatch ids 1 to 4).
  HRESULT get_up(BSTR* address) { return GetAddress(kStateUp, address); }
  /// Stores the address and starts reading its picture.
  HRESULT put_up(BSTR address) { return PutAddress(kStateUp, address); }
  HRESULT get_hover(BSTR* address) { return GetAddress(kStateHover, address); }
  HRESULT put_hover(BSTR address) { return PutAddress(kStateHover, address); }
  HRESULT get_down(BSTR* address) { return GetAddress(kStateDown, address); }
  HRESULT put_down(BSTR address) { return PutAddress(kStateDown, address); }
  /// (up picture id - 1000) / 3.
  HRESULT get_stockImage(short* set);
  /// Chooses stock set 0 .. 2 (its pictures and tool tip), dropping pictures read from the
  /// page; S_FALSE, changing nothing, for another value.
  HRESULT put_stockImage(short set);

  // IButtonTransport
  /// Keeps the page's sink, releasing the one held before. S_OK.
  HRESULT Connect(INerbSink* sink) override;

  // NerbButtonOwner
  void DrawState(QPainter& painter, int state, const QRect& area) override;
  void OnSelect() override;

  /// The picture id of each state's stock picture.
  unsigned PictureId(int state) const { return m_pictureIds[state]; }
  /// Whether `state` shows a picture read from the page.
  bool HasPagePicture(int state) const { return !m_pictures[state].empty(); }
  /// The tool tip text.
  const std::string& ToolTipText() const { return m_toolTip; }
  /// Takes the bytes of a finished read for `state`: they replace the state's picture when
  /// they decode, else the picture stays.
  void OnImageDownloaded(int state, HRESULT result, std::vector<unsigned char> bytes);

 private:
  ~CNerbButton() override;

  // The page control
  HRESULT ReadMember(LONG dispId, VARIANT& value) override;
  HRESULT WriteMember(LONG dispId, const VARIANT& value) override;
  /// After the extent: up, hover, down and stockImage in that order.
  void LoadProperties(IPropertyBag* bag) override;
  NerbButtonWidget* MakeWidget(QWidget* parent) override;
  /// Shows the window; reads of addresses set before start now.
  void EnterSite() override;
  void LeaveSite() override;

  HRESULT GetAddress(int state, BSTR* address) const;
  HRESULT PutAddress(int state, BSTR address);
  void StartImageDownload(int state);
  void SetToolTipText(const std::string& text);

  std::array<std::vector<unsigned char>, kStateCount> m_pictures;
  std::array<std::wstring, kStateCount> m_addresses;
  std::array<unsigned, kStateCount> m_pictureIds{kFirstStockPicture, kFirstStockPicture + 1, kFirstStockPicture + 2};
  std::array<std::unique_ptr<pagehost::FetchRequest>, kStateCount> m_downloads;
  com::ComPtr<INerbSink> m_sink;
  std::string m_toolTip;
};

} // namespace button
