/*
 * Searches, removes and lists the child entries of a folder row.
 */
#include "views/model/CTrkObj.h"

#include <vector>

namespace views {

// The folder's own null track is not compared, so a lookup answers a child and not the folder
// itself.
CTrkObj* CTrkFolder::Find(song::Position track) {
  for (const auto& child : m_children)
    if (CTrkObj* found = child->Find(track)) return found;
  return nullptr;
}

// The entry is destroyed here, so pointers to it from Find and spans from GetChildren must not be
// used afterwards.
bool CTrkFolder::RemoveChild(song::Position track) {
  return std::erase_if(m_children, [track](const auto& child) { return child->Track() == track; }) > 0;
}

std::span<const std::unique_ptr<CTrkObj>> CTrkFolder::GetChildren(bool all) const {
  if (!all && !m_expanded) return {};
  return m_children;
}

} // namespace views
