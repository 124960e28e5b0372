/*
 * Records armed audio tracks to wave files and turns the recorded stretches into song events.
 * Start claims the files, prepares the tracks and starts the disk thread; the transport then adds
 * windows of song time while the audio callback writes blocks and counts them. The disk thread
 * turns that count into recorded time per window and posts a message when a new pass begins, which
 * IsReady answers with blocks and tracks. Finish stops the thread, closes the writers and only
 * then inserts the events. m_lock guards windows and takes, while the audio callback relies on
 * atomics alone.
 */
#include "engine/transport/CAudioTake.h"

#include "audiofiles/UniqueFilePath.h"
#include "engine/transport/TrackErase.h"
#include "song/CSongLock.h"
#include "song/PositionHandles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

namespace transport {
namespace {

constexpr std::int64_t kRefTimePerSecond = 10'000'000;
constexpr std::uint32_t kQueuedWorkMessage = 1255;
constexpr std::uintptr_t kWorkAudioTakes = 3;
constexpr char kRecordStepName[] = "Record";
constexpr int kCodeWriteFailed = audiofiles::kWaveWriterWriteFailed;
/// Names tried before giving up when other programs keep taking the free ones first.
constexpr int kExclusiveAttempts = 64;

/// Takes `path` for this recording: creates it empty, failing when any file of that name
/// exists already. The writer later puts the finished file in its place.
bool CreateExclusively(const std::filesystem::path& path, bool& taken) {
  // O_EXCL makes the existence test and the creation one step, so two programs cannot both claim a
  // name. Only EEXIST sets `taken`; after any other error a new name would not help and the caller
  // gives up.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  taken = fd < 0 && errno == EEXIST;
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool IsArmedAudioTrack(const song::CVelmoDoc& doc, song::Position track) {
  const song::CTrack* t = doc.GetTrack(track);
  return t && track != doc.GetFirstTrackPosition() && t->Info().kind == song::kTrackKindAudio &&
         t->Info().extWords[1] != 0;
}

// Guards g_live, which maps a document to the take constructed for it last.
std::mutex g_liveLock;
std::map<const song::CVelmoDoc*, CAudioTake*> g_live;

} // namespace

CAudioTake::CAudioTake(song::CVelmoDoc& doc, AudioTakeType type) : m_doc(doc), m_type(type) {
  if (m_type == kTakePunch) {
    m_punchIn = doc.Player().record.punchIn;
    // A punch-out before the punch-in gives an empty range: in 3840 and out 1920 become 3840 and
    // 3840.
    m_punchOut = std::max(m_punchIn, doc.Player().record.punchOut);
    m_punchInTime = doc.TickToRefTime(m_punchIn);
    m_punchOutTime = doc.TickToRefTime(m_punchOut);
  }
  std::lock_guard<std::mutex> hold(g_liveLock);
  g_live[&doc] = this;
}

CAudioTake::~CAudioTake() {
  {
    std::lock_guard<std::mutex> hold(g_liveLock);
    const auto it = g_live.find(&m_doc);
    // A later take of the same document may have replaced the entry, so a take removes only its
    // own.
    if (it != g_live.end() && it->second == this) g_live.erase(it);
  }
  // The thread has to end before the files go, because DiskLoop flushes through their writers.
  StopDiskThread();
  DiscardFiles();
  if (m_undoOpen) m_doc.EndUndo(true);
}

void CAudioTake::DiscardFiles() {
  for (File& f : m_files) {
    // Finish resets each writer after closing it, so a file without a writer is a finished
    // recording and stays on disk.
    if (!f.writer) continue;
    // Unclosed: the writer drops its temporary file; the name taken for it goes too.
    f.writer.reset();
    std::error_code ignored;
    std::filesystem::remove(f.path, ignored);
  }
  m_files.clear();
  m_takes.clear();
}

// Takes no lock itself, since OpenFiles calls it with m_lock held. An undo step already open stays
// open until the destructor ends it.
int CAudioTake::Refuse(int code) {
  DiscardFiles();
  return code;
}

std::int64_t CAudioTake::SamplesToTime(std::int64_t samples) const {
  // Rounds down: at 44100 Hz, 512 samples give 116,099 units of 100 ns and 1024 give 232,199.
  // Callers convert the running total, not single blocks, so the rounding does not add up.
  return m_sampleRate ? samples * kRefTimePerSecond / m_sampleRate : 0;
}

namespace {

// What an armed track records: the device input of its mixer input (the track's channel) and
// one or two channels. Without a mixer taking the engine's inputs, the channel names the
// device input itself, recorded mono.
struct TrackInput {
  enum Kind { Record, Skip, NoDevice } kind = Record;
  int firstChannel = 0;
  int channels = 1;
};

// With four inputs, channel 5 or -1 is skipped, whereas an entry whose deviceInput is negative
// makes the whole start fail. With no inputs listed, channel -1 falls back to device input 0.
TrackInput InputOf(const song::SongTrackInfo& info, const std::vector<audioengine::TakeInput>& inputs) {
  if (inputs.empty()) return {TrackInput::Record, std::max(0, info.channel), 1};
  if (info.channel < 0 || static_cast<std::size_t>(info.channel) >= inputs.size()) return {TrackInput::Skip};
  const audioengine::TakeInput& input = inputs[static_cast<std::size_t>(info.channel)];
  if (input.deviceInput < 0) return {TrackInput::NoDevice};
  return {TrackInput::Record, input.deviceInput, input.stereo ? 2 : 1};
}

} // namespace

int CAudioTake::CreateFile(song::Position track, const song::SongTrackInfo& info,
                           const std::vector<audioengine::TakeInput>& inputs, std::int32_t& counter) {
  const TrackInput input = InputOf(info, inputs);
  // Success without a file: if every armed track ends here, OpenFiles finds m_files empty and
  // reports that nothing is armed.
  if (input.kind == TrackInput::Skip) return 0;
  if (input.kind == TrackInput::NoDevice) return kAudioTakeNoInputDevice;
  const song::RecordSettings& record = m_doc.Player().record;
  const std::filesystem::path folder(record.audioFolder);
  const std::string name = std::filesystem::path(record.audioFileName).string();
  File file;
  file.track = track;
  bool created = false;
  // A name that was free when MakeUniqueFilePath chose it can be gone before CreateExclusively
  // claims it; only that case goes round again.
  for (int attempt = 0; attempt < kExclusiveAttempts && !created; ++attempt) {
    if (!audiofiles::MakeUniqueFilePath(folder, name, file.path, counter)) return kAudioTakeBadPath;
    bool taken = false;
    created = CreateExclusively(file.path, taken);
    if (!created && !taken) return kAudioTakeBadPath;
  }
  if (!created) return kAudioTakeBadPath;
  file.writer.reset(new (std::nothrow) audiofiles::CWaveWriter);
  int result = file.writer ? 0 : kAudioTakeFailed;
  if (result == 0)
    result = file.writer->Create(file.path, 1, input.channels, m_sampleRate, m_bitsPerSample, m_blockSize,
                                 m_flushInterval, input.firstChannel);
  // The file is not in m_files yet, so DiscardFiles would miss it and the claimed name has to be
  // removed here.
  if (result != 0) {
    std::error_code ignored;
    std::filesystem::remove(file.path, ignored);
    return result;
  }
  file.trackId = song::PositionHandles::HandleOf(track);
  // m_files.size() is read before the push below and is therefore the index this file will get.
  // Window -1 marks a take that waits for the first window.
  m_takes.push_back({track, nullptr, file.trackId, m_files.size(), 0, -1});
  m_files.push_back(std::move(file));
  return 0;
}

int CAudioTake::Start(const audioengine::TakeStart& start) {
  const int opened = OpenFiles(start);
  if (opened != 0) return opened;
  // Song edits take the core section: outside the take's lock, which the transport thread
  // takes under that section.
  if (!PrepareTracks()) return Refuse(kAudioTakeFailed);
  // m_running is set last: until then OnCaptureBlock returns at once and does not touch m_files.
  m_stop.store(false);
  m_disk = std::thread([this] { DiskLoop(); });
  m_running.store(true);
  return kAudioTakeOk;
}

bool CAudioTake::PrepareTracks() {
  bool ok = true;
  for (const File& f : m_files) {
    if (m_type == kTakeReplace) MarkTrackBlocks(m_doc, f.track, 1);
    // The erase stands before `&& ok`, so the remaining tracks are still handled after one has
    // failed.
    if (m_type == kTakePunch) ok = EraseTrackRange(m_doc, f.track, m_punchIn, m_punchOut, false) && ok;
  }
  return ok;
}

int CAudioTake::OpenFiles(const audioengine::TakeStart& start) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_sampleRate = start.sampleRate;
  m_bitsPerSample = static_cast<int>(start.bitsPerSample);
  // At least 1, because Finish divides by the block size. The flush interval below is rounded up
  // to an even number: 5 buffers give 6, and DiskLoop then flushes after every 3 blocks.
  m_blockSize = std::max<std::uint32_t>(1, start.blockSize);
  // The writer's ring holds an even number of blocks, at least two.
  m_flushInterval = std::max<std::uint32_t>(2, start.buffers + (start.buffers & 1));
  m_latency = start.startOffsetTime;
  std::int32_t counter = 0;
  {
    song::SongLockHold shared(m_doc.Lock(), song::CSongLock::Shared);
    for (song::Position p = m_doc.GetFirstTrackPosition(); p; p = p->next) {
      if (!IsArmedAudioTrack(m_doc, p)) continue;
      // Tested only once an armed audio track turns up, so step recording without one ends as
      // nothing armed.
      if (m_doc.Player().record.mode == 1) return Refuse(kAudioTakeStepMode);
      const int result = CreateFile(p, m_doc.GetTrack(p)->Info(), start.inputs, counter);
      if (result != 0) return Refuse(result);
    }
  }
  if (m_files.empty()) return kAudioTakeNothingArmed;
  m_undoOpen = m_doc.BeginUndo(kRecordStepName);
  if (!m_undoOpen) return Refuse(kAudioTakeFailed);
  return kAudioTakeOk;
}

// A punch take never starts before the punch-in: a window from tick 0 with punch-in 1920 gives
// 1920.
std::int32_t CAudioTake::StartTickOf(std::int64_t windowStart) const {
  const std::int32_t tick = m_doc.RefTimeToTick(windowStart);
  return m_type == kTakePunch ? std::max(tick, m_punchIn) : tick;
}

void CAudioTake::SetSongTime(std::int64_t songTime, std::int64_t windowEnd) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (songTime < windowEnd) AddWindow(songTime, windowEnd);
}

