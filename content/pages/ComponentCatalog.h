#pragma once
// The catalogue's component definitions as the manager reads them: the parameters of a
// component's record, the tool components and the force-docked components, the action codes
// a component's configuration declares, and the titles the quick-help entries show.

#include "content/pages/ComponentRecord.h"

#include <libxml/tree.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pages {

/// A class identifier as the catalogue writes it: upper-case hexadecimal without braces.
std::string ComponentGuidText(const GUID& guid);

/// The component list's Nerb:Component of class `guidText` (as written, without braces), or
/// null.
xmlNodePtr FindComponent(xmlNodePtr componentList, const std::string& guidText);

/// Enters "Category-<code>" under its own text for the component's category, if it has one.
void AddCategoryParameter(ParameterTable& table, xmlNodePtr component);
/// Enters each Floating and Required parameter value under its parameter's code, in document
/// order (the first value of a code is kept).
void AddFloatingParameters(ParameterTable& table, xmlNodePtr component);

enum class ComponentSelection {
  Tools,       ///< the page plug-ins the tools menu opens
  ForceDocked  ///< the page plug-ins loaded at start-up that stay open
};

/// Whether the component of class `clsid` (written `guidText`) is installed and configured.
using ComponentUsable = std::function<bool(const CLSID& clsid, const std::string& guidText)>;

/// The records of the list's components that `selection` takes, in catalogue order. A
/// component without a valid GUID or a title, with a "RefreshParam" parameter, or that
/// `usable` refuses, is never taken; a "Transport" is no tool; "forcedock" decides between the
/// two lists.
std::vector<ComponentRecord> SelectComponents(xmlNodePtr componentList, ComponentSelection selection,
                                              const ComponentUsable& usable);

/// The texts of the configuration's Nerb:SupportedAction/@ActionCode, in document order.
std::vector<std::string> SupportedActionCodes(xmlNodePtr configuration);

/// The title of the component `guidText` names, or none when the list does not define it.
std::optional<std::string> ComponentTitle(xmlNodePtr componentList, const std::string& guidText);

} // namespace pages
