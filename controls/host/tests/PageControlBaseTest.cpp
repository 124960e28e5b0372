// The page-control base under a control of one property: the argument checks of the scripting
// members and of the parameters, the extent read before the control's own properties, the two
// ways of answering the safety options, and the widget made and dropped with the site.
#include "controls/host/PageControlBase.h"
#include "controls/host/ParameterBag.h"

#include <gtest/gtest.h>

namespace pagehost {
namespace {

constexpr LONG kDispLevel = 1;
constexpr ScriptMember kMembers[] = {{"level", kDispLevel, ScriptMemberKind::Property, VT_I4}};

/// A control whose one property "level" is a number; it notes what it was asked.
class LevelControl final
    : public PageControlBase<PageControlWidget, IScriptMembers, IPersistPropertyBag, IObjectSafety, IPageControl> {
 public:
  explicit LevelControl(SafetyChoice safety) : PageControlBase(kMembers, safety, QSize(40, 20)) {}

  LONG level = 0;
  QSize extentAtProperties;
  int entered = 0;
  ContentFetcher* fetcher() const { return m_fetcher; }

 private:
  ~LevelControl() override { LeaveSite(); }

  HRESULT ReadMember(LONG dispId, VARIANT& value) override {
    if (dispId != kDispLevel) return DISP_E_MEMBERNOTFOUND;
    value.vt = VT_I4;
    value.lVal = level;
    return S_OK;
  }
  HRESULT WriteMember(LONG dispId, const VARIANT& value) override {
    if (dispId != kDispLevel) return DISP_E_MEMBERNOTFOUND;
    if (value.vt != VT_I4) return DISP_E_TYPEMISMATCH;
    level = value.lVal;
    return S_OK;
  }
  void LoadProperties(IPropertyBag* bag) override {
    extentAtProperties = m_extent;
    if (VARIANT value; ReadBagValue(bag, L"level", VT_I4, &value)) level = value.lVal;
  }
  PageControlWidget* MakeWidget(QWidget* parent) override { return new PageControlWidget(parent); }
  void EnterSite() override {
    ++entered;
    m_window->show();
  }
  void LeaveSite() override {
    delete m_window.data();
    m_fetcher = nullptr;
  }
};

/// A fetcher that is never asked: the control only keeps it.
class IdleFetcher final : public ContentFetcher {
 public:
  std::string Resolve(const std::string& address) const override { return address; }
  HRESULT Fetch(const std::string&, std::size_t, Done, std::unique_ptr<FetchRequest>&) override { return E_FAIL; }
};

TEST(PageControlBase, NullArgumentsAndUnknownMembersAreRefusedBeforeTheControlIsAsked) {
  com::ComPtr<LevelControl> control = com::MakeObject<LevelControl>(SafetyChoice::Kept);
  UINT count = 0;
  const ScriptMember* members = nullptr;
  EXPECT_EQ(control->GetMembers(nullptr, &count), E_POINTER);
  EXPECT_EQ(control->GetMembers(&members, nullptr), E_POINTER);
  ASSERT_EQ(control->GetMembers(&members, &count), S_OK);
  EXPECT_EQ(members, kMembers);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(control->GetProperty(kDispLevel, nullptr), E_POINTER);
  EXPECT_EQ(control->PutProperty(kDispLevel, nullptr), E_POINTER);
  EXPECT_EQ(control->Load(nullptr, nullptr), E_POINTER);
  EXPECT_EQ(control->CallMethod(kDispLevel, nullptr, 0, nullptr), DISP_E_MEMBERNOTFOUND);

  // A read clears what the caller's VARIANT held, also when there is no such member.
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(L"old");
  EXPECT_EQ(control->GetProperty(7, &value), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(value.vt, VT_EMPTY);
  value.vt = VT_I4;
  value.lVal = 9;
  EXPECT_EQ(control->PutProperty(kDispLevel, &value), S_OK);
  EXPECT_EQ(control->GetProperty(kDispLevel, &value), S_OK);
  EXPECT_EQ(value.lVal, 9);
}

TEST(PageControlBase, SafetyOptionsAreKeptOrAlwaysAll) {
  constexpr DWORD caller = INTERFACESAFE_FOR_UNTRUSTED_CALLER;
  struct Case {
    SafetyChoice choice;
    DWORD atFirst;
    DWORD afterCallerOnly;  ///< after the host enables the caller option and clears the data one
  };
  const Case cases[] = {{SafetyChoice::Kept, 0, caller}, {SafetyChoice::AlwaysAll, kSafeForAll, kSafeForAll}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.choice));
    com::ComPtr<LevelControl> control = com::MakeObject<LevelControl>(c.choice);
    DWORD supported = 0, enabled = 0;
    EXPECT_EQ(control->GetInterfaceSafetyOptions(IID_IUnknown, nullptr, &enabled), E_POINTER);
    EXPECT_EQ(control->GetInterfaceSafetyOptions(IID_IUnknown, &supported, nullptr), E_POINTER);
    ASSERT_EQ(control->GetInterfaceSafetyOptions(IID_IUnknown, &supported, &enabled), S_OK);
    EXPECT_EQ(supported, kSafeForAll);
    EXPECT_EQ(enabled, c.atFirst);
    EXPECT_EQ(control->SetInterfaceSafetyOptions(IID_IUnknown, kSafeForAll, caller), S_OK);
    ASSERT_EQ(control->GetInterfaceSafetyOptions(IID_IUnknown, &supported, &enabled), S_OK);
    EXPECT_EQ(enabled, c.afterCallerOnly);
    // An option beyond the two is refused and changes nothing.
    EXPECT_EQ(control->SetInterfaceSafetyOptions(IID_IUnknown, 0x10, 0x10), E_FAIL);
    ASSERT_EQ(control->GetInterfaceSafetyOptions(IID_IUnknown, &supported, &enabled), S_OK);
    EXPECT_EQ(enabled, c.afterCallerOnly);
  }
}

TEST(PageControlBase, TheExtentIsReadBeforeTheControlsPropertiesAndSizesItsWidget) {
  com::ComPtr<LevelControl> control = com::MakeObject<LevelControl>(SafetyChoice::Kept);
  QWidget page;
  const PageControlSite site{"http://page/", &page, nullptr};
  ASSERT_EQ(control->SetSite(&site), S_OK);
  EXPECT_EQ(control->GetWidget()->sizeHint(), QSize(40, 20));
  // 2540 hundredths of a millimetre are an inch, 96 pixels; a side that is not positive stays.
  com::ComPtr<ParameterBag> bag =
      com::MakeObject<ParameterBag>(std::vector<PageParameter>{{"_cx", "2540"}, {"_cy", "0"}, {"level", "3"}});
  ASSERT_EQ(control->Load(bag.Get(), nullptr), S_OK);
  EXPECT_EQ(control->extentAtProperties, QSize(96, 20));
  EXPECT_EQ(control->level, 3);
  EXPECT_EQ(control->GetWidget()->sizeHint(), QSize(96, 20));
}

TEST(PageControlBase, TheWidgetComesWithTheSiteAndGoesWithIt) {
  com::ComPtr<LevelControl> control = com::MakeObject<LevelControl>(SafetyChoice::Kept);
  QWidget page;
  IdleFetcher fetcher;
  const PageControlSite site{"http://page/", &page, &fetcher};
  ASSERT_EQ(control->SetSite(&site), S_OK);
  QPointer<QWidget> widget = control->GetWidget();
  ASSERT_TRUE(widget);
  EXPECT_EQ(widget->parentWidget(), &page);
  EXPECT_TRUE(widget->isVisibleTo(&page));
  EXPECT_EQ(control->fetcher(), &fetcher);
  EXPECT_EQ(control->entered, 1);

  // A site without a parent is refused after the old site has gone.
  const PageControlSite orphan{"http://page/", nullptr, &fetcher};
  EXPECT_EQ(control->SetSite(&orphan), E_INVALIDARG);
  EXPECT_FALSE(widget);
  EXPECT_EQ(control->GetWidget(), nullptr);
  EXPECT_EQ(control->fetcher(), nullptr);
  EXPECT_EQ(control->entered, 1);

  ASSERT_EQ(control->SetSite(&site), S_OK);
  EXPECT_NE(control->GetWidget(), nullptr);
  EXPECT_EQ(control->SetSite(nullptr), S_OK);
  EXPECT_EQ(control->GetWidget(), nullptr);
  EXPECT_EQ(control->entered, 2);
}

} // namespace
} // namespace pagehost
