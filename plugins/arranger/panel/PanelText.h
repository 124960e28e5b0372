#pragma once
// The style and list texts are code-page bytes as the files hold them; the panel shows them
// as Qt text and stores the user's picks back as bytes.

#include "platform/sys/CodePage.h"

#include <QString>

#include <string>

namespace arranger {

inline QString FromCodePage(const std::string& bytes) { return QString::fromStdWString(sys::WideFromLegacy(bytes)); }
inline std::string ToCodePage(const QString& text) { return sys::LegacyFromWide(text.toStdWString()); }

} // namespace arranger
