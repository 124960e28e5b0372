#include "plugins/synthhost/ui/CMyProperty.h"

#include "platform/sys/MessageBox.h"
#include "plugins/synthhost/CMyDoc.h"
#include "plugins/synthhost/CSynthCatalog.h"
#include "plugins/synthhost/CSynthList.h"
#include "plugins/synthhost/CSynthTable.h"
#include "plugins/synthhost/ISynthDocAccess.h"

#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>


namespace synthhost {
namespace {

constexpr wchar_t kTitle[] = L"Patchyard4";
constexpr wchar_t kHelpFile[] = L"HTML Help File Name";
constexpr SIZE kDefaultSize{350, 250};
constexpr DWORD kHelpContext = 3;
constexpr UINT kChar = 0x102;

void Tell(const char* text) { sys::MessageBox(0, text, "Patchyard4", sys::MB_OK); }

QPoint BottomRightOf(const QWidget& widget) {
  return widget.mapToGlobal(QPoint(widget.width(), widget.height()));
}

// The page's window: the instrument list and the Edit button; the context menu and the
// button show the popup.
class SynthPage final : public QWidget {
 public:
  SynthPage(CMyProperty& page, QWidget* parent) : QWidget(parent), m_page(page) {
    auto* list = new QListWidget(this);
    list->setObjectName(QString::number(kIdSynthList));
    list->setGeometry(26, 29, 201, 216);
    auto* edit = new QPushButton(tr("&Edit"), this);
    edit->setObjectName(QString::number(kIdEdit));
    edit->setGeometry(234, 31, 48, 28);
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { m_page.RunCommand(kIdOpen); });
    connect(edit, &QPushButton::clicked, this, [this, edit] { m_page.ShowPopup(BottomRightOf(*edit)); });
  }

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override {
    if (event->reason() == QContextMenuEvent::Keyboard) {
      m_page.ShowPopup(BottomRightOf(*m_page.List()));
      return;
    }
    m_page.ShowPopup(event->globalPos());
  }

 private:
  CMyProperty& m_page;
};

struct KindMenu {
  const char* title;
  DWORD kind;
  int firstId;
};
constexpr KindMenu kKindMenus[] = {{"Vrimi", SYNTH_VRIMI, kIdFirstVrimi},
                                   {"VSTi", SYNTH_VSTI, kIdFirstVsti},
                                   {"DXi", SYNTH_DXI, kIdFirstDxi}};

QAction* AddCommand(QMenu& menu, const QString& text, int id) {
  QAction* action = menu.addAction(text);
  action->setData(id);
  action->setObjectName(QString::number(id));
  return action;
}

} // namespace

CMyProperty::CMyProperty()
    : PropertyPageBase(qtwindow::SiteRule::OneAtATime),
      m_tracker([](QMenu& menu, const QPoint& screen) { return menu.exec(screen); }) {}

CMyProperty::~CMyProperty() {
  delete m_widget.data();
  if (m_doc) m_doc->SetPageSite(nullptr);
  m_doc = nullptr;
}

HRESULT CMyProperty::SetPageSite(IPropertyPageSite* site) {
  if (const HRESULT hr = PropertyPageBase::SetPageSite(site); FAILED(hr)) return hr;
  if (m_doc) m_doc->SetPageSite(m_site.Get());
  return S_OK;
}

HRESULT CMyProperty::CheckActivation(QWidget* parent, const RECT*) const {
  return m_widget || !parent ? E_UNEXPECTED : S_OK;
}

QWidget* CMyProperty::MakeWidget(QWidget* parent) {
  auto* page = new SynthPage(*this, parent);
  page->resize(kDefaultSize.cx, kDefaultSize.cy);
  return page;
}

void CMyProperty::OnActivated(const RECT*) {
  FillList();
  m_widget->show();
}

HRESULT CMyProperty::Deactivate() {
  if (!m_widget) return E_UNEXPECTED;
  return PropertyPageBase::Deactivate();
}

qtwindow::PageDescription CMyProperty::Describe() const {
  return {kTitle, kTitle, kHelpFile, WidgetSizeOr(kDefaultSize), kHelpContext};
}

