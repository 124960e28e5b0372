#pragma once
// The icon a class registers: HKEY_CLASSES_ROOT "CLSID\{...}\DefaultIcon" holds "file,index";
// the picture at that index of the file becomes the icon.

#include <QIcon>

#include <string>

namespace pluginui {

/// The registered icon of `clsid` (text in braces); a null icon when the value is missing,
/// holds no comma, or the file has no readable picture at the index.
QIcon RegisteredClassIcon(const std::string& clsid);

} // namespace pluginui
