// The container on a real WebEngine page served by the navigation manager's x-nerb handler:
// the controls' widgets over their placeholders through scrolling and a size change, their
// list, page script on the image button's properties and pictures, clicks reaching the page's
// sink, and the same page from another scheme getting no control and no channel object.
#include "content/pathwardenview/tests/ViewFixture.h"
#include "content/pagecontrols/PageControlContainer.h"
#include "content/pagecontrols/tests/PagePlaceholders.h"
#include "controls/host/ControlRegistration.h"
#include "controls/host/PageControl.h"
#include "controls/host/PageControlConnector.h"
#include "controls/host/PageControlInterfaces.h"
#include "controls/host/ScriptMembers.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/tests/ModuleRegistration.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/NotifyForwarder.h"
#include "song/CVelmoDoc.h"
#include "song/tests/FakeCoreMain.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace pagehost {
namespace {

// The objects cover the forms a page may use: sizes as attributes or as style, and class ids in
// upper or lower case. The class of "other" is not registered, so it must stay an object. The
// block of 2000px makes the page long enough to scroll.
constexpr char kPage[] = R"(<html><head><style>body { margin: 0 } #tall { height: 2000px }</style></head><body>
<div style="height: 150px"></div>
<object id="dial" classid="clsid:4FE50F09-5AEC-4C3B-9B44-B39CDF19B32F" width="220" height="42"></object>
<div style="height: 40px"></div>
<object id="btn" classid="clsid:7EE966CC-0F85-4BE5-8DDE-7C07AC6A3758" width="28" height="23">
  <param name="stockImage" value="0"></object>
<object id="btn2" classid="CLSID:7ee966cc-0f85-4be5-8dde-7c07ac6a3758" style="width: 40px; height: 30px">
  <param name="stockImage" value="2"></object>
<object id="other" classid="clsid:00000000-1111-2222-3333-444444444444" width="10" height="10"></object>
<div id="tall"></div></body></html>)";

/// A control of the test with a method: Add(a, b) answers a + b, and fails for another number
/// of arguments; its property "label" is text.
constexpr CLSID kAdderClass = com::GuidLiteral("{ADD0ADD0-1234-4321-ABCD-0123456789AB}");
// The object has no width or height, so its placeholder depends on the control's own size. Its
// parameter names no member of the control.
constexpr char kAdderPage[] = R"(<html><body style="margin: 0">
<object id="adder" classid="clsid:ADD0ADD0-1234-4321-ABCD-0123456789AB"><param name="ignored" value="1"></object>
</body></html>)";

// Serves as both control and member table, so the tests can follow a value from page script to the
// control and back without a real module.
class AdderControl final : public com::ComObject<IPageControl, IScriptMembers> {
 public:
  HRESULT SetSite(const PageControlSite* site) override {
    // Also the way to drop the site: a null site deletes the widget and makes no new one. As the
    // widget is a child of the site's parent, this must happen before that parent is destroyed, or
    // the pointer would be left over.
    delete m_widget;
    m_widget = site ? new QWidget(site->parent) : nullptr;
    // The size the placeholder must take in the test of the object without one.
    if (m_widget) m_widget->resize(31, 17);
    return S_OK;
  }
  QWidget* GetWidget() override { return m_widget; }
  HRESULT GetMembers(const ScriptMember** members, UINT* count) override {
    // Static, because the adapter keeps the pointer. The ids 1 and 2 are those the methods below
    // compare, and the type of "label" is what a written value is converted to before PutProperty
    // sees it.
    static constexpr ScriptMember kMembers[] = {{"Add", 1, ScriptMemberKind::Method, VT_R8},
                                                {"label", 2, ScriptMemberKind::Property, VT_BSTR}};
    *members = kMembers;
    *count = 2;
    return S_OK;
  }
  HRESULT GetProperty(LONG dispId, VARIANT* value) override {
    if (dispId != 2) return DISP_E_MEMBERNOTFOUND;
    value->vt = VT_BSTR;
    // A new string for each read; the caller frees it by clearing the VARIANT.
    value->bstrVal = SysAllocString(m_label.c_str());
    return S_OK;
  }
  HRESULT PutProperty(LONG dispId, const VARIANT* value) override {
    if (dispId != 2) return DISP_E_MEMBERNOTFOUND;
    // A null BSTR is a valid empty text, but a wstring must not be built from a null pointer.
    m_label = value->bstrVal ? value->bstrVal : L"";
    return S_OK;
  }
  HRESULT CallMethod(LONG dispId, const VARIANT* arguments, UINT count, VARIANT* result) override {
    if (dispId != 1) return DISP_E_MEMBERNOTFOUND;
    // Numbers from the page arrive as doubles, whole ones too, so Add(2, 3.5) passes and gives
    // 5.5. Add(1) has a count of 1 and fails, which the page sees as a rejected promise.
    if (count != 2 || arguments[0].vt != VT_R8 || arguments[1].vt != VT_R8) return E_INVALIDARG;
    result->vt = VT_R8;
    result->dblVal = arguments[0].dblVal + arguments[1].dblVal;
    return S_OK;
  }

