#pragma once
// COMPSDoc: the program's own player client. A plain document that connects to a song's player
// exactly as a plug-in does (IMPInitialise::MPConnect) and then reads and edits the song only
// through the player contract (IMPSongData, IMPParameters, IMPTimeConvert). It turns the
// player's notifications into view updates and the song position into message 1124 posted to
// each view's message window, wraps every contract call it uses in a call that answers TRUE or
// FALSE, and keeps the list of selected blocks and the selected events of each block.
//
// Every read wrapper clears its out-record first and fails (FALSE, out-record cleared) on a null
// interface or a failed call; blocks and events are handed to the caller in music time
// (ticks). Handles are the player's opaque 32-bit values.
//
// Ownership: the creator owns the document and deletes it; the nested interfaces' reference
// counts only count. Deleting a connected document disconnects it first. While the document
// lives it holds a server lock on the module, so the component stays loaded.

#include "platform/archive/CObject.h"
#include "platform/sys/CriticalSection.h"
#include "player/PlayerContract.h"
#include "player/client/IClientView.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace pluginclients {

/// The meter in force at a tick (MPPARAM_METER): the measure it starts at, its numerator and
/// its denominator code (the denominator is 2^code).
struct MeterInfo {
  DWORD measure = 1;
  DWORD numerator = 4;
  DWORD denominatorCode = 2;
};

/// The beat length in ticks of a meter with `denominatorCode` at `resolution` ticks per
/// quarter: resolution / 2^(code - 2) for codes above 1, else (2 - code) * resolution * 2.
LONG BeatLength(DWORD resolution, DWORD denominatorCode);

/// One entry of the selected-block list.
struct SelectedBlock {
  DWORD track = 0;
  DWORD block = 0;
};

/// The selected events of one block, in the block's order.
struct SelectedBlockEvents {
  DWORD track = 0;
  DWORD block = 0;
  std::vector<DWORD> events;
};

class COMPSDoc : public CObject {
  DECLARE_DYNCREATE(COMPSDoc)

 public:
  COMPSDoc();
  /// Disconnects a connected document, then releases the server lock.
  ~COMPSDoc() override;
  COMPSDoc(const COMPSDoc&) = delete;
  COMPSDoc& operator=(const COMPSDoc&) = delete;

  // ---- Views --------------------------------------------------------------------------------
  /// Adds a view (not owned; it removes itself before it goes). [UI thread]
  void AddView(IClientView* view);
  void RemoveView(IClientView* view);
  /// The views as they are now. [any thread]
  std::vector<IClientView*> Views() const;
  /// Calls OnUpdate of every view but `sender`, in order. [UI thread]
  void UpdateAllViews(IClientView* sender, LPARAM hint, CObject* hintObject);

  // ---- Connection ---------------------------------------------------------------------------
  /// The client side the creator hands to the player's MPConnect (no reference added).
  IMPInitialise* GetInitialise();
  /// The document's IUnknown (no reference added).
  IUnknown* GetUnknown();
  /// 3 with song access, else 2 with parameters, else 1 with an output, else 0.
  int ConnectionLevel() const;
  bool IsConnected() const { return m_player != nullptr; }

  /// A player notification: by default a CMPmsg copy goes to every view as the hint object.
  /// [UI thread]
  virtual void OnPlayerNotify(tagMPMSG* msg);
  /// The song position: by default, when not negative, posts 1124 (wParam 0, lParam the low 32
  /// bits) to every view's message window. [UI thread, transport thread]
  virtual void OnPlayerTime(LONGLONG time);
  /// Hands out the kept IMPSongData, IMPParameters or IMPTimeConvert with a reference;
  /// E_NOINTERFACE for any other identifier or a missing pointer, E_POINTER for a null out.
  virtual HRESULT QueryHostInterface(REFIID iid, void** object);
  /// Called at the end of a connection: by default sets *queueFlags to 0 and succeeds.
  virtual HRESULT OnConnect(IUnknown* player, DWORD mode, DWORD timeContext, DWORD* queueFlags);
  /// Called while disconnecting, before the player is released.
  virtual void OnDisconnect() {}
  /// Releases every kept pointer, unadvises both sinks and calls OnDisconnect.
  virtual void Disconnect();
  /// Whether a connection may stand; by default TRUE.
  virtual BOOL IsReady() { return TRUE; }