int CAudioTake::SetRange(std::uint32_t low, std::uint32_t high) {
  const auto length = static_cast<std::int64_t>((std::uint64_t{high} << 32) | low);
  // Two seconds, 20,000,000 units, are 88,200 samples at 44100 Hz. OnCaptureBlock drops whole
  // blocks until the count is no longer positive, here 173 blocks of 512. The rate used is the one
  // stored at the time of this call.
  m_samplesToSkip.store(m_sampleRate ? length * m_sampleRate / kRefTimePerSecond : 0);
  return 0;
}

void CAudioTake::OnWindow(std::int64_t start, std::int64_t end) {
  std::lock_guard<std::mutex> hold(m_lock);
  AddWindow(start, end);
}

// Call with m_lock held. The first window also gives the waiting takes their start tick; a window
// that begins where the last one ends only extends it.
void CAudioTake::AddWindow(std::int64_t start, std::int64_t end) {
  if (m_windows.empty()) {
    m_windows.push_back({start, end, 0, 0});
    m_current = 0;
    const std::int32_t tick = StartTickOf(start);
    for (Take& t : m_takes)
      if (t.window < 0) {
        t.window = 0;
        t.startTick = tick;
      }
    m_doc.Services().PostNotify(kQueuedWorkMessage, kWorkAudioTakes, 0);
    return;
  }
  Window& last = m_windows.back();
  if (start == last.end) {
    last.end = end;
    return;
  }
  // A loop wrap or a jump: the file goes on, the song time starts again.
  const Window next{start, end, last.recordedBefore + (last.end - last.start), 0};
  m_windows.push_back(next);
}

