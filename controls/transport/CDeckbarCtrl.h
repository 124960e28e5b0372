#pragma once
// CDeckbarCtrl: the transport bar page control. It holds its document and the properties the
// page gives it (PanelPattern and the four pictures of pattern 4's button), shows the panel's
// frame and view in its own window while it has a site, and forwards the page host's
// connection (ITransport) and the player's calls (IMPInitialise, IMPNotificationSink,
// IMPTimeSink) to the document. Page script reaches its properties and ShowHelp
// (IScriptMembers). [UI thread unless said]

#include "controls/host/PageControl.h"
#include "controls/host/PageControlInterfaces.h"
#include "controls/host/PropertyBag.h"
#include "controls/host/ScriptMembers.h"
#include "controls/transport/CBaseCtrl.h"
#include "controls/transport/CDeckbarDocument.h"
#include "platform/com/ComObject.h"

#include <array>
#include <string>

namespace transport {

class CDeckbarCtrl final
    : public CBaseCtrl,
      public com::ComObject<IMPInitialise, IMPNotificationSink, IMPTimeSink, ITransport, IScriptMembers,
                            IPersistPropertyBag, IPageControl> {
 public:
  CDeckbarCtrl();

  /// Also answers IObjectSafety (the framework's, delegating to this object).
  HRESULT QueryInterface(REFIID iid, void** object) override;

  // CBaseCtrl
  HRESULT GetClassID(CLSID* classId) override;
  UINT GetUserTypeNameID() override { return kStrTypeName; }
  DWORD GetMiscStatus() override { return kDeckbarMiscStatus; }

  // ITransport
  HRESULT Connect(INerbSink* sink) override { return m_document.Connect(sink); }
  // IMPInitialise
  HRESULT MPConnect(IUnknown* player, IMPAsyncOutput* async, _MPINITIALISE_MODE mode, DWORD timeContext,
                    DWORD* queueFlags) override;
  HRESULT MPDisconnect() override { return m_document.MPDisconnect(); }
  // IMPNotificationSink [player thread]
  HRESULT MPNotify(tagMPMSG* message) override { return m_document.MPNotify(message); }
  // IMPTimeSink [player thread]
  HRESULT MPOnTime(LONGLONG time) override { return m_document.MPOnTime(time); }

  // IScriptMembers: PanelPattern (1), the four pictures (2 to 5), ShowHelp (6).
  HRESULT GetMembers(const pagehost::ScriptMember** members, UINT* count) override;
  HRESULT GetProperty(LONG dispId, VARIANT* value) override;
  HRESULT PutProperty(LONG dispId, const VARIANT* value) override;
  HRESULT CallMethod(LONG dispId, const VARIANT* arguments, UINT count, VARIANT* result) override;

  // IPersistPropertyBag
  /// Reads the four picture texts (each cut to 2084 characters) and PanelPattern (mapped to
  /// 0 .. 5; missing gives 0), then lays the panel out again when it is shown.
  HRESULT Load(IPropertyBag* bag, IUnknown* errorLog) override;

  // IPageControl
  /// Shows the control's window under the site's parent, with the panel of the current
  /// properties; null takes the window away.
  HRESULT SetSite(const pagehost::PageControlSite* site) override;
  QWidget* GetWidget() override;

  /// Opens "Deckbar.chm" in the module's folder; FALSE when it cannot be opened.
  BOOL ShowHelp();

  short PanelPattern() const { return m_nPanelPattern; }
  /// Stores `value` mapped to a pattern 0 .. 5 (1, 2, 3, 5 kept; 4 and 99 give 4).
  void SetPanelPattern(int value);
  const std::wstring& PictureText(int which) const { return m_pictureTexts[which]; }
  /// Stores the address of picture property `which`, cut to 2084 characters.
  void SetPictureText(int which, std::wstring text);
  CDeckbarDocument& Document() { return m_document; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  QSize sizeHint() const override;

 private:
  ~CDeckbarCtrl() override;
  /// Makes the panel's frame and view anew from the properties.
  void CreatePanel();

  CDeckbarDocument m_document;
  short m_nPanelPattern = 0;
  std::array<std::wstring, kPicturePropertyCount> m_pictureTexts;
  bool m_sited = false;
};

} // namespace transport
