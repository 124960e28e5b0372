#pragma once
// EditorFrame: the top-level window of one instrument's editor, as the host's list sees it
// (IEditorWindow). Its placement is the shell's window placement in the 44-byte record the
// project stores. It tells its entry when it goes. [UI thread]

#include "plugins/synthhost/EditorWindow.h"

#include <QWidget>

namespace synthhost {

class CSynthTable;

class EditorFrame : public QWidget, public IEditorWindow {
 public:
  /// A hidden top-level window titled with the entry's name.
  explicit EditorFrame(CSynthTable& entry);
  ~EditorFrame() override;

  void Activate() override;
  void Show(UINT command) override;
  EditorPlacement Placement() override;
  void SetPlacement(const EditorPlacement& placement) override;
  void Destroy() override;

  CSynthTable& Entry() const { return m_entry; }

 private:
  CSynthTable& m_entry;
};

} // namespace synthhost