void CAudioTake::OnCaptureBlock(std::uint32_t count, float* const* inputs) {
  if (!m_running.load()) return;
  if (m_samplesToSkip.load() > 0) {
    m_samplesToSkip.fetch_sub(m_blockSize);
    return;
  }
  bool dropped = false;
  // Read without m_lock, so the vector and its writers must not change while m_running is set;
  // other threads may only alter the track fields.
  for (File& f : m_files) {
    const std::uint64_t before = f.writer->BlocksDropped();
    if (f.writer->WriteBlock(static_cast<int>(count), inputs) != 0) return;
    dropped = dropped || f.writer->BlocksDropped() != before;
  }
  // A block the rings could not hold is not in the files: it must not count as recorded.
  if (dropped)
    m_overruns.fetch_add(1);
  else
    m_pendingBlocks.fetch_add(1);
  // Also signalled for a dropped block, so that the disk thread wakes up and reports the overrun.
  m_data.Set();
}

void CAudioTake::DiskLoop() {
  std::uint64_t advanced = 0;
  for (;;) {
    m_data.Wait(sys::INFINITE);
    if (m_stop.load()) return;
    std::lock_guard<std::mutex> hold(m_lock);
    // Several Set calls can merge into one wake-up of the auto-reset event, so the loop catches up
    // with the block count instead of handling one block per wake-up.
    for (const std::uint64_t pending = m_pendingBlocks.load(); advanced < pending; ++advanced) {
      AdvanceWindow();
      if ((advanced + 1) % (m_flushInterval / 2) != 0) continue;
      for (File& f : m_files) {
        const int result = f.writer->Flush();
        if (result != 0) {
          // A failed flush ends the thread. Finish can still account for the remaining blocks,
          // because it works from m_samplesWritten and not from `advanced`.
          m_doc.Services().PostNotify(kMsgAudioDisk, 0, result);
          return;
        }
      }
    }
    ReportOverruns();
  }
}

