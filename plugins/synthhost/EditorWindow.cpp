/*
 * Holds the module's one factory pointer without owning it; installing a factory swaps the pointer
 * and returns the old one.
 */
#include "plugins/synthhost/EditorWindow.h"

#include <utility>

namespace synthhost {
namespace {

IEditorWindowFactory* g_factory = nullptr;

} // namespace

IEditorWindowFactory* SetEditorWindowFactory(IEditorWindowFactory* factory) {
  return std::exchange(g_factory, factory);
}

IEditorWindowFactory* GetEditorWindowFactory() { return g_factory; }

} // namespace synthhost
