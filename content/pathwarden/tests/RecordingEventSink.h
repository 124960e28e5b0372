#pragma once
// A navigation event sink that records what it is told as lines ("event 2", "before URL",
// "progress 1/2") into a log it may share with other sinks, and answers as a test sets it.

#include "content/pathwarden/IPathwardenEventSink.h"
#include "platform/com/ComObject.h"
#include "platform/com/ConnectionPointContainerImpl.h"
#include "platform/com/WideText.h"

#include <string>
#include <vector>

namespace pathwarden::testing {

class RecordingEventSink final : public com::ComObject<IPathwardenEventSink> {
 public:
  explicit RecordingEventSink(std::vector<std::string>& log, std::string name = "") : m_log(log), m_name(std::move(name)) {}

  HRESULT eventResult = S_OK;
  HRESULT beforeResult = S_OK;
  bool cancels = false;

  HRESULT OnNavEvent(int code) override {
    m_log.push_back(m_name + "event " + std::to_string(code));
    return eventResult;
  }
  HRESULT OnBeforeNavigate(BSTR url, BOOL* cancel) override {
    m_log.push_back(m_name + "before " + com::ToUtf8(std::wstring_view(url, SysStringLen(url))) +
                    (*cancel ? " (cancelled)" : ""));
    if (cancels) *cancel = TRUE;
    return beforeResult;
  }
  HRESULT OnProgressChange(LONG progress, LONG progressMax) override {
    m_log.push_back(m_name + "progress " + std::to_string(progress) + "/" + std::to_string(progressMax));
    return S_OK;
  }

 private:
  std::vector<std::string>& m_log;
  std::string m_name;
};

/// An object with the one connection point of the navigation events.
class EventSource final : public com::ComObject<com::ConnectionPointContainerImpl> {
 public:
  com::ConnectionPoint<IPathwardenEventSink> sinks{*this};
};

/// Advises `sink` on the IPathwardenEventSink connection point of `object`; whether it worked.
inline bool AdviseEventSink(IUnknown* object, IPathwardenEventSink* sink) {
  com::ComPtr<IConnectionPointContainer> container;
  com::ComPtr<IConnectionPoint> point;
  DWORD cookie = 0;
  return object->QueryInterface(IID_IConnectionPointContainer, container.PutVoid()) == S_OK &&
         container->FindConnectionPoint(IID_IPathwardenEventSink, point.Put()) == S_OK &&
         point->Advise(sink, &cookie) == S_OK;
}

} // namespace pathwarden::testing
