// CVelmoDoc: the undo history: steps, nesting, deferred rebuilds, bins and re-pointing.
#include "song/CVelmoDoc.h"

#include <new>

namespace song {

// Only the outermost call opens a step; nested calls raise the depth and their names are dropped.
// Each call that returns true needs its own EndUndo. False means memory ran out and the history is
// gone.
bool CVelmoDoc::BeginUndo(const std::string& name) {
  if (m_undoDepth >= 1) {
    ++m_undoDepth;
    return true;
  }
  try {
    // Redo steps wait aside while the new step is open: an empty step gives them back.
    while (static_cast<std::int32_t>(m_history.size()) > m_undoIndex + 1) {
      // Moved in order, so they can be appended again as they were. With four steps and
      // m_undoIndex 1, steps 2 and 3 go aside.
      m_setAside.push_back(std::move(m_history[m_undoIndex + 1]));
      m_history.erase(m_history.begin() + m_undoIndex + 1);
    }
    auto step = std::make_unique<CUndo>();
    step->name = name;
    m_history.push_back(std::move(step));
  } catch (const std::bad_alloc&) {
    m_services->ShowMessage(kStrOutOfMemory, kMbIconWarning);
    ClearUndo();
    return false;
  }
  ++m_undoIndex;
  m_undoDepth = 1;
  m_editFlags = 0;
  return true;
}

// Takes the record over even when it returns false. If it cannot be stored, the whole history is
// cleared, since a step with a gap could not be undone properly.
bool CVelmoDoc::AddUndoRecord(std::unique_ptr<CUndoObj> record) {
  if (!StepOpen()) return false;
  if (m_undoIndex < 0 || m_undoIndex >= static_cast<std::int32_t>(m_history.size())) {
    EndUndo(true);
    ClearUndo();
    return false;
  }
  CUndo& step = *m_history[m_undoIndex];
  try {
    // Both values are read before the push, which moves the record away. The index lists, for each
    // event position, where its records sit in the step; ReplaceEventPosition relies on it.
    const bool indexed = record->IsEventKind();
    const UndoWord event = record->w[3];
    step.records.push_back(std::move(record));
    if (indexed) step.eventIndex[event].push_back(step.records.size() - 1);
  } catch (const std::bad_alloc&) {
    EndUndo(true);
    ClearUndo();
    return false;
  }
  return true;
}

bool CVelmoDoc::Record(std::int32_t kind, std::initializer_list<UndoWord> words,
                       std::unique_ptr<CSongEvent> saved) {
  // Failing here leaves the history alone, while a failure in AddUndoRecord clears it.
  auto record = std::unique_ptr<CUndoObj>(new (std::nothrow) CUndoObj);
  if (!record) return false;
  record->w[0] = IntWord(kind);
  std::size_t i = 1;
  // The words follow the kind: kind 201 with words a and b fills w[0], w[1] and w[2]. The list
  // must fit in the record's array.
  for (UndoWord w : words) record->w[i++] = w;
  record->saved = std::move(saved);
  return AddUndoRecord(std::move(record));
}

void CVelmoDoc::ShowFlagMessages() {
  static const std::pair<std::uint32_t, std::uint32_t> kMessages[] = {
      {kEditMapEventAtZero, kStrUnableToEditEvents},
      {kEditLinkRefused, kStrUnableToEditLink},
      {kEditRefusedBusy, kStrBusy},
      {kEditMergeRefused, kStrUnableToEdit},
  };
  for (auto [bit, id] : kMessages) {
    if (m_editFlags & bit) {
      m_services->ShowMessage(id, kMbIconWarning);
      // Cleared once shown, so the ends of outer levels do not repeat the message.
      m_editFlags &= ~bit;
    }
  }
}

// Each bit is cleared before its rebuild runs, so a rebuild that sets it again is picked up by the
// next pass. Undo and Redo pass false and leave the master-track events alone.
void CVelmoDoc::RunDeferredRebuilds(bool withMasterRefresh) {
  if (m_editFlags & kEditMeterChanged) {
    m_editFlags &= ~kEditMeterChanged;
    if (withMasterRefresh) RebuildMasterTrackEvents();
    RebuildMeterMap();
  }
  if (m_editFlags & kEditTempoChanged) {
    m_editFlags &= ~kEditTempoChanged;
    if (withMasterRefresh) RefreshMasterTempoEvents(false);
    ApplyTempoMode();
  }
  if (m_editFlags & kEditKeyChanged) {
    m_editFlags &= ~kEditKeyChanged;
    RebuildKeyMap();
  }
}

// At a nested level only the depth drops and commit is ignored: an inner EndUndo(false) rolls
// nothing back. The outermost call decides about the step.
void CVelmoDoc::EndUndo(bool commit) {
  if (!StepOpen()) return;
  // The step is still open here, so the master-track repairs are recorded in it.
  RunDeferredRebuilds(true);
  // A repair may have set the meter bit again (moving a meter event).
  RunDeferredRebuilds(false);
  ShowFlagMessages();
  if (m_undoDepth >= 2) {
    --m_undoDepth;
    return;
  }
  auto restoreSetAside = [this] {
    for (auto& step : m_setAside) m_history.push_back(std::move(step));
    m_setAside.clear();
  };
  if (m_undoIndex < 0 || m_undoIndex >= static_cast<std::int32_t>(m_history.size())) {
    restoreSetAside();
    m_undoDepth = 0;
    return;
  }
  if (!m_history[m_undoIndex]->records.empty()) {
    m_modified = true;
    // The song has changed, so the steps set aside for redo no longer fit it.
    m_setAside.clear();
    if (!commit) {
      // The depth must be 0 before Undo is called, because Undo first ends open steps and would
      // come back here. Undo lowers m_undoIndex, and the resize then drops the undone step so it
      // cannot be redone: from index 2 it falls to 1 and two steps remain.
      m_undoDepth = 0;
      if (Undo()) m_history.resize(static_cast<std::size_t>(m_undoIndex + 1));
    }
  } else {
    // An empty step leaves no trace: it is removed, the index steps back and the redo steps
    // return.
    m_history.resize(static_cast<std::size_t>(m_undoIndex));
    --m_undoIndex;
    restoreSetAside();
  }
  Broadcast(MPMSG_UNDO_CHANGED, static_cast<_MPDATA_TYPE>(0), 0, {});
  m_undoDepth = 0;
}

bool CVelmoDoc::Undo() {
  if (TransportBits() & kRecording) return false;
  while (StepOpen()) EndUndo(true);
  m_editFlags = 0;
  if (m_undoIndex < 0 || m_undoIndex >= static_cast<std::int32_t>(m_history.size())) return false;
  if (!ApplyRecords(*m_history[m_undoIndex], false)) {
    // A failed step may be half applied, so no other step can be trusted to fit the song and all
    // are dropped.
    m_services->ShowMessage(kStrFailedToUndo, kMbIconWarning);
    ClearUndo();
    Broadcast(MPMSG_UNDO_CHANGED, static_cast<_MPDATA_TYPE>(0), 0, {});
    return false;
  }
  RunDeferredRebuilds(false);
  --m_undoIndex;
  // Back before the first step the song counts as unmodified, unless earlier steps were cleared
  // and their changes are still in it.
  if (m_undoIndex == -1 && !m_historyTruncated) m_modified = false;
  Broadcast(MPMSG_UNDO_CHANGED, static_cast<_MPDATA_TYPE>(0), 0, {});
  return true;
}

bool CVelmoDoc::Redo() {
  if (TransportBits() & kRecording) return false;
  while (StepOpen()) EndUndo(true);
  m_editFlags = 0;
  if (m_undoIndex + 1 >= static_cast<std::int32_t>(m_history.size())) return false;
  if (!ApplyRecords(*m_history[m_undoIndex + 1], true)) {
    m_services->ShowMessage(kStrFailedToRedo, kMbIconWarning);
    ClearUndo();
    Broadcast(MPMSG_UNDO_CHANGED, static_cast<_MPDATA_TYPE>(0), 0, {});
    return false;
  }
  RunDeferredRebuilds(false);
  ++m_undoIndex;
  m_modified = true;
  Broadcast(MPMSG_UNDO_CHANGED, static_cast<_MPDATA_TYPE>(0), 0, {});
  return true;
}

bool CVelmoDoc::GetUndoName(std::string& name) const {
  return GetUndoStepName(m_undoIndex, name);
}

bool CVelmoDoc::GetRedoName(std::string& name) const {
  return GetUndoStepName(m_undoIndex + 1, name);
}

bool CVelmoDoc::GetUndoStepName(std::int32_t index, std::string& name) const {
  if (index < 0 || index >= static_cast<std::int32_t>(m_history.size())) return false;
  name = m_history[index]->name;
  return true;
}

// Positions handed out by the three AddTo...Bin methods are invalid after this, as the bins delete
// their objects.
void CVelmoDoc::ClearUndo() {
  m_undoDepth = 0;
  m_undoIndex = -1;
  m_editFlags = 0;
  m_history.clear();
  m_setAside.clear();
  m_trackBin.DeleteAll();
  m_blockBin.DeleteAll();
  m_eventBin.DeleteAll();
}

void CVelmoDoc::ClearUndoHistory() {
  if (m_undoIndex >= 0) m_historyTruncated = true;
  ClearUndo();
}

void CVelmoDoc::DeleteUndoHistory() {
  // Read before the clearing. Redo steps count here too, while m_historyTruncated needs at least
  // one step that is done.
  const bool hadSteps = !m_history.empty();
  ClearUndoHistory();
  if (hadSteps) m_modified = true;
}

namespace {

// Appends an object to a bin; null when the bin cannot grow.
template <class T>
Position AddToBin(PosList<T>& bin, std::unique_ptr<T> object) {
  try {
    return bin.AddTail(std::move(object));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

} // namespace

// The track is given up even when null comes back, so the caller cannot use it afterwards.
Position CVelmoDoc::AddToTrackBin(std::unique_ptr<CTrack> track) {
  return AddToBin(m_trackBin, std::move(track));
}

Position CVelmoDoc::AddToBlockBin(std::unique_ptr<CBlock> block) {
  return AddToBin(m_blockBin, std::move(block));
}

Position CVelmoDoc::AddToEventBin(std::unique_ptr<CSongEvent> event) {
  return AddToBin(m_eventBin, std::move(event));
}

namespace {

template <class F>
void ForEachRecord(std::vector<std::unique_ptr<CUndo>>& steps, F&& f) {
  for (auto& step : steps)
    for (auto& record : step->records) f(*record);
}

} // namespace

void CVelmoDoc::ReplaceTrackPosition(Position oldPos, Position newPos) {
  if (oldPos == newPos) return;
  const UndoWord from = PosWord(oldPos);
  const UndoWord to = PosWord(newPos);
  auto replace = [&](CUndoObj& r) {
    const std::int32_t kind = r.Kind();
    if ((kind >= 100 && kind <= 102) || r.IsEventKind()) {
      // Kinds 201 to 207 name two tracks, in words 1 and 3; the other kinds handled here name one.
      // Steps set aside are updated too, as an empty step brings them back.
      if (r.w[1] == from) r.w[1] = to;
    } else if (kind >= 201 && kind <= 207) {
      if (r.w[1] == from) r.w[1] = to;
      if (r.w[3] == from) r.w[3] = to;
    }
  };
  ForEachRecord(m_history, replace);
  ForEachRecord(m_setAside, replace);
}

void CVelmoDoc::ReplaceBlockPosition(Position oldPos, Position newPos) {
  if (oldPos == newPos) return;
  const UndoWord from = PosWord(oldPos);
  const UndoWord to = PosWord(newPos);
  auto replace = [&](CUndoObj& r) {
    const std::int32_t kind = r.Kind();
    if (kind >= 201 && kind <= 207) {
      if (r.w[2] == from) r.w[2] = to;
      if (r.w[4] == from) r.w[4] = to;
    } else if (r.IsEventKind()) {
      if (r.w[2] == from) r.w[2] = to;
    }
  };
  ForEachRecord(m_history, replace);
  ForEachRecord(m_setAside, replace);
}

void CVelmoDoc::ReplaceEventPosition(Position oldPos, Position newPos) {
  if (oldPos == newPos) return;
  const UndoWord from = PosWord(oldPos);
  const UndoWord to = PosWord(newPos);
  auto repoint = [&](std::vector<std::unique_ptr<CUndo>>& steps) {
    for (auto& step : steps) {
      const auto it = step->eventIndex.find(from);
      if (it == step->eventIndex.end()) continue;
      // The list is taken out before its entry is erased. Filing it under the new position lets a
      // later move find these records: two under the old position and one under the new make
      // three.
      std::vector<std::size_t> records = std::move(it->second);
      step->eventIndex.erase(it);
      for (std::size_t i : records) step->records[i]->w[3] = to;
      // Records already filed under the new position are kept beside the moved ones.
      std::vector<std::size_t>& target = step->eventIndex[to];
      target.insert(target.end(), records.begin(), records.end());
    }
  };
  repoint(m_history);
  repoint(m_setAside);
}

} // namespace song