void CAudioTake::ReportOverruns() {
  const std::uint64_t overruns = m_overruns.load();
  // Several drops between two looks give a single message.
  if (overruns == m_reportedOverruns) return;
  m_reportedOverruns = overruns;
  m_doc.Services().PostNotify(kMsgAudioDisk, 0, kCodeWriteFailed);
}

// Spreads the newly recorded time over the windows. If 116,099 units arrive and the current window
// has room for 50,000, it is filled and the next one gets 66,099. Needs m_lock.
void CAudioTake::AdvanceWindow() {
  m_samplesWritten += m_blockSize;
  const std::int64_t now = SamplesToTime(m_samplesWritten);
  std::int64_t gained = now - m_recordedTime;
  m_recordedTime = now;
  while (m_current >= 0 && gained > 0) {
    Window& w = m_windows[static_cast<std::size_t>(m_current)];
    const std::int64_t room = (w.end - w.start) - w.recorded;
    // Strictly less: a window filled exactly to its end moves on at once if another one is
    // waiting.
    if (gained < room) {
      w.recorded += gained;
      return;
    }
    w.recorded += room;
    gained -= room;
    if (static_cast<std::size_t>(m_current) + 1 >= m_windows.size()) return;
    // The window is full. Windows that follow one another are one window, so the next one
    // starts after a loop wrap or a jump: a new pass with takes of its own.
    ++m_current;
    m_newPass = true;
    m_doc.Services().PostNotify(kQueuedWorkMessage, kWorkAudioTakes, 0);
  }
}

int CAudioTake::IsReady() {
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_newPass) return StartNewTakes() ? 1 : 0;
  if (m_type == kTakePunch && m_current >= 0) {
    // A punch take's blocks appear once the recording has reached the punch range.
    const Window& w = m_windows[static_cast<std::size_t>(m_current)];
    // Recorded material lies m_latency behind the song time. With a window from 0, punch-in at
    // 50,000,000 and latency 200,000, the blocks appear once 50,200,000 units are recorded.
    // Returning 1 earlier means that nothing has failed.
    if (w.start + w.recorded - m_latency < m_punchInTime) return 1;
  }
  bool ok = true;
  for (Take& t : m_takes)
    if (t.window == m_current && !t.block) ok = InsertTakeBlock(t) && ok;
  return ok ? 1 : 0;
}

bool CAudioTake::InsertTakeBlock(Take& take) {
  song::SongBlockInfo info;
  info.start = take.startTick;
  // One tick long at first; IsIdle moves the end as the recording grows.
  info.end = take.startTick + 1;
  take.block = m_doc.InsertBlock(take.track, info, false, 0);
  return take.block != nullptr;
}

