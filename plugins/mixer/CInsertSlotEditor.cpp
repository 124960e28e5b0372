// The insert slot's editor window: which pages it shows, its caption, and opening it through
// the factory the window layer installed.
#include "plugins/mixer/CInsertSlot.h"

#include "plugins/mixer/CMixerUnit.h"
#include "plugins/mixer/MixerOwner.h"
#include "platform/registry/Registry.h"

namespace mixer {

namespace {

EffectEditorFactory g_editorFactory = nullptr;

}  // namespace

// Hands back the previous factory so that a caller can put it back later. With a null factory
// installed, ShowEditor ends in its "Failed to create" message.
EffectEditorFactory SetEffectEditorFactory(EffectEditorFactory factory) {
  const EffectEditorFactory old = g_editorFactory;
  g_editorFactory = factory;
  return old;
}

HRESULT CInsertSlot::GetPages(CAUUID* pages) const {
  com::ComPtr<ISpecifyPropertyPages> own;
  // Stays null when the slot has no insert or the effect offers no pages of its own; the choice of
  // pages then rests on the parameter interface alone.
  if (m_insert) m_insert->QueryEffectInterface(IID_ISpecifyPropertyPages, own.PutVoid());
  return ListEffectPages(own.Get(), m_parameters.Get(), pages);
}

std::string EffectClassName(const GUID& classId) {
  const std::string id = com::GuidToString(classId);
  return registry::ReadString(HKEY_CLASSES_ROOT, "CLSID\\" + id, "").value_or(id);
}

std::string CInsertSlot::GetCaption() const {
  const std::string name = EffectClassName(m_classId);
  const std::string unit = m_unit ? m_unit->GetDisplayName() : std::string();
  // Slots count from 0 inside and from 1 on screen: slot 2 is shown as 3.
  return name + " [ " + unit + ": " + std::to_string(m_slot + 1) + " ]";
}

void CInsertSlot::GetUnitAddress(int& kind, int& index, int& slot) const {
  // Without a unit the index is -1, which CMixer::FindUnit answers with null.
  kind = m_unit ? m_unit->Kind() : 0;
  index = m_unit ? m_unit->Index() : -1;
  slot = m_slot;
}

void CInsertSlot::PostUnitUpdate() const {
  if (m_owner && m_unit) m_owner->PostUpdate(m_unit->Kind(), m_unit->Index());
}

void CInsertSlot::ShowEditor() {
  if (m_editor) return;
  CAUUID pages;
  if (FAILED(GetPages(&pages)) || pages.cElems == 0) {
    CoTaskMemFree(pages.pElems);
    if (m_owner) m_owner->ShowMessage("Unable to find a page");
    return;
  }
  // The list only proved that a page exists, so it is freed before the window is made; the factory
  // gets the slot itself.
  CoTaskMemFree(pages.pElems);
  m_editor = g_editorFactory ? g_editorFactory(*this, GetCaption()) : nullptr;
  if (!m_editor && m_owner) m_owner->ShowMessage("Failed to create");
}

}  // namespace mixer
