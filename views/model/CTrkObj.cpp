#include "views/model/CTrkObj.h"

namespace views {

CTrkObj* CTrkFolder::Find(song::Position track) {
  for (const auto& child : m_children)
    if (CTrkObj* found = child->Find(track)) return found;
  return nullptr;
}

std::span<const std::unique_ptr<CTrkObj>> CTrkFolder::GetChildren(bool all) const {
  if (!all && !m_expanded) return {};
  return m_children;
}

} // namespace views