bool CAudioTake::StartNewTakes() {
  m_newPass = false;
  // m_current is valid here, since m_newPass is set only after AdvanceWindow has moved to a
  // further window.
  const Window& w = m_windows[static_cast<std::size_t>(m_current)];
  const std::int32_t tick = StartTickOf(w.start);
  bool ok = true;
  for (std::size_t i = 0; i < m_files.size(); ++i) {
    song::SongTrackInfo info;
    if (!m_doc.GetTrackInfo(m_files[i].track, info)) {
      ok = false;
      continue;
    }
    std::int32_t index = 0;
    m_doc.GetTrackIndex(m_files[i].track, index);
    // The new track copies the settings of the file's newest track and asks for the index after
    // it.
    info.index = index + 1;
    const song::Position track = m_doc.InsertTrack(info, true, 0);
    if (!track) {
      ok = false;
      continue;
    }
    Take take{track, nullptr, song::PositionHandles::HandleOf(track), i, tick, m_current};
    ok = InsertTakeBlock(take) && ok;
    m_takes.push_back(take);
    // The next pass starts from this track, so successive passes follow one another.
    m_files[i].track = track;
    m_files[i].trackId = take.trackId;
  }
  return ok;
}

int CAudioTake::IsIdle() {
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_current < 0) return 1;
  const Window& w = m_windows[static_cast<std::size_t>(m_current)];
  // Early in a window at song start, less than the latency may be recorded, which would give a
  // negative time; it is held at 0.
  std::int32_t tick = m_doc.RefTimeToTick(std::max<std::int64_t>(0, w.start + w.recorded - m_latency));
  if (m_type == kTakePunch) tick = std::min(tick, m_punchOut);
  for (const Take& t : m_takes)
    if (t.window == m_current && t.block) m_doc.SetBlockEndDirect(t.track, t.block, std::max(tick, t.startTick + 1));
  return 1;
}

// Must not be called with m_lock held: DiskLoop takes that lock, and the join would wait forever.
// m_stop is set before the event, or the woken thread could miss it and wait again. The joinable
// test lets both Finish and the destructor call this.
void CAudioTake::StopDiskThread() {
  m_running.store(false);
  m_stop.store(true);
  m_data.Set();
  if (m_disk.joinable()) m_disk.join();
}

int CAudioTake::Finish() {
  StopDiskThread();
  {
    std::lock_guard<std::mutex> hold(m_lock);
    // Blocks captured after the disk thread's last look still count.
    while (static_cast<std::uint64_t>(m_samplesWritten / m_blockSize) < m_pendingBlocks.load()) AdvanceWindow();
    ReportOverruns();
    int result = 0;
    for (File& f : m_files) {
      if (!f.writer) continue;
      const int closed = f.writer->Close();
      // The first error is kept, but the remaining writers are still closed.
      if (result == 0) result = closed;
      f.writer.reset();
    }
    if (result != 0) return result;
  }
  const bool erased = m_type != kTakeReplace || EraseReplaced();
  std::lock_guard<std::mutex> hold(m_lock);
  // InsertTakeEvents comes first in the condition, so the events are written even when the erase
  // has failed.
  return InsertTakeEvents() && erased ? 0 : kAudioTakeFailed;
}

bool CAudioTake::EraseReplaced() {
  struct Range {
    song::Position track;
    std::int32_t from, to;
  };
  // The ranges are gathered under m_lock and erased after its release, because song edits take the
  // core section, which the transport thread holds when it asks for m_lock.
  std::vector<Range> ranges;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    for (const Take& t : m_takes) {
      if (!t.track || !t.block || t.window < 0) continue;
      const Window& w = m_windows[static_cast<std::size_t>(t.window)];
      // If less than the latency was recorded, the end falls back to the window's start instead of
      // lying before it.
      const std::int32_t end = m_doc.RefTimeToTick(std::max(w.start, w.start + w.recorded - m_latency));
      ranges.push_back({t.track, t.startTick, end});
    }
  }
  bool ok = true;
  for (const Range& r : ranges) ok = EraseTrackRange(m_doc, r.track, r.from, r.to, true) && ok;
  // Walks the song rather than m_files, whose entries point to the newest track after a loop pass
  // and would miss the tracks marked at the start.
  for (song::Position p = m_doc.GetFirstTrackPosition(); p; p = p->next)
    if (p != m_doc.GetFirstTrackPosition() && m_doc.GetTrack(p)->Info().kind == song::kTrackKindAudio)
      MarkTrackBlocks(m_doc, p, 0);
  return ok;
}

