/*
 * Checks length facets during construction, so a text that breaks one throws and leaves no object;
 * a null pointer counts as empty text and fails likewise.
 */
#include "content/schema/SchemaStringTypes.h"

namespace schema {

CNonEmptyStringValue::CNonEmptyStringValue(const char* text)
    : CNonEmptyStringValue(std::string(text != nullptr ? text : "")) {}

CNonEmptyStringValue::CNonEmptyStringValue(const std::string& text) : CSchemaString(text) {
  CheckMinLength(1);
}

CSizeTextValue::CSizeTextValue(const char* text) : CNonEmptyStringValue(text) { CheckMinLength(1); }

CSizeTextValue::CSizeTextValue(const std::string& text) : CNonEmptyStringValue(text) {
  CheckMinLength(1);
}

CGuidValue::CGuidValue(const char* text) : CGuidValue(std::string(text != nullptr ? text : "")) {}

CGuidValue::CGuidValue(const std::string& text) : CSchemaString(text) { CheckLength(36); }

CTimestampValue::CTimestampValue(const char* text)
    : CTimestampValue(std::string(text != nullptr ? text : "")) {}

CTimestampValue::CTimestampValue(const std::string& text) : CSchemaString(text) {
  CheckLength(23);
}

CTimestampValue CTimestampValue::FromTime(std::time_t time) {
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[32];
  // Time 0 gives "1970-01-01T00:00:00.000": 19 characters plus the fixed ".000" make 23, which the
  // constructor's length check requires. A four-digit year is needed for that.
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000", &parts);
  return CTimestampValue(text);
}

} // namespace schema
