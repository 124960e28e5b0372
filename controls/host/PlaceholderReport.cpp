/*
 * Turns the JSON text of a report into checked structures. Each parser works inwards, from the
 * size limit and the JSON syntax through the outer shape to the single fields, and stops at the
 * first broken rule, whose message is the one the caller gets. Results gather in a local that is
 * moved to the caller at the very end, which is what leaves `out` untouched by a refusal halfway
 * through a list.
 */
#include "controls/host/PlaceholderReport.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <algorithm>
#include <optional>

namespace pagehost {

namespace {

std::optional<QJsonDocument> ParseJson(std::string_view json, std::string& error) {
  // Tested before the text is copied and parsed, so an oversized report costs neither. Exactly
  // 1048576 bytes still pass.
  if (json.size() > kMaxReportBytes) {
    error = "report larger than " + std::to_string(kMaxReportBytes) + " bytes";
    return std::nullopt;
  }
  QJsonParseError parseError{};
  QJsonDocument document =
      QJsonDocument::fromJson(QByteArray(json.data(), static_cast<qsizetype>(json.size())), &parseError);
  if (parseError.error != QJsonParseError::NoError) {
    error = "report is not JSON: " + parseError.errorString().toStdString() + " at offset " +
            std::to_string(parseError.offset);
    return std::nullopt;
  }
  return document;
}

// Plain ASCII ranges do not depend on the locale, and every byte of a multi-byte UTF-8 character
// fails them.
bool IsKeyCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

} // namespace

bool IsPlaceholderKey(std::string_view text) {
  // The test for empty text is needed because all_of is true for an empty range.
  return !text.empty() && text.size() <= kMaxKeyLength && std::all_of(text.begin(), text.end(), IsKeyCharacter);
}

namespace {

bool ReadKey(const QJsonObject& object, std::string& key, std::string& error) {
  const QJsonValue value = object.value(QLatin1String("key"));
  if (!value.isString()) {
    error = "key missing or not a string";
    return false;
  }
  const std::string text = value.toString().toStdString();
  if (!IsPlaceholderKey(text)) {
    error = "key must be 1 to " + std::to_string(kMaxKeyLength) + " letters, digits, '-' or '_'";
    return false;
  }
  key = text;
  return true;
}

bool ReadClassId(const QJsonObject& object, CLSID& classId, std::string& error) {
  // A missing or non-string classid becomes empty text here, fails the prefix test and gets the
  // same message as a malformed one.
  const std::string text = object.value(QLatin1String("classid")).toString().toStdString();
  constexpr std::string_view kPrefix = "clsid:";
  // The size must exceed the prefix's six characters, so "clsid:" alone is refused. The prefix is
  // compared without case: "CLSID:" passes too.
  const bool prefixed = text.size() > kPrefix.size() &&
                        QString::fromStdString(text.substr(0, kPrefix.size())).compare(
                            QLatin1String("clsid:"), Qt::CaseInsensitive) == 0;
  // ParseGuid is given the braced form, so "clsid:X" is handed over as "{X}".
  const std::optional<GUID> parsed = prefixed ? com::ParseGuid("{" + text.substr(kPrefix.size()) + "}") : std::nullopt;
  if (!parsed) {
    error = "classid must be \"clsid:\" and a class id";
    return false;
  }
  classId = *parsed;
  return true;
}

bool ReadParameter(const QJsonValue& entry, PageParameter& parameter, std::string& error) {
  const QJsonArray pair = entry.toArray();
  // An entry that is not an array gives an empty `pair`, and the size is tested before the
  // elements are looked at.
  if (!entry.isArray() || pair.size() != 2 || !pair[0].isString() || !pair[1].isString()) {
    error = "a parameter must be a pair of strings";
    return false;
  }
  parameter.name = pair[0].toString().toStdString();
  parameter.value = pair[1].toString().toStdString();
  // The limits count UTF-8 bytes, not characters: a name of 200 "ü" takes 400 bytes and is
  // refused. An empty value is allowed, an empty name is not.
  if (parameter.name.empty() || parameter.name.size() > kMaxParameterNameBytes ||
      parameter.value.size() > kMaxParameterValueBytes) {
    error = "a parameter name must be 1 to " + std::to_string(kMaxParameterNameBytes) +
            " bytes and its value at most " + std::to_string(kMaxParameterValueBytes);
    return false;
  }
  return true;
}

// `size` picks the lower bound: -5 is accepted for x, where a box may lie left of the viewport,
// but refused for a width. Both bounds themselves are accepted.
bool ReadNumber(const QJsonObject& object, const char* name, bool size, double& number, std::string& error) {
  const QJsonValue value = object.value(QLatin1String(name));
  const double read = value.toDouble(NAN);
  const double low = size ? 0.0 : -kMaxCoordinate;
  if (!value.isDouble() || !std::isfinite(read) || read < low || read > kMaxCoordinate) {
    error = std::string(name) + " must be a number from " + (size ? "0" : "-1e6") + " to 1e6";
    return false;
  }
  number = read;
  return true;
}

} // namespace

bool ParseDeclaration(std::string_view json, PlaceholderDeclaration& out, std::string& error) {
  const std::optional<QJsonDocument> document = ParseJson(json, error);
  if (!document) return false;
  if (!document->isObject()) {
    error = "a declaration must be an object";
    return false;
  }
  const QJsonObject object = document->object();
  PlaceholderDeclaration declaration;
  if (!ReadKey(object, declaration.key, error) || !ReadClassId(object, declaration.classId, error)) return false;
  const QJsonValue params = object.value(QLatin1String("params"));
  // Leaving params out is allowed and gives an empty list below. A JSON null is neither undefined
  // nor an array, so it is refused.
  if (!params.isUndefined() && !params.isArray()) {
    error = "params must be an array";
    return false;
  }
  const QJsonArray list = params.toArray();
  if (static_cast<std::size_t>(list.size()) > kMaxParameters) {
    error = "more than " + std::to_string(kMaxParameters) + " parameters";
    return false;
  }
  // Names that occur twice are kept in page order; ParameterBag::Read relies on that order to find
  // the first.
  for (const QJsonValue& entry : list) {
    PageParameter parameter;
    if (!ReadParameter(entry, parameter, error)) return false;
    declaration.parameters.push_back(std::move(parameter));
  }
  out = std::move(declaration);
  return true;
}

// An empty array is a valid report and leaves `out` empty. Keys are checked for their form only,
// so two boxes with the same key both come through.
bool ParseBoxes(std::string_view json, std::vector<PlaceholderBox>& out, std::string& error) {
  const std::optional<QJsonDocument> document = ParseJson(json, error);
  if (!document) return false;
  if (!document->isArray()) {
    error = "boxes must be an array";
    return false;
  }
  const QJsonArray list = document->array();
  if (static_cast<std::size_t>(list.size()) > kMaxBoxes) {
    error = "more than " + std::to_string(kMaxBoxes) + " boxes";
    return false;
  }
  std::vector<PlaceholderBox> boxes;
  for (const QJsonValue& entry : list) {
    if (!entry.isObject()) {
      error = "a box must be an object";
      return false;
    }
    const QJsonObject object = entry.toObject();
    PlaceholderBox box;
    // The chain stops at the first bad field, so `error` names that one. One bad box refuses the
    // whole report.
    if (!ReadKey(object, box.key, error) || !ReadNumber(object, "x", false, box.x, error) ||
        !ReadNumber(object, "y", false, box.y, error) || !ReadNumber(object, "width", true, box.width, error) ||
        !ReadNumber(object, "height", true, box.height, error))
      return false;
    boxes.push_back(std::move(box));
  }
  out = std::move(boxes);
  return true;
}

} // namespace pagehost
