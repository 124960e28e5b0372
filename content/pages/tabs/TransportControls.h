#pragma once
// The player tab's transport page registers two of its controls with the host, which connects
// them to the song's player: the last control in page order that answers ITransport, under
// the name "Transport", and the last that answers the option wrapper's interface, under
// "VrimWrapper" with the mixer plug-in's class. A control that leaves the page is removed
// from the host before the one that follows it is registered. [UI thread]

#include "platform/com/ComPtr.h"

#include <vector>

namespace pages {

class CTabbedWindow;

class TransportControls {
 public:
  explicit TransportControls(CTabbedWindow& owner) : m_owner(owner) {}
  /// Removes the registered controls from the host.
  ~TransportControls();
  TransportControls(const TransportControls&) = delete;
  TransportControls& operator=(const TransportControls&) = delete;

  /// The page's controls now, in page order: registers those found in place of the last ones.
  void Update(const std::vector<IUnknown*>& controls);

  IUnknown* Transport() const { return m_transport.Get(); }
  IUnknown* OptionWrapper() const { return m_optionWrapper.Get(); }

 private:
  void Remove(com::ComPtr<IUnknown>& held);
  void Register(com::ComPtr<IUnknown>& held, IUnknown* found, const char* name, const char* classId);

  CTabbedWindow& m_owner;
  com::ComPtr<IUnknown> m_transport;
  com::ComPtr<IUnknown> m_optionWrapper;
};

} // namespace pages
