/*
 * Renders queued clips ahead of a consumer that pulls stereo blocks. Init builds the ring, AddClip
 * queues clips, and Start fills the ring before it launches the worker. ProcessBlock takes one
 * block at a time and, after each full step, asks the worker for another through m_pending and
 * m_work. RenderStep cuts the queued clips into step-sized pieces for the mixer; m_renderLock
 * guards it and the queue.
 */
#include "engine/audio/CMixdownRenderer.h"

#include "audiofiles/TimeMath.h"

#include <algorithm>
#include <new>

namespace audioengine {

CMixdownRenderer::CMixdownRenderer(const audiofiles::PlaybackContext& context) : m_context(context) {}

CMixdownRenderer::~CMixdownRenderer() {
  // The flag is set before the event, so the woken worker sees it and returns. The join keeps the
  // members alive until the step in progress is done.
  m_stop.store(true);
  m_work.Set();
  if (m_worker.joinable()) m_worker.join();
}

int CMixdownRenderer::Init(std::uint32_t sampleRate, std::uint32_t blockSize, std::uint32_t ringBlocks,
                           std::uint32_t renderBlocks, int converterMode) {
  std::lock_guard<std::mutex> hold(m_renderLock);
  // A step is the unit of rendering and has to fit into the ring at least once.
  if (sampleRate == 0 || blockSize == 0 || renderBlocks == 0 || ringBlocks < renderBlocks) return 0;
  m_sampleRate = sampleRate;
  m_blockSize = blockSize;
  m_ringBlocks = ringBlocks;
  m_renderBlocks = renderBlocks;
  m_rendered.store(0);
  m_consumed.store(0);
  m_pending.store(0);
  m_renderSamples = 0;
  m_clips.clear();
  try {
    m_clipWork.Allocate(std::size_t{blockSize} * renderBlocks);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  const std::uint32_t ring = blockSize * ringBlocks;
  m_mixer.reset(new (std::nothrow)
                    CAudioTrackMixer(m_context, sampleRate, ring, 0, 0, 2, converterMode, m_clipWork.Work1(), m_clipWork.Work2()));
  if (!m_mixer || m_mixer->AllocBuffers(ring) != 0) {
    // With no mixer, AddClip, AddControlEvent, Start and ProcessBlock all return 0.
    m_mixer.reset();
    return 0;
  }
  return 1;
}

int CMixdownRenderer::AddClip(std::uint32_t clipId, const std::string& name, std::int64_t start,
                              std::int64_t sourceStart, std::int64_t sourceEnd) {
  std::lock_guard<std::mutex> hold(m_renderLock);
  if (!m_mixer) return 0;
  try {
    // The second sourceStart is the clip's running position, which RenderStep moves forward; the
    // first stays fixed as the reference for its time arithmetic.
    m_clips.push_back(Clip{clipId, name, start, sourceStart, sourceStart, sourceEnd});
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

int CMixdownRenderer::AddControlEvent(std::uint32_t clipId, int controller, int value, std::int64_t position) {
  std::lock_guard<std::mutex> hold(m_renderLock);
  if (!m_mixer) return 0;
  return m_mixer->AddControlEvent(clipId, controller, value, position);
}

int CMixdownRenderer::Start() {
  if (!m_mixer || m_worker.joinable()) return 0;
  {
    std::lock_guard<std::mutex> hold(m_renderLock);
    // With 8 ring blocks and 4 render blocks this runs 2 steps, before any block can be consumed.
    for (std::uint32_t step = 0; step < m_ringBlocks / m_renderBlocks; ++step)
      if (!RenderStep()) return 0;
  }
  m_worker = std::thread([this] { WorkerLoop(); });
  return 1;
}

void CMixdownRenderer::WorkerLoop() {
  for (;;) {
    m_work.Wait(sys::INFINITE);
    if (m_stop.load()) return;
    std::lock_guard<std::mutex> hold(m_renderLock);
    // Requests are counted, so several that arrive before the worker wakes are served in one pass.
    while (m_pending.load() > 0 && !m_stop.load()) {
      if (!RenderStep()) break;
      m_pending.fetch_sub(1);
    }
  }
}

int CMixdownRenderer::RenderStep() {
  // Steps are whole samples; a piece of a clip runs to the first 100-ns time at or after the
  // step's last sample, which converts back to exactly that sample, so the pieces of a clip
  // join as one region without a silent sample between them.
  const auto timeOf = [this](std::int64_t samples) {
    // Rounds up: at 44100 Hz, sample 1 lies at 226.76 units and becomes 227.
    return (samples * audiofiles::kRefTimePerSecond + m_sampleRate - 1) / m_sampleRate;
  };
  const std::int64_t stepSamples = std::int64_t{m_renderBlocks} * m_blockSize;
  const std::int64_t renderTime = timeOf(m_renderSamples);
  const std::int64_t stepEnd = timeOf(m_renderSamples + stepSamples);
  while (!m_clips.empty()) {
    Clip& clip = m_clips.front();
    // The queue is read from the front only, so clips must be added in ascending start order.
    if (clip.start >= stepEnd) break;
    const std::int64_t clipEnd = clip.start + (clip.sourceEnd - clip.sourceStart);
    const std::int64_t start = std::max<std::int64_t>(0, clip.start - renderTime);
    if (clipEnd <= stepEnd) {
      m_mixer->AddClip(clip.id, clip.name, start, clip.position, clip.sourceEnd, 0, 0);
      m_clips.pop_front();
      continue;
    }
    // Only the part inside this step; the source position is the clip's time reached at the
    // step's end.
    const std::int64_t reached = clip.sourceStart + (stepEnd - clip.start);
    m_mixer->AddClip(clip.id, clip.name, start, clip.position, reached, 0, 0);
    clip.position = reached;
    break;
  }
  m_renderSamples += stepSamples;
  if (m_mixer->ClipCount() == 0) return 1;
  const std::int64_t rendered = m_rendered.load();
  const std::uint32_t offset = m_blockSize * static_cast<std::uint32_t>(rendered % m_ringBlocks);
  m_mixer->Render(offset, static_cast<std::uint32_t>(stepSamples), 0);
  m_rendered.store(rendered + m_renderBlocks);
  return 1;
}

int CMixdownRenderer::ProcessBlock(float* left, float* right) {
  if (!left || !right || !m_mixer) return 0;
  const std::int64_t consumed = m_consumed.load();
  // Nothing is rendered for this block: the outputs stay untouched, but the block still counts as
  // consumed.
  if (consumed >= m_rendered.load()) {
    m_consumed.store(consumed + 1);
    return 0;
  }
  // The mixer was made with output index 0 and two channels, so it adds to exactly this pair;
  // existing samples in left and right are kept.
  const AudioChannelRecord pair[2] = {{0, left, 0}, {0, right, 0}};
  m_mixer->MixToOutput(pair, 2, m_blockSize * static_cast<std::uint32_t>(consumed % m_ringBlocks), m_blockSize);
  m_consumed.store(consumed + 1);
  // With 4 render blocks, a request follows blocks 4, 8 and so on, when a whole step of the ring
  // has been read and may be overwritten.
  if ((consumed + 1) % m_renderBlocks == 0) {
    m_pending.fetch_add(1);
    m_work.Set();
  }
  return 1;
}

} // namespace audioengine
