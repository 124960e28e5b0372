#pragma once
// ScriptObjectAdapter: a control's scripting members as an object of the page's web channel.
// Page script sees the member list, the properties' values (mirrored: read from the control
// after every write, so a refused value never sticks) and two calls, put and call, whose
// answers arrive as promises on the page's side. A control without scripting members gets an
// adapter with none. [UI thread]

#include <QObject>
#include <QSize>
#include <QVariant>

// The moc reads this header: it names the component types without including their headers.
struct IUnknown;
struct IScriptMembers;

namespace pagehost {

struct ScriptMember;

class ScriptObjectAdapter final : public QObject {
  Q_OBJECT
  /// [{name, kind: "property" | "method"}, ...] in dispatch order.
  Q_PROPERTY(QVariantList members READ Members CONSTANT)
  /// Every property's value by name.
  Q_PROPERTY(QVariantMap values READ Values NOTIFY valuesChanged)
  /// [width, height]: the control's own size, for a placeholder the page gives no size.
  Q_PROPERTY(QVariantList extent READ Extent CONSTANT)

 public:
  /// Reaches the members of `control` (its IScriptMembers, when it has one); `extent` is the
  /// control's own size in CSS pixels.
  ScriptObjectAdapter(IUnknown* control, QSize extent);
  ~ScriptObjectAdapter() override;
  ScriptObjectAdapter(const ScriptObjectAdapter&) = delete;
  ScriptObjectAdapter& operator=(const ScriptObjectAdapter&) = delete;

  QVariantList Members() const;
  QVariantMap Values() const { return m_values; }
  QVariantList Extent() const { return {m_extent.width(), m_extent.height()}; }

  /// Writes property `name`. {result: HRESULT, values: the values after the write}; a result
  /// of DISP_E_MEMBERNOTFOUND for no such property, the conversion's failure for a value that
  /// does not convert.
  Q_INVOKABLE QVariantMap put(const QString& name, const QVariant& value);
  /// Calls method `name`. {result: HRESULT, value: its result}.
  Q_INVOKABLE QVariantMap call(const QString& name, const QVariantList& arguments);

 signals:
  void valuesChanged();

 private:
  const ScriptMember* Find(const QString& name, bool method) const;
  /// Reads every property from the control and announces the values.
  void Refresh();

  IScriptMembers* m_members = nullptr;  ///< one reference held; null without members
  const ScriptMember* m_table = nullptr;
  unsigned m_count = 0;
  QVariantMap m_values;
  QSize m_extent;
};

} // namespace pagehost