bool CAudioTake::InsertTakeEvents() {
  bool ok = true;
  for (const Take& t : m_takes) {
    if (!t.track || !t.block || t.window < 0) continue;
    const Window& w = m_windows[static_cast<std::size_t>(t.window)];
    const std::wstring path = m_files[t.file].path.wstring();
    // A second pass after 40,000,000 units with latency 200,000 starts at 40,200,000 in the file.
    // With 30,000,000 recorded it would end at 70,200,000, so the end is cut to the 70,000,000 the
    // file holds.
    const std::int64_t windowInFile = w.recordedBefore + m_latency;
    // The record points into `path`, and the event data points to the record, so both have to
    // outlive the InsertEvent call.
    song::SongWaveRecord wave{const_cast<OLECHAR*>(path.c_str()), windowInFile, 0};
    wave.clipEnd = std::min(wave.clipStart + w.recorded, m_recordedTime);
    if (m_type == kTakePunch) {
      // Only the stretch inside the punch range is kept.
      wave.clipStart += std::max<std::int64_t>(0, m_punchInTime - w.start);
      wave.clipEnd = std::min(wave.clipEnd, windowInFile + (m_punchOutTime - w.start));
      if (wave.clipEnd <= wave.clipStart) continue;
    }
    song::SongEventData data;
    data.type = MPWAVE;
    data.longSize = sizeof wave;
    data.longData = reinterpret_cast<std::uint8_t*>(&wave);
    song::SongLockHold exclusive(m_doc.Lock(), song::CSongLock::Exclusive);
    ok = m_doc.InsertEvent(t.track, t.block, data, false, 0) && ok;
  }
  return ok;
}

int CAudioTake::RemoveClip(std::uint32_t, std::uint32_t) { return 1; }

int CAudioTake::RekeyTrack(std::uint32_t oldId, std::uint32_t newId) {
  std::lock_guard<std::mutex> hold(m_lock);
  // A new handle that no longer resolves counts as a deleted track. Only the links change: the
  // writer goes on recording, as OnCaptureBlock feeds every file.
  const song::Position track = newId ? song::PositionHandles::Resolve(newId) : nullptr;
  for (Take& t : m_takes)
    if (t.trackId == oldId) {
      t.track = track;
      t.trackId = track ? newId : 0;
      if (!track) t.block = nullptr;
    }
  for (File& f : m_files)
    if (f.trackId == oldId) {
      f.track = track;
      f.trackId = track ? newId : 0;
    }
  return 1;
}

void CAudioTake::MoveBlock(song::Position oldTrack, song::Position oldBlock, song::Position newTrack,
                           song::Position newBlock) {
  std::lock_guard<std::mutex> hold(m_lock);
  for (Take& t : m_takes)
    if (t.track == oldTrack && t.block == oldBlock) {
      // For a deleted block the track stays and the block becomes null, which makes
      // InsertTakeEvents pass over the take.
      t.track = newBlock ? newTrack : t.track;
      t.trackId = song::PositionHandles::HandleOf(t.track);
      t.block = newBlock;
    }
}

void CAudioTake::MoveTrack(song::Position oldTrack, song::Position newTrack) {
  const std::uint32_t oldId = song::PositionHandles::HandleOf(oldTrack);
  // RekeyTrack takes m_lock itself, so the caller must not hold it.
  RekeyTrack(oldId, newTrack ? song::PositionHandles::HandleOf(newTrack) : 0);
}

std::vector<std::filesystem::path> CAudioTake::Files() const {
  std::lock_guard<std::mutex> hold(m_lock);
  std::vector<std::filesystem::path> files;
  for (const File& f : m_files) files.push_back(f.path);
  return files;
}

audioengine::IAudioTake* CAudioTakeFactory::CreateTake(song::CVelmoDoc& document, std::uint32_t recordType) {
  // Checked before the cast, so no value outside the enum reaches the constructor. Null is also
  // the result when memory runs out.
  if (recordType > kTakePunch) return nullptr;
  return new (std::nothrow) CAudioTake(document, static_cast<AudioTakeType>(recordType));
}

// The lock covers only the lookup; the pointer is not owned and ends with the take's destructor.
CAudioTake* LiveTake(const song::CVelmoDoc& doc) {
  std::lock_guard<std::mutex> hold(g_liveLock);
  const auto it = g_live.find(&doc);
  return it == g_live.end() ? nullptr : it->second;
}

CAudioTakeFactory& AudioTakes() {
  static CAudioTakeFactory factory;
  return factory;
}

} // namespace transport