HRESULT CMyProperty::SetObjects(ULONG count, IUnknown** objects) {
  if (count == 0) {
    if (m_doc) m_doc->SetPageSite(nullptr);
    m_doc = nullptr;
    m_object = nullptr;
    return S_OK;
  }
  if (count != 1 || !objects || !objects[0]) return E_UNEXPECTED;
  com::ComPtr<ISynthDocAccess> access;
  if (FAILED(objects[0]->QueryInterface(ISynthDocAccess::kIid, access.PutVoid())) || !access)
    return E_NOINTERFACE;
  CMyDoc* doc = nullptr;
  if (FAILED(access->GetDocument(&doc)) || !doc) return E_FAIL;
  // The object is held while the page edits it, so the document outlives the page's use.
  m_object = com::ComPtr<IUnknown>(objects[0]);
  m_doc = doc;
  m_doc->SetPageSite(m_site.Get());
  return S_OK;
}

HRESULT CMyProperty::Show(UINT command) {
  if (m_widget && !IsShowCommand(command)) return E_INVALIDARG;
  if (const HRESULT hr = PropertyPageBase::Show(command); FAILED(hr)) return hr;
  if (m_doc && m_doc->List()) m_doc->List()->ShowAllEditors(command);
  return S_OK;
}

HRESULT CMyProperty::TranslateAccelerator(MSG* message) {
  if (!message) return E_POINTER;
  if (m_widget && message->message == kChar) {
    switch (message->wParam) {
      case 'c': RunCommand(kIdClose); return S_OK;
      case 'd': RunCommand(kIdDelete); return S_OK;
      case 'o': RunCommand(kIdOpen); return S_OK;
      case 'e':
      case 'i':
      case 'p':
        ShowPopup(BottomRightOf(*m_widget->findChild<QPushButton*>(QString::number(kIdEdit))));
        return S_OK;
      default: break;
    }
  }
  return m_site ? m_site->TranslateAccelerator(message) : S_FALSE;
}

void CMyProperty::BuildPopup(QMenu& menu) const {
  AddCommand(menu, QObject::tr("Delete"), kIdDelete);
  AddCommand(menu, QObject::tr("Open"), kIdOpen);
  AddCommand(menu, QObject::tr("Close"), kIdClose);
  if (!m_doc || !m_doc->Catalog()) return;
  menu.addSeparator();
  for (const KindMenu& kind : kKindMenus) {
    QMenu* sub = menu.addMenu(QString::fromLatin1(kind.title));
    int n = 0;
    for (const SynthInfo& info : m_doc->Catalog()->Entries())
      if (info.kind == kind.kind) AddCommand(*sub, QString::fromStdString(info.name), kind.firstId + n++);
  }
}

void CMyProperty::ShowPopup(const QPoint& screen) {
  QMenu menu(m_widget);
  BuildPopup(menu);
  if (QAction* chosen = m_tracker(menu, screen)) RunCommand(chosen->data().toInt());
}

void CMyProperty::RunCommand(int id) {
  if (!m_doc || !m_doc->List()) return;
  if (id == kIdDelete || id == kIdOpen || id == kIdClose) {
    const int index = SelectedIndex();
    if (index < 0) {
      Tell("Please select a synth in the list");
      return;
    }
    CSynthTable* entry = m_doc->List()->At(index);
    if (id == kIdDelete) {
      m_doc->List()->Remove(index);
      FillList();
    } else if (entry && id == kIdOpen) {
      entry->OpenEditor(m_doc->PageSite(), true);
    } else if (entry) {
      entry->CloseEditor();
    }
    return;
  }
  for (const KindMenu& kind : kKindMenus) {
    if (id < kind.firstId || id >= kind.firstId + 1000) continue;
    if (m_doc->CreateSynthByIndex(id - kind.firstId, kind.kind))
      FillList();
    else
      Tell("Create synth error");
    return;
  }
}

void CMyProperty::FillList() {
  QListWidget* list = List();
  if (!list) return;
  list->clear();
  if (!m_doc || !m_doc->List()) return;
  for (int i = 0; i < m_doc->List()->GetCount(); ++i)
    list->addItem(QString::fromStdString(m_doc->List()->At(i)->Info().name));
}

QListWidget* CMyProperty::List() const {
  return m_widget ? m_widget->findChild<QListWidget*>(QString::number(kIdSynthList)) : nullptr;
}

int CMyProperty::SelectedIndex() const {
  QListWidget* list = List();
  return list && list->currentItem() ? list->currentRow() : -1;
}

} // namespace synthhost
