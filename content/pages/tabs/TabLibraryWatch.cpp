/*
 * Creates the package library object, registers an observer with it and turns each report into an
 * event queued for the view.
 */
#include "content/pages/tabs/TabLibraryWatch.h"

#include "content/libraryaccess/ICrateshelfAccess.h"
#include "content/library/ICrateshelfObserver.h"
#include "content/pages/tabs/TabEvents.h"
#include "platform/com/ClassIds.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComRuntime.h"

#include <QCoreApplication>

namespace pages {

class TabLibraryObserver final : public com::ComObject<ICrateshelfObserver> {
 public:
  explicit TabLibraryObserver(QObject& view) : m_view(view) {}
  HRESULT ReportChange(LONG) override {
    // postEvent may be called from any thread; the view handles the event on its own.
    QCoreApplication::postEvent(&m_view, new TabEvent(kTabLibraryChanged));
    return S_OK;
  }

 private:
  QObject& m_view;
};

TabLibraryWatch::TabLibraryWatch(QObject& view, long changeMask) {
  if (FAILED(com::CreateInstance(kCrateshelfClassId, m_library, CLSCTX_ALL)) || !m_library) return;
  m_observer = com::MakeObject<TabLibraryObserver>(view);
  if (FAILED(m_library->RegisterCrateshelfObserver(m_observer.Get(), changeMask))) {
    // Clearing both pointers keeps the destructor from deregistering an observer the library never
    // accepted.
    m_observer = nullptr;
    m_library = nullptr;
  }
}

TabLibraryWatch::~TabLibraryWatch() {
  if (m_library && m_observer) m_library->DeregisterCrateshelfObserver(m_observer.Get());
}

} // namespace pages