  // ---- Tracks (MPDATA_TRACK) ----------------------------------------------------------------
  BOOL GetFirstTrack(DWORD& track, _MPTRACKINFO& info, DWORD& cursor, DWORD filter);
  BOOL GetNextTrack(DWORD& track, _MPTRACKINFO& info, DWORD& cursor, DWORD filter);
  BOOL GetTrack(DWORD track, _MPTRACKINFO& info, DWORD flags);
  BOOL SetTrack(DWORD& track, const _MPTRACKINFO& info, DWORD mask);
  BOOL InsertTrack(DWORD& track, const _MPTRACKINFO& info);
  BOOL DeleteTrack(DWORD track);

  // ---- Blocks (MPDATA_BLOCK; read in music time) --------------------------------------------
  BOOL GetFirstBlock(DWORD track, DWORD& block, _MPBLOCKINFO& info, DWORD& cursor, DWORD filter);
  BOOL GetNextBlock(DWORD track, DWORD& block, _MPBLOCKINFO& info, DWORD& cursor, DWORD filter);
  BOOL GetBlock(DWORD track, DWORD block, _MPBLOCKINFO& info, DWORD flags);
  BOOL SetBlock(DWORD track, DWORD& block, const _MPBLOCKINFO& info, DWORD mask);
  BOOL InsertBlock(DWORD track, DWORD& block, const _MPBLOCKINFO& info);
  BOOL DeleteBlock(DWORD track, DWORD block);

  // ---- Events (MPDATA_EVENT; read in music time) --------------------------------------------
  BOOL GetFirstEvent(DWORD track, DWORD block, DWORD& event, tagMPEVENT& info, DWORD& cursor,
                     DWORD filter);
  BOOL GetNextEvent(DWORD track, DWORD block, DWORD& event, tagMPEVENT& info, DWORD& cursor,
                    DWORD filter);
  BOOL GetPrevEvent(DWORD track, DWORD block, DWORD& event, tagMPEVENT& info, DWORD& cursor,
                    DWORD filter);
  BOOL GetEvent(DWORD track, DWORD block, DWORD event, tagMPEVENT& info, DWORD flags);
  /// With `absolute`, the event's time is song time: the block's start is taken off (a
  /// negative result becomes 0).
  BOOL SetEvent(DWORD track, DWORD block, DWORD& event, const tagMPEVENT& info, DWORD mask,
                bool absolute);
  BOOL InsertEvent(DWORD track, DWORD block, const tagMPEVENT& info, DWORD* event, bool absolute);
  BOOL DeleteEvent(DWORD track, DWORD block, DWORD event);

  // ---- Locks and undo -----------------------------------------------------------------------
  BOOL LockShared();
  BOOL UnlockShared();
  /// An exclusive hold with an undo step named `undoName`.
  BOOL LockExclusive(const wchar_t* undoName);
  /// Ends an exclusive hold; flag 1 keeps the undo step.
  BOOL Unlock(DWORD flags);
  int SharedHolds() const { return m_sharedHolds; }
  int ExclusiveHolds() const { return m_exclusiveHolds; }
  BOOL GetUndoName(std::wstring& name, BOOL redo);
  BOOL Undo(BOOL redo);

  // ---- Time ---------------------------------------------------------------------------------
  BOOL TimeToMeasure(LONGLONG time, _MPTIME_FORMAT format, DWORD context, DWORD& measure,
                     DWORD& beat, DWORD& tick);
  BOOL MeasureToTime(DWORD measure, DWORD beat, DWORD tick, LONGLONG& time, _MPTIME_FORMAT to,
                     DWORD context);
  BOOL ConvertTime(LONGLONG time, _MPTIME_FORMAT from, DWORD fromContext, LONGLONG& result,
                   _MPTIME_FORMAT to, DWORD toContext);
  BOOL GetResolution(_MPTIME_FORMAT format, DWORD& ticksPerQuarter);

