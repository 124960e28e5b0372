#include "content/pages/tabs/TransportControls.h"

#include "content/pages/tabs/CTabHtmlView.h"
#include "content/pages/tabs/CTabbedWindow.h"
#include "controls/host/PageControlInterfaces.h"

#include <string>

namespace pages {

namespace {

/// The interface of the control that hosts the mixer plug-in on the transport page.
constexpr IID kOptionWrapperIid = com::GuidLiteral("{F83A1629-0113-4EA3-9C1B-EACE8652B2A1}");
/// The mixer plug-in's class, registered with the option wrapper.
constexpr char kMixerClassText[] = "{F4A32D01-0208-4A94-8078-8F8A590AB1DD}";

/// The last of `controls` that answers `iid`, or null.
IUnknown* LastAnswering(const std::vector<IUnknown*>& controls, const IID& iid) {
  IUnknown* found = nullptr;
  for (IUnknown* control : controls) {
    com::ComPtr<IUnknown> part;
    if (control && SUCCEEDED(control->QueryInterface(iid, part.PutVoid()))) found = control;
  }
  return found;
}

} // namespace

TransportControls::~TransportControls() { Update({}); }

void TransportControls::Update(const std::vector<IUnknown*>& controls) {
  IUnknown* transport = LastAnswering(controls, ITransport::kIid);
  IUnknown* wrapper = LastAnswering(controls, kOptionWrapperIid);
  const bool newTransport = transport != m_transport.Get();
  const bool newWrapper = wrapper != m_optionWrapper.Get();
  // Both leave the host before either newcomer is registered.
  if (newTransport) Remove(m_transport);
  if (newWrapper) Remove(m_optionWrapper);
  if (newTransport) Register(m_transport, transport, "Transport", "");
  if (newWrapper) Register(m_optionWrapper, wrapper, "VrimWrapper", kMixerClassText);
}

void TransportControls::Remove(com::ComPtr<IUnknown>& held) {
  if (held) m_owner.RegisterPagePlugin(held.Get(), true, std::string(), std::string());
  held = nullptr;
}

void TransportControls::Register(com::ComPtr<IUnknown>& held, IUnknown* found, const char* name, const char* classId) {
  if (!found) return;
  held = com::ComPtr<IUnknown>(found);
  m_owner.RegisterPagePlugin(found, false, name, classId);
}

} // namespace pages
