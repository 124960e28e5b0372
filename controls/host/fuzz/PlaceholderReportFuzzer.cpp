// Arbitrary page-script text as a placeholder declaration (whose parameters then fill a bag
// that is read as a control reads it) and as a box report.
#include "controls/host/ParameterBag.h"
#include "controls/host/PlaceholderReport.h"
#include "platform/com/WideText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  pagehost::PlaceholderDeclaration declaration;
  std::string error;
  if (pagehost::ParseDeclaration(text, declaration, error)) {
    std::vector<std::wstring> names;
    for (const pagehost::PageParameter& parameter : declaration.parameters) names.push_back(com::FromUtf8(parameter.name));
    com::ComPtr<pagehost::ParameterBag> bag = com::MakeObject<pagehost::ParameterBag>(std::move(declaration.parameters));
    for (const std::wstring& name : names) {
      for (VARTYPE type : {VT_EMPTY, VT_I2, VT_I4, VT_BOOL, VT_R8}) {
        VARIANT value;
        VariantInit(&value);
        value.vt = type;
        bag->Read(name.c_str(), &value, nullptr);
        VariantClear(&value);
      }
    }
  }
  std::vector<pagehost::PlaceholderBox> boxes;
  pagehost::ParseBoxes(text, boxes, error);
  return 0;
}