 private:
  // Private, so outside code can neither delete a control nor put one on the stack; its life ends
  // through its reference count.
  ~AdderControl() override { delete m_widget; }
  QWidget* m_widget = nullptr;
  std::wstring m_label = L"sum";
};

// Encoded in memory and served as a file of the test's site. At 4x4 it is smaller than the button,
// so a button red up to its corner shows that the picture was stretched.
std::string RedPng() {
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return buffer.data().toStdString();
}

/// Runs the event loop until `condition` holds, at most 20 s; whether it held.
bool WaitFor(const std::function<bool()>& condition) {
  // The condition is tested before the deadline, so one that already holds returns without running
  // any events. Running the loop is what lets the page, the channel and the widgets make progress.
  QDeadlineTimer deadline(20000);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

/// The colour of stock picture `id` of the image button's module at (x, y).
QColor StockPixel(unsigned id, int x, int y) {
  // The tests expect set n to start at picture 1000 + 3n: stockImage 0 shows 1000, 1 shows 1003
  // and 2 shows 1006.
  return QImage(QStringLiteral(":/Knobby/RCDATA/%1").arg(id)).pixelColor(x, y);
}

// Each test gets its own view, song and player, with the classes registered and the container
// connected before it loads a page.
class ContainerPageTest : public pathwardenview::testing::ViewFixture {
 protected:
  ContainerPageTest()
      : ViewFixture({{"controls.html", kPage}, {"adder.html", kAdderPage}, {"pics/red.png", RedPng()}}),
        m_registered(RegisterControls()) {
    m_container->SetConnection(&m_connector);
    m_song.AttachCore(&m_core);
    m_song.AddObserver(&m_forwarder);
  }
  ~ContainerPageTest() override {
    // The view belongs to the base class and would otherwise be destroyed after this class's
    // members, with its controls still connected to a player that is gone. m_container must not be
    // used from here on.
    m_view.reset();  // the view's controls go with it, before the song
    // The forwarder is declared after the song and so destroyed before it; the song must not keep
    // a pointer to it.
    m_song.RemoveObserver(&m_forwarder);
    CoRevokeClassObject(m_adderCookie);
  }

  /// The two control modules, and the test's own control class served from this process.
  std::string RegisterControls() {
    static const com::ClassEntry kClasses[] = {
        {kAdderClass, nullptr, nullptr, "Apartment", "Adder", &com::CreateInstanceOf<AdderControl>}};
    static const ControlEntry kControls[] = {{kAdderClass, kAdderClass, "1.0", "Adder", 0, 1, true, false}};
    const com::ComPtr<IClassFactory> factory = com::MakeClassFactory<AdderControl>();
    // If the first registration fails, the second is not tried and the cookie stays 0.
    if (FAILED(ControlRegisterServer(kClasses, kControls, reinterpret_cast<const void*>(&StockPixel))) ||
        FAILED(CoRegisterClassObject(kAdderClass, factory.Get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_adderCookie)))
      return "the test's control did not register";
    // Each part adds its own message, so an empty text means that everything registered; tests
    // compare m_registered with "".
    return registry::testing::RegisterBuiltModule("Pacedial.so") + registry::testing::RegisterBuiltModule("Knobby.so");
  }

  testing::PageScript Script() {
    return [this](const QString& script) { return Run(script); };
  }
  /// The placeholder's key and box of the element `id`, read by page script.
  testing::PagePlaceholder PlaceholderBox(const char* id) { return testing::ReadPlaceholder(Script(), id); }
  /// Whether the widget of each element id sits exactly over its placeholder (waiting for it).
  bool WidgetsOverPlaceholders() {
    // Stops at the first element that does not match. The box and widget in the message are read
    // again after the wait has ended, so they show the final state.
    for (const char* id : {"dial", "btn", "btn2"}) {
      SCOPED_TRACE(id);
      if (!testing::PlacedWidget(*m_container, Script(), id)) {
        const testing::PagePlaceholder expected = PlaceholderBox(id);
        QWidget* widget = m_container->WidgetOf(expected.key);
        ADD_FAILURE() << "placeholder " << expected.key << " at " << expected.box.x() << "," << expected.box.y() << " "
                      << expected.box.width() << "x" << expected.box.height() << ", widget "
                      << (widget ? QString("%1,%2 %3x%4").arg(widget->x()).arg(widget->y()).arg(widget->width()).arg(widget->height()).toStdString()
                                 : std::string("none"));
        return false;
      }
    }
    return true;
  }
  // Goes from element id to the key on its placeholder, and from the key to the widget. The keys
  // are given anew on each page load, so a widget should be looked up after loading. The result
  // may be null.
  QWidget* Button(const char* id) { return m_container->WidgetOf(PlaceholderBox(id).key); }
  bool LoadControls() {
    // A finished load is not enough, since the page declares its controls over the channel
    // afterwards. Three are expected: dial, btn and btn2.
    return Load(pathwardenview::testing::WebPage("controls.html")) && WaitFor([&] { return m_container->Controls().size() == 3; });
  }

  // Must stay declared before m_registered, whose initialiser calls RegisterControls and fills
  // this in; declared later, the cookie would be set back to 0.
  DWORD m_adderCookie = 0;
  std::string m_registered;
  // Core, song, player, forwarder and connector are declared in the order they build on one
  // another, so they are destroyed in reverse and none outlives what it was given.
  song::testing::FakeCoreMain m_core;  ///< takes the song's transposition
  song::CVelmoDoc m_song;
  pluginhost::CPluginManager m_player{&m_song, 0};
  pluginhost::NotifyForwarder m_forwarder{&m_player};
  PageControlConnector m_connector{m_player.GetUnknown()};
  // Taken from the view, which the base class must have made before the members here are
  // initialised.
  PageControlContainer* m_container = &m_view->PageControls();
};

TEST_F(ContainerPageTest, WidgetsSitOverTheirPlaceholdersAsThePageScrollsAndChanges) {
  ASSERT_EQ(m_registered, "");
  ASSERT_TRUE(LoadControls());
  EXPECT_TRUE(WidgetsOverPlaceholders());
  // Boxes are relative to the viewport, so each must move up by 100: the dial, below a block of
  // 150px, goes from 150 to 50.
  Run("window.scrollTo(0, 100)");
  EXPECT_EQ(Run("window.scrollY"), "100");
  EXPECT_TRUE(WidgetsOverPlaceholders());
  // A change of style alone, with no scroll or window resize; the new box has to reach the
  // container through the script's observers or its check on each frame.
  Run("document.getElementById('btn2').style.width = '60px'");
  EXPECT_EQ(PlaceholderBox("btn2").box.width(), 60);
  EXPECT_TRUE(WidgetsOverPlaceholders());
}

TEST_F(ContainerPageTest, ThePagesControlsAreListedInPageOrderThePacedialAnsweringTransport) {
  ASSERT_TRUE(LoadControls());
  const std::vector<IUnknown*> controls = m_container->Controls();
  ASSERT_EQ(controls.size(), 3u);  // the object of an unregistered class got none
  std::vector<bool> transports;
  for (IUnknown* control : controls) {
    void* transport = nullptr;
    transports.push_back(SUCCEEDED(control->QueryInterface(ITransport::kIid, &transport)));
    // A successful QueryInterface added a reference, which has to be given back.
    if (transport) static_cast<ITransport*>(transport)->Release();
  }
  // In page order the dial comes first and answers ITransport; the two buttons do not.
  EXPECT_EQ(transports, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Run("document.getElementById('other').tagName"), "\"OBJECT\"");

  // The view's document hands out the same list.
  com::ComPtr<IPageControlList> list;
  ASSERT_EQ(m_view->HtmlDocument()->QueryInterface(IPageControlList::kIid, list.PutVoid()), S_OK);
  LONG count = 0;
  ASSERT_EQ(list->GetControlCount(&count), S_OK);
  ASSERT_EQ(count, 3);
  for (LONG i = 0; i < count; ++i) {
    com::ComPtr<IUnknown> control;
    ASSERT_EQ(list->GetControl(i, control.Put()), S_OK);
    // The very same pointers, not just equal counts, so both lists must name the same control
    // objects in the same order.
    EXPECT_EQ(control.Get(), controls[static_cast<std::size_t>(i)]) << i;
  }
  com::ComPtr<IUnknown> beyond;
  // The valid indexes are 0 to 2. Both neighbours are tried, 3 and -1, since the index is signed.
  EXPECT_EQ(list->GetControl(count, beyond.Put()), E_INVALIDARG);
  EXPECT_EQ(list->GetControl(-1, beyond.Put()), E_INVALIDARG);
}

TEST_F(ContainerPageTest, PageScriptSetsTheButtonsPropertiesAndPictures) {
  ASSERT_TRUE(LoadControls());
  ASSERT_TRUE(WidgetsOverPlaceholders());
  QWidget* button = Button("btn");
  ASSERT_TRUE(button);
  // The first button's parameter is 0, which is the set starting at 1000.
  EXPECT_EQ(button->grab().toImage().pixelColor(3, 3), StockPixel(1000, 3, 3));
  // The page's parameter chose the second button's set.
  EXPECT_EQ(Button("btn2")->grab().toImage().pixelColor(0, 0), StockPixel(1006, 0, 0));

  // The id makes btn a global name for the placeholder. The script stores a written value at once,
  // so 1 reads back before the control has answered; the picture below has to be waited for.
  EXPECT_EQ(Run("(btn.stockImage = 1, btn.stockImage)"), "1");
  EXPECT_TRUE(WaitFor([&] { return button->grab().toImage().pixelColor(3, 3) == StockPixel(1003, 3, 3); }));
  // A refused value reads back as the value the button kept once the button has answered.
  EXPECT_EQ(Run("(btn.stockImage = 3, new Promise(function (done) { var n = 0; (function poll() {"
                " if (btn.stockImage === 1 || ++n > 100) done(btn.stockImage); else setTimeout(poll, 20); })(); }))"),
            "1");
  // The picture must still be that of set 1. By now the control has answered the write of 3, as
  // the polling above, up to 100 waits of 20 ms, saw the value return to 1.
  EXPECT_EQ(button->grab().toImage().pixelColor(3, 3), StockPixel(1003, 3, 3));

  // A relative address, to be resolved against the page's own; the property still reads back as it
  // was written.
  Run("btn.up = 'pics/red.png'");
  EXPECT_EQ(Run("btn.up"), "\"pics/red.png\"");
  EXPECT_TRUE(WaitFor([&] { return button->grab().toImage().pixelColor(3, 3) == QColor(Qt::red); }));
  // The last pixel of the 28x23 button, which the 4x4 picture reaches only when stretched.
  EXPECT_EQ(button->grab().toImage().pixelColor(27, 22), QColor(Qt::red));

  Run("btn2.up = 'http://example.com/red.png'");
  // No change is expected, so there is no condition to wait for; the events get ten rounds of up
  // to 20 ms, about 200 ms at most, in which a wrong picture could appear.
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(Button("btn2")->grab().toImage().pixelColor(0, 0), StockPixel(1006, 0, 0));
}

TEST_F(ContainerPageTest, MethodsAnswerWithPromisesAndAnObjectWithoutASizeTakesTheControls) {
  ASSERT_EQ(m_registered, "");
  ASSERT_TRUE(Load(pathwardenview::testing::WebPage("adder.html")));
  ASSERT_TRUE(WaitFor([&] { return m_container->Controls().size() == 1; }));
  EXPECT_EQ(Run("adder.Add(2, 3.5)"), "5.5");
  // Both outcomes are turned into text, so the test tells a rejection from a call that merely gave
  // no value.
  EXPECT_EQ(Run("adder.Add(1).then(function () { return 'resolved'; }, function () { return 'rejected'; })"), "\"rejected\"");
  // The label the control starts with, read through the mirror without any earlier write.
  EXPECT_EQ(Run("adder.label"), "\"sum\"");
  // The assignment and the read run in one go, so the text comes from the placeholder's mirror
  // before the control's answer arrives.
  EXPECT_EQ(Run("(adder.label = 'total', adder.label)"), "\"total\"");
  // The placeholder of an object without a size takes the control's own.
  EXPECT_EQ(Run("[adder.offsetWidth, adder.offsetHeight]"), "[31,17]");
}

TEST_F(ContainerPageTest, ThePacedialOnThePageDrivesTheSongsPlayer) {
  ASSERT_TRUE(LoadControls());
  ASSERT_TRUE(WidgetsOverPlaceholders());
  QWidget* dial = m_container->WidgetOf(PlaceholderBox("dial").key);
  ASSERT_TRUE(dial);
  // The dial's parts are found by object name; both must exist before the click.
  auto* up = dial->findChild<QAbstractButton*>(QStringLiteral("102"));
  auto* box = dial->findChild<QLineEdit*>(QStringLiteral("108"));
  ASSERT_TRUE(up && box);
  QTest::mouseClick(up, Qt::LeftButton);
  LONG transpose = 0;
  com::ComPtr<IMPParameters> params;
  // Asks the player itself and not the dial, so the check shows that the click went through the
  // connector to this song's player.
  ASSERT_EQ(m_player.GetUnknown()->QueryInterface(IMPParameters::kIid, params.PutVoid()), S_OK);
  ASSERT_EQ(params->MPGetParameter(MPPARAM_TRANSPOSE, 0, nullptr, sizeof transpose, &transpose), S_OK);
  // One click from 0 gives 1. This is read straight after the click, while the text of the box is
  // waited for.
  EXPECT_EQ(transpose, 1);
  EXPECT_TRUE(WaitFor([&] { return box->text() == QStringLiteral("+1"); }));
}

TEST_F(ContainerPageTest, AClickOnAButtonReachesThePagesSink) {
  ASSERT_TRUE(LoadControls());
  ASSERT_TRUE(WidgetsOverPlaceholders());
  QTest::mouseClick(Button("btn"), Qt::LeftButton, {}, QPoint(5, 5));
  // Exactly one selection: the click must not be reported twice, nor for the second button.
  ASSERT_EQ(m_connector.Selections().size(), 1u);
  // Index 1, as the dial stands before this button on the page.
  EXPECT_EQ(m_connector.Selections()[0].Get(), m_container->Controls()[1]);
}

TEST_F(ContainerPageTest, TheSamePageFromAnotherSchemeGetsNoControlAndNoChannelObject) {
  // The content page comes first, so that there are controls and widgets for the next page to
  // remove.
  ASSERT_TRUE(LoadControls());
  ASSERT_TRUE(WidgetsOverPlaceholders());
  // A QPointer turns null when the widget is destroyed, which is what is checked below; a plain
  // pointer could not tell.
  const QPointer<QWidget> shown = Button("btn");
  ASSERT_TRUE(LoadHtml(QString::fromLatin1(kPage), QUrl(QStringLiteral("https://example.com/controls.html"))));
  EXPECT_TRUE(m_container->Controls().empty());
  EXPECT_FALSE(shown);  // the content page's widgets went with it
  // The script ended at its protocol check, so the element was not replaced.
  EXPECT_EQ(Run("document.getElementById('btn').tagName"), "\"OBJECT\"");
  EXPECT_EQ(Run("typeof window.zolmChannel"), "\"undefined\"");
  // A page that reaches the channel's transport itself is not heard either.
  EXPECT_EQ(Run("new Promise(function (done) { new QWebChannel(qt.webChannelTransport, function (client) {"
                " client.objects.zolmPageControls.declare('d1', JSON.stringify({ key: 'k', classid:"
                " 'clsid:7EE966CC-0F85-4BE5-8DDE-7C07AC6A3758' }), function (adapter) { done(adapter === null); }); }); })"),
            "true");
  // The page above declared a control through a channel client of its own and got null; this makes
  // sure that no control was created behind that answer.
  EXPECT_TRUE(m_container->Controls().empty());
}

} // namespace
} // namespace pagehost
