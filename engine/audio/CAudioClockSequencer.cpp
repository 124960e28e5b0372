#include "engine/audio/CAudioClockSequencer.h"

#include "engine/audiofiles/TimeMath.h"
#include "pluginhost/CPluginList.h"
#include "song/CVelmoDoc.h"

#include <mutex>

namespace audioengine {

namespace {

constexpr DWORD kSequencerQueueId = 1;
/// Plug-ins of this Type bit render audio and take events per block.
constexpr DWORD kInstrumentType = 0x2;

} // namespace

CAudioClockSequencer::CAudioClockSequencer(std::uint32_t nodes) : m_nodes(nodes) {}

CAudioClockSequencer::~CAudioClockSequencer() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_blockList.reset();
  m_immediateB.reset();
  m_immediateA.reset();
  m_timed.reset();
  m_pool.reset();
}

int CAudioClockSequencer::Setup(song::CVelmoDoc* document, pluginhost::CPluginList* plugins,
                                std::uint32_t sampleRate, std::uint32_t blockSize) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_document = document;
  m_plugins = plugins;
  m_sampleRate = sampleRate;
  m_blockSize = blockSize;
  if (plugins) {
    SynthFormat format{};
    format.words[1] = sampleRate;
    format.words[3] = blockSize;
    sys::CriticalSectionLock lock(plugins->Section());
    for (POSITION p = plugins->GetHeadPosition(); p;) {
      pluginhost::CPluginTable* entry = plugins->GetNext(p);
      if (entry && entry->Renderer()) entry->Renderer()->SetFormat(&format);
    }
  }
  m_blockList.reset();
  m_immediateB.reset();
  m_immediateA.reset();
  m_timed.reset();
  m_pool = std::make_unique<pluginhost::EventNodePool>(m_nodes);
  m_timed = std::make_unique<pluginhost::CMPEventQueue>(document, kSequencerQueueId, *m_pool);
  m_immediateA = std::make_unique<pluginhost::CMPEventQueue>(document, kSequencerQueueId, *m_pool);
  m_immediateB = std::make_unique<pluginhost::CMPEventQueue>(document, kSequencerQueueId, *m_pool);
  m_blockList = std::make_unique<pluginhost::CMPEventQueue>(document, kSequencerQueueId, *m_pool);
  m_scheduledTime.store(0);
  m_scheduledSamples.store(0);
  m_timeBase.store(0);
  m_windowStart.store(0);
  m_flushPending.store(false);
  return 1;
}

void CAudioClockSequencer::SetTimeBase(std::int64_t time) { m_timeBase.store(time); }

void CAudioClockSequencer::AddWindow(std::int64_t start, std::int64_t end) {
  // Converted from the summed time once, as the engine counts its samples.
  const std::int64_t total = m_scheduledTime.load() + (end - start);
  m_scheduledTime.store(total);
  m_scheduledSamples.store(audiofiles::TimeToFrames(total, m_sampleRate));
}

void CAudioClockSequencer::Reset() {
  if (m_timed) {
    // The audio thread schedules the sounding notes under the queue's section.
    sys::CriticalSectionLock lock(m_timed->Section());
    m_timed->RemoveAll();
    m_timed->Sounding().Clear();
  }
  m_scheduledTime.store(0);
  m_scheduledSamples.store(0);
  m_timeBase.store(0);
  m_windowStart.store(0);
}

int CAudioClockSequencer::QueueEvent(const tagMPEVENT* event, std::uint32_t flags) {
  if (!event || !m_document) return 0;
  pluginhost::CMPEventQueue* queue = (flags & kSeqTimed)        ? m_timed.get()
                                     : (flags & kSeqImmediateA) ? m_immediateA.get()
                                     : (flags & kSeqImmediateB) ? m_immediateB.get()
                                                                : nullptr;
  if (!queue) return 0;
  pluginhost::CMPEventNode* node = queue->NewNode();
  if (!node) return 0;
  if (FAILED(node->SetEvent(*event))) {
    queue->FreeNode(node);
    return 0;
  }
  sys::CriticalSectionLock lock(queue->Section());
  if (flags & kSeqTimed) {
    const std::int64_t songTime = m_document->TickToRefTime(static_cast<std::int32_t>(event->rtTime));
    const std::int64_t position =
        m_scheduledSamples.load() + (songTime - m_timeBase.load()) * m_sampleRate / audiofiles::kRefTimePerSecond;
    queue->QueueTimed(node, position, m_sampleRate);
  } else {
    node->event.rtTime = 0;
    queue->AddTail(node);
  }
  return 1;
}

int CAudioClockSequencer::Flush(std::uint32_t flags) {
  if (m_blockList) {
    if ((flags & kSeqImmediateA) && m_immediateA) m_immediateA->FlushNoteOffs(*m_blockList);
    if ((flags & kSeqImmediateB) && m_immediateB) m_immediateB->FlushNoteOffs(*m_blockList);
  }
  if ((flags & kSeqTimed) && m_timed) {
    if (flags & kSeqFlushLater) {
      m_flushPending.store(true);
    } else {
      sys::CriticalSectionLock lock(m_timed->Section());
      m_timed->Sounding().StampAll(m_scheduledSamples.load());
    }
  }
  return 1;
}

void CAudioClockSequencer::SetPortMap(std::uint32_t count, const std::uint32_t* words) {
  if (!m_timed) return;
  m_timed->SetPortMap(count, words);
  RefreshPorts();
}

void CAudioClockSequencer::RefreshPorts() {
  if (m_timed && m_blockList) m_timed->DispatchFrom(*m_blockList);
}

int CAudioClockSequencer::ProcessBlock(AudioBlockRecord* block, std::uint32_t flags) {
  if (!block || !m_timed || !m_immediateA || !m_immediateB || !m_blockList) return 0;
  if (flags & kSeqImmediateA) m_immediateA->MergeInto(*m_blockList);
  if (flags & kSeqImmediateB) m_immediateB->MergeInto(*m_blockList);
  if (flags & kSeqTimed) {
    const std::int64_t start = m_windowStart.load();
    const std::int64_t end = start + m_blockSize;
    m_timed->CollectDue(start, end, *m_blockList);
    {
      sys::CriticalSectionLock lock(m_timed->Section());
      m_timed->Sounding().ScheduleInto(start, end, m_blockList.get());
    }
    m_windowStart.store(end);
  } else if (m_flushPending.exchange(false)) {
    m_timed->FlushNoteOffs(*m_blockList);
  }
  // A song without plug-ins has no instruments to render; its blocks still succeed.
  if (!m_plugins) {
    m_blockList->ClearPending();
    m_blockList->RemoveAll();
    return 1;
  }
  // The list's copy for real-time walks: the transport's pass and a plug-in connecting hold
  // the list itself, and the instruments render every block all the same.
  for (pluginhost::CPluginTable* entry : pluginhost::RealtimeEntries(*m_plugins)) {
    if (!(entry->Type() & kInstrumentType) || !entry->Processing()) continue;
    pluginhost::MPWINDOW window;
    window.timeFormat = 2;
    window.stageFlags = 2;
    m_blockList->Prepare(entry, window, 0);
    if (entry->Renderer()) entry->Renderer()->Render(block);
  }
  m_blockList->ClearPending();
  m_blockList->RemoveAll();
  return 1;
}

} // namespace audioengine
