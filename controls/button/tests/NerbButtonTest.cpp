// The image button: the mouse and keys against the page's sink, the stock sets and their
// pictures, pictures read from the page (and those that are refused or do not decode), the
// page's parameters and the scripting members.
#include "controls/button/CNerbButton.h"
#include "controls/button/KnobbyIds.h"
#include "controls/host/PageControlConnector.h"
#include "controls/host/ParameterBag.h"
#include "shared/pictures/CPngImage.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace button {
namespace {

/// A fetcher that holds each read until the test ends it; it refuses addresses with ':'.
class FakeFetcher final : public pagehost::ContentFetcher {
 public:
  // One recorded read. The alive flag is shared with the Request handed to the control, so the
  // test can still ask about it after the control has destroyed that request.
  struct Read {
    std::string address;
    std::size_t limit;
    Done done;
    std::shared_ptr<bool> alive;
  };
  // Stands for the read on the control's side. Its destruction is the cancellation, which it
  // records in the shared flag.
  class Request final : public pagehost::FetchRequest {
   public:
    explicit Request(std::shared_ptr<bool> alive) : m_alive(std::move(alive)) {}
    ~Request() override { *m_alive = false; }

   private:
    std::shared_ptr<bool> m_alive;
  };

  // Returns the address unchanged.
  std::string Resolve(const std::string& address) const override { return address; }
  HRESULT Fetch(const std::string& address, std::size_t limit, Done done,
                std::unique_ptr<pagehost::FetchRequest>& request) override {
    // Nothing is recorded and request stays unset, so an empty reads list proves that the refusal
    // came before any read began.
    if (address.find(':') != std::string::npos) return E_ACCESSDENIED;
    auto alive = std::make_shared<bool>(true);
    reads.push_back({address, limit, std::move(done), alive});
    request = std::make_unique<Request>(alive);
    return S_OK;
  }
  /// Ends read `index` (when it was not cancelled) with `bytes`.
  void Finish(std::size_t index, HRESULT result, const QByteArray& bytes) {
    // A cancelled read drops its bytes without a call, as FetchRequest promises. The index must be
    // that of a recorded read.
    if (*reads[index].alive) reads[index].done(result, std::vector<unsigned char>(bytes.begin(), bytes.end()));
  }

