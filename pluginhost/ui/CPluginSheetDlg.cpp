/*
 * Runs an effect's property pages over an audio file conversion. RunModal calls OnCreate, which
 * makes the effect and its pages, then OnInitDialog, which lays out the dialog and negotiates the
 * conversion, and then the modal loop. Audition and OK both go through the same converter and
 * sink, so they work with the effect the pages edit. The m_auditioning flag, the poll timer, the
 * button text and the disabled OK button change together: OnAudition sets them and
 * ResetAuditionButton takes them back.
 */
#include "pluginhost/ui/CPluginSheetDlg.h"

#include "platform/dmo/EffectPages.h"
#include "pluginhost/ui/CommandFailure.h"

#include <QApplication>
#include <QPushButton>
#include <QTimerEvent>

#include <algorithm>

namespace pluginui {
namespace {

constexpr int kMargin = 5;          // around the page
constexpr int kRowGap = 10;         // page to buttons, buttons to the bottom, right edge
constexpr int kOkGap = 5;           // between OK and Cancel
constexpr int kAuditionGap = 30;    // between Audition and OK

// Shows the wait cursor for the length of a scope, so every early return restores it.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

CPluginSheetDlg::CPluginSheetDlg(const EffectRequest& request, bool alwaysShowTabs,
                                 IEffectDialogHost& host, QWidget* parent)
    : pluginpages::PageDialog([this, alwaysShowTabs] {
        pluginpages::PageHostOptions options;
        options.alwaysShowTabs = alwaysShowTabs;
        options.site.statusChange = [this](DWORD flags) { return OnStatusChange(flags); };
        options.site.pageContainer = E_NOTIMPL;
        options.pageMargins = QMargins(kMargin, kMargin, kMargin, kMargin);
        return options;
      }(), parent),
      m_request(request),
      m_host(host) {
  connect(AddButton(pluginpages::kIdOk, tr("OK")), &QPushButton::clicked, this, &CPluginSheetDlg::OnOK);
  connect(AddButton(pluginpages::kIdCancel, tr("Cancel")), &QPushButton::clicked, this, &QDialog::reject);
  connect(AddButton(kIdEffectAudition, tr("Audition")), &QPushButton::clicked, this,
          &CPluginSheetDlg::OnAudition);
}

CPluginSheetDlg::~CPluginSheetDlg() {
  // The preview is stopped first, while the effect and its pages still exist.
  if (m_auditioning) m_host.StopAudioPreview();
  // The pages go before the effect they edit.
  Host().ClearPages();
  // Undoes the switch made at opening, and only if it was made, since the call toggles.
  if (m_audioModeSwitched) m_host.ToggleAudioMode(kAudioModeOnlyWhilePlaying);
}

bool CPluginSheetDlg::OnCreate() {
  if (FAILED(m_sink.Create(m_request.effect,
                           (m_request.flags & kEffectViaFactory) ? kCreateViaFactory : 0)))
    return false;
  com::ComPtr<IMediaObject> effect;
  if (FAILED(m_sink.QueryEffect(IID_IMediaObject, effect.PutVoid()))) return false;
  com::ComPtr<ISpecifyPropertyPages> own;
  com::ComPtr<IEffectParameters> parameters;
  // The results of these two queries are not checked: an effect may lack either interface, and its
  // pointer then stays null. Only IMediaObject above is required.
  m_sink.QueryEffect(IID_ISpecifyPropertyPages, own.PutVoid());
  m_sink.QueryEffect(IID_IEffectParameters, parameters.PutVoid());
  CAUUID pages{};
  if (const HRESULT listed = ListEffectPages(own.Get(), parameters.Get(), &pages); FAILED(listed)) {
    // Only a missing interface is reported to the user here; other failures end the opening
    // without a message.
    if (listed == E_NOINTERFACE) ShowCommandFailure();
    return false;
  }
  IUnknown* objects[] = {effect.Get()};
  const HRESULT hr = Host().AddPages(pages, 1, objects);
  // The page list is this method's to free, and it is freed before the result is judged, so both
  // outcomes release it.
  CoTaskMemFree(pages.pElems);
  return SUCCEEDED(hr) && Host().PageCount() > 0;
}

bool CPluginSheetDlg::OnInitDialog() {
  setWindowTitle(QString::fromStdString(m_request.name));
  pluginpages::PageHost& host = Host();
  const QSize area = host.SizeFor(0);
  host.setGeometry(0, 0, area.width(), area.height());
  if (FAILED(host.ActivatePage(0, SW_SHOW))) {
    ShowCommandFailure();
    return false;
  }
  LayoutButtons(host.geometry());
  // Must come before the mode test below, because it enables OK, which a conversion without a mode
  // has to leave disabled.
  ResetAuditionButton();
  m_converter.Negotiate(m_sink, m_request.conversion);
  if (m_converter.GetMode() == audiofiles::CAudioFileConverter::kModeNone) {
    Button(pluginpages::kIdOk)->setEnabled(false);
    Button(kIdEffectAudition)->setEnabled(false);
  }
  if (m_host.AudioMode() & kAudioModeOnlyWhilePlaying) {
    m_host.ToggleAudioMode(kAudioModeOnlyWhilePlaying);
    m_audioModeSwitched = true;
  }
  return true;
}

int CPluginSheetDlg::RunModal() {
  if (!OnCreate() || !OnInitDialog()) return QDialog::Rejected;
  return exec();
}

void CPluginSheetDlg::OnAudition() {
  // While a preview plays, the same button stops it.
  if (m_auditioning) {
    m_host.StopAudioPreview();
    ResetAuditionButton();
    return;
  }
  const WaitCursor wait;
  // The last argument tells the two uses apart: true for an audition, false for the final run in
  // OnOK. The file is played only if the conversion succeeded.
  if (FAILED(m_converter.Convert(&m_sink, &m_request.conversion, true)) ||
      !m_host.PreviewAudioFile(m_request.conversion.outputPath)) {
    ShowCommandFailure();
    return;
  }
  m_timer.start(kAuditionPollMs, this);
  Button(kIdEffectAudition)->setText(tr("Stop"));
  m_auditioning = true;
  Button(pluginpages::kIdOk)->setEnabled(false);
}

void CPluginSheetDlg::OnOK() {
  HRESULT hr = E_FAIL;
  {
    const WaitCursor wait;
    hr = m_converter.Convert(&m_sink, &m_request.conversion, false);
  }
  if (SUCCEEDED(hr)) {
    accept();
    return;
  }
  ShowCommandFailure();
  // A failed conversion closes the dialog as cancelled; it does not stay open for another try.
  reject();
}

void CPluginSheetDlg::timerEvent(QTimerEvent* event) {
  // A preview that ended by itself is noticed here; the base class gets every timer event, this
  // one included.
  if (event->timerId() == m_timer.timerId() && m_auditioning && !m_host.IsAudioPreviewBusy())
    ResetAuditionButton();
  pluginpages::PageDialog::timerEvent(event);
}

void CPluginSheetDlg::LayoutButtons(const QRect& page) {
  const QSize size = Button(pluginpages::kIdOk)->sizeHint();
  // The 55 is the sum of the gaps: 10 at each side, 5 and 30 between the buttons. With 75-pixel
  // buttons the least width is 280, which puts Cancel at 195, OK at 115 and Audition at 10.
  const int width = std::max(page.width(), 3 * size.width() + 55);
  // QRect::bottom() is the last row inside the page, so 1 is added to get below it.
  const int top = page.bottom() + 1 + kRowGap;
  const int cancelLeft = width - kRowGap - size.width();
  const int okLeft = cancelLeft - kOkGap - size.width();
  Button(pluginpages::kIdCancel)->setGeometry(cancelLeft, top, size.width(), size.height());
  Button(pluginpages::kIdOk)->setGeometry(okLeft, top, size.width(), size.height());
  Button(kIdEffectAudition)
      ->setGeometry(okLeft - kAuditionGap - size.width(), top, size.width(), size.height());
  resize(width, top + size.height() + kRowGap);
}

void CPluginSheetDlg::ResetAuditionButton() {
  m_timer.stop();
  Button(kIdEffectAudition)->setText(tr("Audition"));
  m_auditioning = false;
  Button(pluginpages::kIdOk)->setEnabled(true);
}

HRESULT CPluginSheetDlg::OnStatusChange(DWORD flags) {
  pluginpages::CPluginPageInfo* page = Host().ActivePage();
  // Applies an edit as soon as the page reports it, so the effect is up to date when Audition or
  // OK converts; OnOK itself applies nothing. A report from a page that is not dirty is ignored.
  if ((flags & (PROPPAGESTATUS_DIRTY | PROPPAGESTATUS_VALIDATE)) && page &&
      page->page->IsPageDirty() == S_OK)
    page->page->Apply();
  return S_OK;
}

} // namespace pluginui
