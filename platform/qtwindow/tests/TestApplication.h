#pragma once
// The one widget application of the window tests, made by the first test that needs it.

#include <QApplication>

namespace qtwindow {

QApplication& App();

} // namespace qtwindow
