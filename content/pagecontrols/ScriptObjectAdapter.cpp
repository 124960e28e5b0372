/*
 * Carries a control's member table and property values to page script and brings writes and calls
 * back. The constructor fetches the table once; Find looks names up in it, and put and call
 * convert with ToVariant before they reach the control. Both then read all properties again
 * through Refresh, which emits valuesChanged before the answer is returned.
 */
#include "content/pagecontrols/ScriptObjectAdapter.h"

#include "content/pagecontrols/VariantValues.h"
#include "controls/host/ScriptMembers.h"

#include <vector>

namespace pagehost {

namespace {

// The result is widened with its sign, so a failure stays negative for the page, which rejects a
// method's promise on a result below 0.
QVariantMap Answer(HRESULT result, const char* field, const QVariant& value) {
  return {{QStringLiteral("result"), static_cast<qlonglong>(result)}, {QString::fromLatin1(field), value}};
}

} // namespace

ScriptObjectAdapter::ScriptObjectAdapter(IUnknown* control, QSize extent) : m_extent(extent) {
  void* members = nullptr;
  // QueryInterface hands over a reference, which the destructor releases. The table is not copied,
  // so that reference must last as long as the table is used.
  if (control && SUCCEEDED(control->QueryInterface(IScriptMembers::kIid, &members))) {
    m_members = static_cast<IScriptMembers*>(members);
    UINT count = 0;
    if (SUCCEEDED(m_members->GetMembers(&m_table, &count))) m_count = count;
    else m_table = nullptr;
  }
  Refresh();
}

ScriptObjectAdapter::~ScriptObjectAdapter() {
  if (m_members) m_members->Release();
}

QVariantList ScriptObjectAdapter::Members() const {
  QVariantList list;
  for (unsigned i = 0; i < m_count; ++i) {
    list.push_back(QVariantMap{
        {QStringLiteral("name"), QString::fromLatin1(m_table[i].name)},
        {QStringLiteral("kind"), m_table[i].kind == ScriptMemberKind::Property ? QStringLiteral("property")
                                                                                 : QStringLiteral("method")}});
  }
  return list;
}

// The kind must match as well as the name: put does not find a method, nor call a property.
const ScriptMember* ScriptObjectAdapter::Find(const QString& name, bool method) const {
  const ScriptMemberKind kind = method ? ScriptMemberKind::Method : ScriptMemberKind::Property;
  for (unsigned i = 0; i < m_count; ++i)
    if (m_table[i].kind == kind && name == QLatin1String(m_table[i].name)) return &m_table[i];
  return nullptr;
}

void ScriptObjectAdapter::Refresh() {
  QVariantMap values;
  for (unsigned i = 0; i < m_count; ++i) {
    if (m_table[i].kind != ScriptMemberKind::Property) continue;
    VARIANT value;
    VariantInit(&value);
    // A property that cannot be read is left out of the map and does not keep its earlier value.
    if (SUCCEEDED(m_members->GetProperty(m_table[i].dispId, &value)))
      values.insert(QString::fromLatin1(m_table[i].name), FromVariant(value));
    VariantClear(&value);
  }
  m_values = values;
  emit valuesChanged();
}

QVariantMap ScriptObjectAdapter::put(const QString& name, const QVariant& value) {
  const ScriptMember* member = Find(name, false);
  HRESULT result = DISP_E_MEMBERNOTFOUND;
  if (member) {
    VARIANT converted;
    VariantInit(&converted);
    result = ToVariant(value, member->type, &converted);
    if (SUCCEEDED(result)) result = m_members->PutProperty(member->dispId, &converted);
    VariantClear(&converted);
  }
  // Runs after a failure too, so the answer holds what the control really kept.
  Refresh();
  return Answer(result, "values", m_values);
}

QVariantMap ScriptObjectAdapter::call(const QString& name, const QVariantList& arguments) {
  const ScriptMember* member = Find(name, true);
  if (!member) return Answer(DISP_E_MEMBERNOTFOUND, "value", {});
  std::vector<VARIANT> converted(static_cast<std::size_t>(arguments.size()));
  HRESULT result = S_OK;
  for (std::size_t i = 0; i < converted.size(); ++i) {
    // Every element is initialised, even after a conversion has failed, because all of them are
    // cleared below.
    VariantInit(&converted[i]);
    // Arguments go as given: text as text, numbers as doubles, booleans as booleans.
    const QVariant& argument = arguments[static_cast<qsizetype>(i)];
    const VARTYPE type = argument.typeId() == QMetaType::QString ? VT_BSTR
                         : argument.typeId() == QMetaType::Bool  ? VT_BOOL
                                                                 : VT_R8;
    // The first failure is kept and the method is then not called. Arguments keep the page's
    // order, not the reversed one of DISPPARAMS.
    if (SUCCEEDED(result)) result = ToVariant(argument, type, &converted[i]);
  }
  VARIANT value;
  VariantInit(&value);
  if (SUCCEEDED(result))
    result = m_members->CallMethod(member->dispId, converted.data(), static_cast<UINT>(converted.size()), &value);
  for (VARIANT& argument : converted) VariantClear(&argument);
  // Copied out before VariantClear frees a text result.
  const QVariant answer = FromVariant(value);
  VariantClear(&value);
  Refresh();
  return Answer(result, "value", answer);
}

} // namespace pagehost
