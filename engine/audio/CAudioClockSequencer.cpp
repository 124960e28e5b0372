#include "engine/audio/CAudioClockSequencer.h"

#include "audiofiles/TimeMath.h"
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
  m_requests.store(0);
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
    // Brief: the audio thread only tries the section and collects the block after when it is
    // held.
    sys::CriticalSectionLock lock(m_timed->Section());
    m_timed->RemoveAll();
    m_timed->Sounding().Clear();
  }
  m_requests.fetch_and(~std::uint32_t{kRequestFlushTimedNow});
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
  // The tempo map is read before the queue's section is entered: the section is held only to
  // link the node.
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
  std::uint32_t requests = 0;
  if (flags & kSeqImmediateA) requests |= kRequestFlushA;
  if (flags & kSeqImmediateB) requests |= kRequestFlushB;
  if (flags & kSeqTimed) {
    if (flags & kSeqFlushLater) {
      m_flushPending.store(true);
    } else {
      m_flushTimedAt.store(m_scheduledSamples.load());
      requests |= kRequestFlushTimedNow;
    }
  }
  m_requests.fetch_or(requests);
  return 1;
}

void CAudioClockSequencer::SetPortMap(std::uint32_t count, const std::uint32_t* words) {
  if (!m_timed) return;
  m_timed->SetPortMap(count, words);
  RefreshPorts();
}

void CAudioClockSequencer::RefreshPorts() {
  if (m_timed && m_blockList) m_requests.fetch_or(kRequestDispatch);
}

void CAudioClockSequencer::RunRequests(std::uint32_t ready) {
  // A request waits for a block in which the section of the queue it works on is ours.
  const std::uint32_t requests = m_requests.fetch_and(~ready) & ready;
  if (requests & kRequestFlushA) m_immediateA->FlushNoteOffs(*m_blockList);
  if (requests & kRequestFlushB) m_immediateB->FlushNoteOffs(*m_blockList);
  if (requests & kRequestFlushTimedNow) m_timed->Sounding().StampAll(m_flushTimedAt.load());
  if (requests & kRequestDispatch) m_timed->DispatchFrom(*m_blockList);
}

int CAudioClockSequencer::ProcessBlock(AudioBlockRecord* block, std::uint32_t flags) {
  if (!block || !m_timed || !m_immediateA || !m_immediateB || !m_blockList) return 0;
  // The block list is the audio thread's own (other threads leave requests instead), so its
  // section is always free; the other queues' sections are held by their producers only to
  // link a node. None is waited for: a queue whose section is held now is taken at the next
  // block, and every call below enters sections this thread already owns.
  std::unique_lock<sys::CriticalSection> list(m_blockList->Section(), std::try_to_lock);
  if (!list.owns_lock()) return 0;
  std::unique_lock<sys::CriticalSection> timed(m_timed->Section(), std::try_to_lock);
  std::unique_lock<sys::CriticalSection> immediateA(m_immediateA->Section(), std::try_to_lock);
  std::unique_lock<sys::CriticalSection> immediateB(m_immediateB->Section(), std::try_to_lock);
  RunRequests((immediateA.owns_lock() ? kRequestFlushA : 0u) | (immediateB.owns_lock() ? kRequestFlushB : 0u) |
              (timed.owns_lock() ? kRequestFlushTimedNow | kRequestDispatch : 0u));
  if ((flags & kSeqImmediateA) && immediateA.owns_lock()) m_immediateA->MergeInto(*m_blockList);
  if ((flags & kSeqImmediateB) && immediateB.owns_lock()) m_immediateB->MergeInto(*m_blockList);
  if (flags & kSeqTimed) {
    // The window moves every block; events of a block whose section was held come at the
    // start of the next one.
    const std::int64_t start = m_windowStart.load();
    const std::int64_t end = start + m_blockSize;
    if (timed.owns_lock()) {
      m_timed->CollectDue(start, end, *m_blockList);
      m_timed->Sounding().ScheduleInto(start, end, m_blockList.get());
    }
    m_windowStart.store(end);
  } else if (timed.owns_lock() && m_flushPending.exchange(false)) {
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
