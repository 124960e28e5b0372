#pragma once
// The one QApplication of the window tests (made by their main).

#include <QApplication>

namespace app::testing {

inline QApplication& App() { return *static_cast<QApplication*>(QCoreApplication::instance()); }

} // namespace app::testing