  // ---- Parameters ---------------------------------------------------------------------------
  BOOL GetHostInfo(std::wstring& name, DWORD& version);
  BOOL GetSongName(std::wstring& title, std::wstring& path);
  BOOL GetParameter(REFGUID param, LONGLONG time, LONGLONG* changeTime, DWORD size, void* value);
  BOOL SetParameter(REFGUID param, LONGLONG time, DWORD size, const void* value);
  BOOL GetTransport(DWORD& bits);
  BOOL SetTransport(DWORD bits);
  /// The play position in ticks.
  BOOL GetPosition(LONGLONG& tick);
  BOOL SetPosition(LONGLONG tick);
  BOOL GetLoop(LONGLONG& start, LONGLONG& end);
  BOOL SetLoop(LONGLONG start, LONGLONG end);
  BOOL GetMeterAt(LONGLONG tick, MeterInfo& meter);
  /// The meter at `tick` and its beat length in ticks (resolution 480 when it cannot be read).
  BOOL GetMeterInfo(LONGLONG tick, MeterInfo& meter, LONG& beatTicks);
  /// Sends an event through the host's output for this client; FALSE without an output.
  BOOL Output(tagMPEVENT* event, _MPASYNC_MODE mode);

  // ---- Selection ----------------------------------------------------------------------------
  BOOL MarkBlock(DWORD track, DWORD block);
  BOOL UnmarkBlock(DWORD track, DWORD block);
  BOOL MarkEvent(DWORD track, DWORD block, DWORD event);
  BOOL UnmarkEvent(DWORD track, DWORD block, DWORD event);
  BOOL IsBlockSelected(DWORD track, DWORD block);
  BOOL IsEventSelected(DWORD track, DWORD block, DWORD event);
  BOOL SelectAllBlocks();
  BOOL DeselectAllBlocks();
  /// Selects the events of `types` in the block.
  BOOL SelectBlockEvents(DWORD track, DWORD block, DWORD types);
  BOOL DeselectAllEvents();

  /// Rebuilds the list of selected blocks, every track in order; the number of entries.
  std::size_t RebuildBlockIndex();
  const std::vector<SelectedBlock>& SelectedBlocks() const { return m_selectedBlocks; }
  /// Collects the selected events of every block; TRUE when there is at least one.
  BOOL CollectSelectedEvents();
  const std::vector<SelectedBlockEvents>& SelectedEvents() const { return m_selectedEvents; }
  /// The handles of the selected events of one block; TRUE when there is at least one.
  BOOL CollectBlockEvents(DWORD track, DWORD block, std::vector<DWORD>& events);

 protected:
  /// Brings a read record to music time; on failure frees its data and answers false.
  bool NormalizeTimes(tagMPEVENT& event);
  bool NormalizeTimes(_MPBLOCKINFO& block);

 private:
  class Client;
  HRESULT Connect(IUnknown* player, IMPAsyncOutput* async, _MPINITIALISE_MODE mode,
                  DWORD timeContext, DWORD* queueFlags);
  void Advise(IUnknown* player);
  void Unadvise();
  BOOL ReadEvent(int step, DWORD track, DWORD block, DWORD& event, tagMPEVENT& info,
                 DWORD& cursor, DWORD filter);
  BOOL ReadBlock(int step, DWORD track, DWORD& block, _MPBLOCKINFO& info, DWORD& cursor,
                 DWORD filter);
  BOOL ReadTrack(int step, DWORD& track, _MPTRACKINFO& info, DWORD& cursor, DWORD filter);
  /// The event time made block-relative for the absolute forms of set and insert.
  bool RelativeEvent(DWORD track, DWORD block, tagMPEVENT& info);

  mutable sys::CriticalSection m_viewSection;
  std::vector<IClientView*> m_views;
  IUnknown* m_player = nullptr;
  IMPSongData* m_song = nullptr;
  IMPParameters* m_params = nullptr;
  IMPTimeConvert* m_time = nullptr;
  IMPAsyncOutput* m_async = nullptr;
  DWORD m_notifyCookie = 0;
  DWORD m_timeCookie = 0;
  int m_sharedHolds = 0;
  int m_exclusiveHolds = 0;
  std::vector<SelectedBlock> m_selectedBlocks;
  std::vector<SelectedBlockEvents> m_selectedEvents;
  std::atomic<ULONG> m_refs{0};
  Client* m_client;
};

} // namespace pluginclients
