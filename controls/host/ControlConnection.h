#pragma once
// ControlConnection: what a page's container hands each control it creates, and takes back
// when the control leaves the page. The least page host (PageControlConnector) connects the
// control to the song's player; the page manager's views pass it to their host. [UI thread]

#include "platform/com/Unknown.h"

namespace pagehost {

class ControlConnection {
 public:
  /// Connects `control`. S_OK; S_FALSE when it is connected already; E_POINTER for null.
  virtual HRESULT Connect(IUnknown* control) = 0;
  /// Undoes Connect for `control`; nothing when it is not connected.
  virtual void Disconnect(IUnknown* control) = 0;

 protected:
  ~ControlConnection() = default;
};

} // namespace pagehost
