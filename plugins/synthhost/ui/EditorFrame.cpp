#include "plugins/synthhost/ui/EditorFrame.h"

#include "plugins/synthhost/CSynthTable.h"
#include "pluginsdk/pages/WindowPlacementMapping.h"

#include <cstring>

namespace synthhost {
namespace {

// The record's eleven 32-bit words, little-endian.
void PutWord(EditorPlacement& record, int index, std::uint32_t value) {
  for (int b = 0; b < 4; ++b) record[static_cast<std::size_t>(index * 4 + b)] = static_cast<BYTE>(value >> (8 * b));
}

std::uint32_t GetWord(const EditorPlacement& record, int index) {
  std::uint32_t value = 0;
  for (int b = 0; b < 4; ++b) value |= std::uint32_t{record[static_cast<std::size_t>(index * 4 + b)]} << (8 * b);
  return value;
}

} // namespace

EditorFrame::EditorFrame(CSynthTable& entry) : QWidget(nullptr, Qt::Window), m_entry(entry) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromStdString(entry.Info().name));
}

EditorFrame::~EditorFrame() { m_entry.EditorClosed(); }

void EditorFrame::Activate() {
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void EditorFrame::Show(UINT command) { setVisible(command != 0); }

EditorPlacement EditorFrame::Placement() {
  const pluginpages::WindowPlacement p = pluginpages::PlacementOf(*this);
  const std::uint32_t words[11] = {p.length, p.flags, p.showCommand,
                                   static_cast<std::uint32_t>(p.minX), static_cast<std::uint32_t>(p.minY),
                                   static_cast<std::uint32_t>(p.maxX), static_cast<std::uint32_t>(p.maxY),
                                   static_cast<std::uint32_t>(p.left), static_cast<std::uint32_t>(p.top),
                                   static_cast<std::uint32_t>(p.right), static_cast<std::uint32_t>(p.bottom)};
  EditorPlacement record{};
  for (int i = 0; i < 11; ++i) PutWord(record, i, words[i]);
  return record;
}

void EditorFrame::SetPlacement(const EditorPlacement& record) {
  if (record == EditorPlacement{}) return;
  pluginpages::WindowPlacement p;
  p.length = GetWord(record, 0);
  p.flags = GetWord(record, 1);
  p.showCommand = GetWord(record, 2);
  p.minX = static_cast<std::int32_t>(GetWord(record, 3));
  p.minY = static_cast<std::int32_t>(GetWord(record, 4));
  p.maxX = static_cast<std::int32_t>(GetWord(record, 5));
  p.maxY = static_cast<std::int32_t>(GetWord(record, 6));
  p.left = static_cast<std::int32_t>(GetWord(record, 7));
  p.top = static_cast<std::int32_t>(GetWord(record, 8));
  p.right = static_cast<std::int32_t>(GetWord(record, 9));
  p.bottom = static_cast<std::int32_t>(GetWord(record, 10));
  pluginpages::ApplyPlacement(*this, p);
}

void EditorFrame::Destroy() { delete this; }

} // namespace synthhost
