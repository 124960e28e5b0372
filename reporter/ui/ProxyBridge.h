#pragma once
// The channel object behind window.external: hands the page's calls to the view's current
// page proxy, after taking the form fields the page reports with each call. [UI thread]

#include <QObject>
#include <QVariantMap>

namespace courier {

class zolm_courierView;

class ProxyBridge final : public QObject {
  Q_OBJECT

 public:
  explicit ProxyBridge(zolm_courierView& view);

  Q_INVOKABLE void page_state(const QVariantMap& values, const QVariantMap& checked);
  Q_INVOKABLE void enter_state(int index);
  Q_INVOKABLE void trigger(int event);
  Q_INVOKABLE void RaiseException();

 private:
  zolm_courierView& m_view;
};

} // namespace courier
