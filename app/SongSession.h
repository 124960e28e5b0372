#pragma once
// One open song: its document with the neighbours it calls (the shell's services wrapped by
// the transport's), and its transport thread.

#include "engine/transport/CTransport.h"
#include "engine/transport/TransportServices.h"
#include "song/CVelmoDoc.h"

#include <memory>

namespace app {

class CVelmoApp;

/// The transport's audio: whatever engine the document holds at the moment of the call (the
/// document makes its engine when a core is attached, after the transport exists).
class DocTransportAudio final : public transport::ITransportAudio {
 public:
  explicit DocTransportAudio(song::CVelmoDoc*& doc) : m_doc(doc) {}
  bool HasEngine() const override { return Engine() != nullptr; }
  void ResetPosition() override;
  int OpenDevice() override;
  int StartStreaming() override;
  void StopStreaming() override;
  void RemoveAllTracks() override;
  void FlushMidi(std::uint32_t flags) override;
  void SetModeFlags(std::uint32_t flags) override;
  void RenderTracks() override;
  void QueueSequencerEvent(std::int64_t startTime) override;
  int SendMidiEvent(const tagMPEVENT& event, std::uint32_t flags) override;
  int AddTrackClip(const audioengine::AudioClipRecord& clip) override;
  void AddTrackControlEvent(std::uint32_t trackId, std::uint32_t clipId, std::int64_t time,
                            int controller, int value) override;
  void ScheduleWindow(std::int64_t from, std::int64_t to, int recordFlag) override;
  void SetRecordRange(std::int64_t countInLength) override;
  void SetTrackStates(std::uint32_t count, const std::uint32_t* words) override;

 private:
  audioengine::CAudioEngine* Engine() const;
  song::CVelmoDoc*& m_doc;
};

struct SongSession {
  /// A new song whose shell services are `shell`, its ports copies of the application's.
  SongSession(song::ISongServices& shell, const song::CMidiPortMap* appOutput,
              const song::CMidiPortMap* appInput, transport::ITransportShell* transportShell);
  ~SongSession();
  SongSession(const SongSession&) = delete;
  SongSession& operator=(const SongSession&) = delete;

  song::CVelmoDoc* docPointer = nullptr;
  transport::TransportServices services;
  DocTransportAudio audio{docPointer};
  std::unique_ptr<song::CVelmoDoc> doc;
  std::unique_ptr<transport::CTransport> transport;
};

} // namespace app
