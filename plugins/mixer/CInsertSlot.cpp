/*
 * Holds one effect inserted on a mixer unit's bus, along with its parameter and persistence
 * interfaces. Create asks the bus for a new insert, while Attach adopts an existing one; both
 * release the previous effect first. State, saving and loading then go through the held insert,
 * and an empty slot answers with 0 or E_FAIL.
 */
#include "plugins/mixer/CInsertSlot.h"

#include "plugins/mixer/CMixerUnit.h"
#include "plugins/mixer/MixerOwner.h"
#include "platform/com/Storage.h"

#include <algorithm>

namespace mixer {

int CInsertSlot::Create(CMixerUnit* unit, int slot, const InsertSlotDescriptor& descriptor,
                        DWORD flags) {
  Release();
  if (!unit) return 0;
  m_unit = unit;
  m_owner = &unit->Owner();
  // An index of -1 marks an empty slot. Any other value is not used further: the index is looked
  // up again from the class id.
  if (descriptor.effectIndex == -1) return 0;
  const int index = m_owner->FindEffect(descriptor.classId);
  if (index < 0) return 0;
  IMixBus* bus = unit->Bus();
  if (!bus) return 0;

  MixInsertResult result;
  MixInsertDescriptor request;
  request.operation = kInsertCreate;
  request.state = descriptor.enabled ? kInsertOn : kInsertOff;
  request.flags = flags;
  request.clsid = &descriptor.classId;
  request.position = static_cast<DWORD>(unit->InsertPosition(slot));
  request.results = &result;
  request.clientWord = static_cast<DWORD>(slot);
  if (FAILED(bus->EditInserts(&request)) || result.status < 0 || !result.insert) {
    // A failed request may still have handed out an insert, whose reference must be given back.
    if (result.insert) result.insert->Release();
    return 0;
  }
  m_insert = com::ComPtr<IMixInsert>::Attach(result.insert);
  TakeInterfaces();
  m_classId = descriptor.classId;
  m_effectIndex = index;
  m_slot = slot;
  return 1;
}

void CInsertSlot::Attach(CMixerUnit* unit, int slot, IMixInsert* insert, const GUID& classId) {
  Release();
  m_insert = com::ComPtr<IMixInsert>::Attach(insert);
  m_unit = unit;
  m_owner = unit ? &unit->Owner() : nullptr;
  TakeInterfaces();
  m_classId = classId;
  m_effectIndex = m_owner ? m_owner->FindEffect(m_classId) : -1;
  m_slot = slot;
}

// An effect may lack either interface. Its pointer then stays null, and without persistence saving
// and loading return E_FAIL.
void CInsertSlot::TakeInterfaces() {
  if (!m_insert) return;
  m_insert->QueryEffectInterface(IID_IEffectParameters, m_parameters.PutVoid());
  m_insert->QueryEffectInterface(IID_IPersistStream, m_persistence.PutVoid());
}

// Closes the editor before the effect's interfaces go. Unit, owner and slot number are kept.
void CInsertSlot::Release() {
  if (m_editor) m_editor->Close();
  m_parameters = nullptr;
  m_persistence = nullptr;
  m_insert = nullptr;
  m_effectIndex = -1;
  m_classId = GUID{};
}

InsertSlotDescriptor CInsertSlot::GetDescriptor() const {
  return {IsEnabled(), m_effectIndex, m_classId};
}

int CInsertSlot::IsEnabled() const {
  DWORD state = 0, flags = 0;
  return m_insert && SUCCEEDED(m_insert->GetState(&state, &flags)) && state == kInsertOn ? 1 : 0;
}

void CInsertSlot::SetEnabled(bool on) {
  if (!m_insert) return;
  bool shown = on;
  if (FAILED(m_insert->SetEnabled(on ? TRUE : FALSE))) {
    DWORD state = 0, flags = 0;
    // The user is told only when the insert itself reports the failed state; the lamp then shows
    // off despite the request.
    if (SUCCEEDED(m_insert->GetState(&state, &flags)) && state == kInsertFailed) {
      if (m_owner) m_owner->ShowMessage("This effect type is invalid.");
      shown = false;
    }
  }
  if (m_editor) m_editor->SetLamp(shown);
}

HRESULT CInsertSlot::SaveEffectState(IStream* stream, BOOL clearDirty) {
  if (!stream || !m_persistence) return E_FAIL;
  ULONGLONG size = 0;
  // Sizes the stream up front as a hint; a failure here does not stop the save.
  if (SUCCEEDED(m_persistence->GetSizeMax(&size))) stream->SetSize(size);
  return m_persistence->Save(stream, clearDirty);
}

HRESULT CInsertSlot::LoadEffectState(IStream* stream) {
  if (!stream || !m_persistence) return E_FAIL;
  return m_persistence->Load(stream);
}

// Slot 3 gives "FX3" when several slots share a storage, otherwise plain "FX". Loading must use
// the same perSlot value as saving.
std::wstring CInsertSlot::StreamName(bool perSlot) const {
  return perSlot ? L"FX" + std::to_wstring(m_slot) : std::wstring(L"FX");
}

HRESULT CInsertSlot::SaveToStorage(IStorage* storage, bool perSlot) {
  if (!storage) return E_FAIL;
  com::ComPtr<IStream> stream;
  // STGM_CREATE replaces an existing stream of that name, so a repeated save starts afresh.
  if (FAILED(storage->CreateStream(StreamName(perSlot).c_str(),
                                   STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0,
                                   stream.Put())))
    return E_FAIL;
  return SaveEffectState(stream.Get(), TRUE);
}

HRESULT CInsertSlot::LoadFromStorage(IStorage* storage, bool perSlot) {
  if (!storage) return E_FAIL;
  com::ComPtr<IStream> stream;
  if (FAILED(storage->OpenStream(StreamName(perSlot).c_str(), nullptr,
                                 STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, stream.Put())))
    return E_FAIL;
  return LoadEffectState(stream.Get());
}

// The plain form drops braces and hyphens, leaving just the hex digits.
int CInsertSlot::GetClassIdString(std::string& text, bool plain) const {
  text = com::GuidToString(m_classId);
  if (text.empty()) return 0;
  if (plain)
    text.erase(std::remove_if(text.begin(), text.end(),
                              [](char c) { return c == '{' || c == '-' || c == '}'; }),
               text.end());
  return 1;
}

}  // namespace mixer
