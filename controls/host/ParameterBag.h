#pragma once
// ParameterBag: the property bag of one control on a page, holding the names and values of
// the control's <param> elements as texts. Read hands a value out as a string or converted to
// the type the control asks for. [UI thread]

#include "controls/host/PropertyBag.h"
#include "platform/com/ComObject.h"

#include <string>
#include <utility>
#include <vector>

namespace pagehost {

/// One <param> of a page: its name and value, UTF-8.
struct PageParameter {
  std::string name;
  std::string value;
};

class ParameterBag final : public com::ComObject<IPropertyBag> {
 public:
  explicit ParameterBag(std::vector<PageParameter> parameters) : m_parameters(std::move(parameters)) {}

  /// The first parameter whose name equals `name` ignoring ASCII case; see IPropertyBag.
  HRESULT Read(LPCOLESTR name, VARIANT* value, IUnknown* errorLog) override;

 private:
  std::vector<PageParameter> m_parameters;
};

} // namespace pagehost