  std::vector<Read> reads;
};

// Encodes an 8 x 8 picture of one colour. It is smaller than the 28 x 23 button, so a pixel near
// the button's far corner shows whether the picture was stretched.
QByteArray PngOf(const QColor& colour) {
  QImage image(8, 8, QImage::Format_ARGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

/// The colour of a stock picture at (x, y).
QColor StockPixel(unsigned id, int x, int y) {
  pictures::CPngImage picture;
  // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns a
  // value.
  EXPECT_TRUE(picture.LoadFromResource(kKnobbyModule, id, kStockPictureType)) << id;
  return picture.Image().pixelColor(x, y);
}

// Puts a button on a shown page with a fake fetcher and a connected sink. Member order matters:
// control comes after page, fetcher and site and so is destroyed before them, and other, a child
// of page, is destroyed before its parent, which then does not delete it again.
class NerbButtonTest : public ::testing::Test {
 protected:
  NerbButtonTest() {
    page.resize(200, 100);
    other.setParent(&page);
    // Clear of the button, which covers x 10 to 37, so a press on this widget does not reach it.
    other.setGeometry(100, 0, 50, 50);
    site.parent = &page;
    site.fetcher = &fetcher;
    // The window exists only once the control has its site, so this comes before the geometry is
    // set.
    EXPECT_EQ(control->SetSite(&site), S_OK);
    // At the stock size, a pixel of the grabbed window can be compared with the same pixel of the
    // stock picture.
    window()->setGeometry(10, 10, kStockWidth, kStockHeight);
    EXPECT_EQ(connector.Connect(static_cast<IButtonTransport*>(control.Get())), S_OK);
    page.show();
  }
  ~NerbButtonTest() override { control->SetSite(nullptr); }

  NerbButtonWidget* window() { return static_cast<NerbButtonWidget*>(control->GetWidget()); }
  // Grabbing runs paintEvent, so this is the colour the button really draws in its current state.
  QColor Shown(int x, int y) { return window()->grab().toImage().pixelColor(x, y); }
  std::size_t Selects() const { return connector.Selections().size(); }

  QWidget page;
  QWidget other;
  FakeFetcher fetcher;
  pagehost::PageControlSite site{"x-nerb://package.{C0FFEE00-1234-4321-ABCD-0123456789AB}/p.html"};
  com::ComPtr<CNerbButton> control = com::MakeObject<CNerbButton>();
  pagehost::PageControlConnector connector{nullptr};
};

TEST_F(NerbButtonTest, OnlyAPressAndReleaseOnTheButtonSelects) {
  const QPoint inside(5, 5);
  // x is 28 + 20 = 48, beyond the window's right edge.
  const QPoint outside(kStockWidth + 20, 5);

  // Press inside, move out: hover; release outside: up and no Select.
  QTest::mousePress(window(), Qt::LeftButton, {}, inside);
  EXPECT_EQ(window()->ImageState(), kStateDown);
  QTest::mouseMove(window(), outside);
  // Pressed but outside shows hover rather than up, as a sign that the press is still held.
  EXPECT_EQ(window()->ImageState(), kStateHover);
  QTest::mouseRelease(window(), Qt::LeftButton, {}, outside);
  EXPECT_EQ(window()->ImageState(), kStateUp);
  EXPECT_EQ(Selects(), 0u);

  // Press outside (another widget takes it), release inside: hover and no Select.
  QTest::mousePress(&other, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseMove(window(), inside);
  // The button saw no press, so m_pressed is false and the release changes only the picture.
  QTest::mouseRelease(window(), Qt::LeftButton, {}, inside);
  EXPECT_EQ(window()->ImageState(), kStateHover);
  EXPECT_EQ(Selects(), 0u);

  // Press and release inside: one Select, with the button's IButtonTransport as the sender.
  QTest::mouseClick(window(), Qt::LeftButton, {}, inside);
  ASSERT_EQ(Selects(), 1u);
  // The control derives from several interfaces, each with an IUnknown base, so the cast must name
  // IButtonTransport to get the pointer the sink receives.
  EXPECT_EQ(connector.Selections()[0].Get(), static_cast<IUnknown*>(static_cast<IButtonTransport*>(control.Get())));
}

TEST_F(NerbButtonTest, SpaceAndEnterSelectOnRelease) {
  window()->setFocus();
  QTest::keyPress(window(), Qt::Key_Space);
  // The press is accepted but does not count yet.
  EXPECT_EQ(Selects(), 0u);
  QTest::keyRelease(window(), Qt::Key_Space);
  EXPECT_EQ(Selects(), 1u);
  // A key click is a press and a release, and adds exactly one selection.
  QTest::keyClick(window(), Qt::Key_Return);
  EXPECT_EQ(Selects(), 2u);
  QTest::keyClick(window(), Qt::Key_A);
  EXPECT_EQ(Selects(), 2u);
  // Without a sink a click changes only the pictures.
  connector.Disconnect(static_cast<IButtonTransport*>(control.Get()));
  QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(Selects(), 2u);
}

TEST_F(NerbButtonTest, AStockSetChoosesItsPicturesAndToolTip) {
  EXPECT_EQ(Shown(3, 3), StockPixel(1000, 3, 3));
  ASSERT_EQ(control->put_stockImage(1), S_OK);
  short set = -1;
  EXPECT_EQ(control->get_stockImage(&set), S_OK);
  EXPECT_EQ(set, 1);
  // Set 1 starts at 1000 + 3 * 1 = 1003, so hover is 1004 and down 1005; its tool tip is 101 + 1 =
  // 102.
  EXPECT_EQ(control->PictureId(kStateUp), 1003u);
  EXPECT_EQ(control->PictureId(kStateDown), 1005u);
  EXPECT_EQ(control->ToolTipText(), KnobbyString(102));
  EXPECT_EQ(window()->toolTip().toStdString(), KnobbyString(102));
  EXPECT_EQ(Shown(3, 3), StockPixel(1003, 3, 3));
  QTest::mouseMove(window(), QPoint(5, 5));
  EXPECT_EQ(Shown(3, 3), StockPixel(1004, 3, 3));
  QTest::mousePress(window(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(Shown(3, 3), StockPixel(1005, 3, 3));
  QTest::mouseRelease(window(), Qt::LeftButton, {}, QPoint(5, 5));

  // The values just past either end of the range 0 to 2.
  for (short refused : {short(3), short(-1)}) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(control->put_stockImage(refused), S_FALSE);
    EXPECT_EQ(control->get_stockImage(&set), S_OK);
    EXPECT_EQ(set, 1);
    EXPECT_EQ(control->PictureId(kStateHover), 1004u);
  }
}

TEST_F(NerbButtonTest, APictureOfThePageShowsOnceItArrivesAndOnlyWhenItDecodes) {
  BSTR address = SysAllocString(L"pics/red.png");
  ASSERT_EQ(control->put_up(address), S_OK);
  SysFreeString(address);
  ASSERT_EQ(fetcher.reads.size(), 1u);
  EXPECT_EQ(fetcher.reads[0].address, "pics/red.png");
  EXPECT_EQ(fetcher.reads[0].limit, kMaxPictureBytes);
  EXPECT_EQ(Shown(3, 3), StockPixel(1000, 3, 3));  // not yet arrived
  fetcher.Finish(0, S_OK, PngOf(Qt::red));
  EXPECT_TRUE(control->HasPagePicture(kStateUp));
  EXPECT_EQ(Shown(3, 3), QColor(Qt::red));
  // Pixel (27, 22) lies outside the 8 x 8 source, so it is red only when the picture is stretched.
  EXPECT_EQ(Shown(kStockWidth - 1, kStockHeight - 1), QColor(Qt::red));  // stretched over the button

  // A later read that fails or does not decode keeps the picture; one that was replaced by a
  // newer read never lands.
  BSTR again = SysAllocString(L"pics/blue.png");
  control->put_up(again);
  // The same address is read again, and the new request takes the place of the pending one, which
  // cancels it.
  control->put_up(again);
  SysFreeString(again);
  ASSERT_EQ(fetcher.reads.size(), 3u);
  // Read 1 was cancelled, so the green picture is not delivered; read 2 is live, but its bytes do
  // not decode.
  fetcher.Finish(1, S_OK, PngOf(Qt::green));
  fetcher.Finish(2, S_OK, QByteArray("not a picture"));
  EXPECT_EQ(Shown(3, 3), QColor(Qt::red));

  // A stock set drops the page's pictures.
  control->put_stockImage(2);
  EXPECT_FALSE(control->HasPagePicture(kStateUp));
  // 1000 + 3 * 2 = 1006, the up picture of set 2.
  EXPECT_EQ(Shown(3, 3), StockPixel(1006, 3, 3));
}

TEST_F(NerbButtonTest, AnAddressTheFetcherRefusesKeepsTheStockPicture) {
  BSTR address = SysAllocString(L"http://example.com/red.png");
  // A refused read is not an error for the page: the address is stored and can be read back, and
  // only the picture stays as it was.
  EXPECT_EQ(control->put_hover(address), S_OK);
  SysFreeString(address);
  EXPECT_TRUE(fetcher.reads.empty());
  BSTR read = nullptr;
  ASSERT_EQ(control->get_hover(&read), S_OK);
  EXPECT_EQ(std::wstring(read), L"http://example.com/red.png");
  // The getter hands out a new string that the caller must free.
  SysFreeString(read);
  EXPECT_FALSE(control->HasPagePicture(kStateHover));
  EXPECT_EQ(control->PictureId(kStateHover), 1001u);
}

TEST_F(NerbButtonTest, ThePagesParametersSetThePropertiesInTheirOrder) {
  com::ComPtr<pagehost::ParameterBag> bag = com::MakeObject<pagehost::ParameterBag>(std::vector<pagehost::PageParameter>{
      {"stockImage", "2"}, {"down", "pics/down.png"}, {"_cx", "1058"}, {"_cy", "bad"}});
  ASSERT_EQ(control->Load(bag.Get(), nullptr), S_OK);
  // 1058 / (2540 / 96) is about 39.99, which rounds to 40 pixels. The height "bad" does not
  // convert, so the side keeps its 23.
  EXPECT_EQ(window()->sizeHint(), QSize(40, kStockHeight));
  ASSERT_EQ(fetcher.reads.size(), 1u);
  EXPECT_EQ(fetcher.reads[0].address, "pics/down.png");
  // The bag lists stockImage first, but the control asks for it after the addresses; the text "2"
  // converts to the number.
  EXPECT_EQ(control->PictureId(kStateUp), 1006u);
  EXPECT_EQ(control->Load(nullptr, nullptr), E_POINTER);
}

TEST_F(NerbButtonTest, ScriptReachesTheFourPropertiesByDispatchId) {
  const pagehost::ScriptMember* members = nullptr;
  UINT count = 0;
  ASSERT_EQ(control->GetMembers(&members, &count), S_OK);
  ASSERT_EQ(count, 4u);
  // Index 3 holds dispatch id 4, as the ids start at 1.
  EXPECT_STREQ(members[3].name, "stockImage");
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I2;
  value.iVal = 1;
  EXPECT_EQ(control->PutProperty(4, &value), S_OK);
  value.iVal = 3;
  // The setter's S_FALSE reaches the caller unchanged, and the set stays 1.
  EXPECT_EQ(control->PutProperty(4, &value), S_FALSE);
  ASSERT_EQ(control->GetProperty(4, &value), S_OK);
  EXPECT_EQ(value.iVal, 1);
  value.vt = VT_I4;
  // Member 1 is an address and takes no integer, while id 9 names no member at all.
  EXPECT_EQ(control->PutProperty(1, &value), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(control->PutProperty(9, &value), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(control->GetProperty(9, &value), DISP_E_MEMBERNOTFOUND);
  ASSERT_EQ(control->GetProperty(2, &value), S_OK);
  EXPECT_EQ(value.vt, VT_BSTR);
  // Frees the string the variant now owns.
  VariantClear(&value);
}

TEST(NerbButton, AnswersItsInterfacesButNotTheTransportOne) {
  com::ComPtr<CNerbButton> control = com::MakeObject<CNerbButton>();
  com::ComPtr<IUnknown> identity;
  ASSERT_EQ(control->QueryInterface(IID_IUnknown, identity.PutVoid()), S_OK);
  // No site is needed to query interfaces. IUnknown must be the one reached through
  // IButtonTransport, the same pointer the sink gets as the sender.
  EXPECT_EQ(identity.Get(), static_cast<IUnknown*>(static_cast<IButtonTransport*>(control.Get())));
  com::ComPtr<ITransport> transport;
  EXPECT_EQ(control->QueryInterface(ITransport::kIid, transport.PutVoid()), E_NOINTERFACE);
  com::ComPtr<IObjectSafety> safety;
  ASSERT_EQ(control->QueryInterface(IObjectSafety::kIid, safety.PutVoid()), S_OK);
  EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_IUnknown, INTERFACESAFE_FOR_UNTRUSTED_CALLER,
                                              INTERFACESAFE_FOR_UNTRUSTED_CALLER),
            S_OK);
  DWORD supported = 0, enabled = 0;
  EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IUnknown, &supported, &enabled), S_OK);
  EXPECT_EQ(supported, INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA);
  // Both options are supported, but only the one named in the mask and the value above is enabled.
  EXPECT_EQ(enabled, INTERFACESAFE_FOR_UNTRUSTED_CALLER);
}

} // namespace
} // namespace button
