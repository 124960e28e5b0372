/*
 * Ties each parameter GUID to one direction for reading and one for setting, so that sizes,
 * wrong-size results and handlers are data instead of code. The handlers work at fixed byte
 * offsets and do not check the value's length, so a size listed here must cover every offset its
 * handler touches. Likewise, a handler that uses the song without testing it must not be marked
 * songless. The rows are built by small constant helpers and handed out as a read-only span.
 */
#include "pluginhost/access/ParameterTable.h"

namespace pluginhost::access {

namespace {

// Takes the struct's defaults: size kNoDirection and a null handler, so the size has to be tested
// before the handler is called.
constexpr ParameterDirection kNone{};

constexpr ParameterDirection Sized(int size, ParameterHandler handler, bool songless = false) {
  return {size, E_INVALIDARG, handler, songless};
}
/// A direction whose wrong size gives E_FAIL.
constexpr ParameterDirection Strict(int size, ParameterHandler handler, bool songless = false) {
  return {size, E_FAIL, handler, songless};
}

// The sizes are int rather than size_t because the negative values kNoDirection and kAnySize share
// the field.
constexpr int kAudioPortsSize = sizeof(MPAUDIOPORTS);
// This record and MPUNDOGROUP hold pointers, so their sizes differ between 32-bit and 64-bit
// builds, unlike the literal sizes in the table.
constexpr int kPluginWindowSize = sizeof(MPPLUGINWINDOW);
constexpr int kUndoGroupSize = sizeof(MPUNDOGROUP);

// The two directions of a row are independent: MPPARAM_TIME_CONTEXT_ON needs a song to be read but
// not to be set.
const ParameterEntry kTable[] = {
    {MPPARAM_TEMPO, Sized(16, GetTempo, true), kNone},
    {MPPARAM_METER, Sized(12, GetMeter, true), kNone},
    {MPPARAM_KEY, Sized(12, GetKey, true), kNone},
    {MPPARAM_LOOP, Sized(24, GetLoop), Sized(24, SetLoop)},
    {MPPARAM_POSITION, Sized(16, GetPosition), Sized(16, SetPosition)},
    {MPPARAM_TRANSPORT, Sized(4, GetTransport), Sized(4, SetTransport)},
    {MPPARAM_POST_MESSAGE, kNone, Sized(sizeof(tagMPMSG), SetPostMessage, true)},
    {MPPARAM_SEND_SETUP, Strict(4, GetSendSetup, true), Strict(4, SetSendSetup, true)},
    {MPPARAM_PLAY_TEMPO, Strict(8, GetPlayTempo), Strict(8, SetPlayTempo)},
    {MPPARAM_TRANSPOSE, Strict(4, GetTranspose, true), Strict(4, SetTranspose, true)},
    {MPPARAM_TRACK_VALUE, Strict(8, GetTrackValue), Strict(8, SetTrackValue)},
    {MPPARAM_PROJECT_VALUE, Strict(32, GetProjectValue, true), Strict(32, SetProjectValue, true)},
    {MPPARAM_SONG_END, Sized(8, GetSongEnd), kNone},
    {MPPARAM_SOFTSYNTH_QUERY, Strict(8, GetSoftSynthQuery, true), kNone},
    {MPPARAM_TIME_CONTEXT_ON, Strict(4, GetTimeContextOn), Strict(4, SetTimeContextOn, true)},
    {MPPARAM_PAUSE, Strict(4, GetPause), Strict(4, SetPause)},
    {MPPARAM_RECORD_SETTINGS, Strict(24, GetRecordSettings), Strict(24, SetRecordSettings)},
    {MPPARAM_TEMPO_MODE, Sized(4, GetTempoMode), Sized(4, SetTempoMode)},
    {MPPARAM_CLICK_MODE, Sized(4, GetClickMode), Sized(4, SetClickMode)},
    {MPPARAM_SONG_FILE_TYPE, Sized(4, GetSongFileType), kNone},
    {MPPARAM_PORT_CHANNEL, Sized(24, GetPortChannel), kNone},
    {MPPARAM_AUDIO_FORMAT, Sized(12, GetAudioFormat), kNone},
    {MPPARAM_AUDIO_PORTS, Sized(kAudioPortsSize, GetAudioPorts, true), kNone},
    {MPPARAM_TIME_CONTEXT, Sized(12, GetTimeContext), Sized(12, SetTimeContext)},
    {MPPARAM_RESTART, kNone, Strict(4, SetRestart)},
    {MPPARAM_LOOP_RANGE, kNone, Sized(24, SetLoopRange)},
    {MPPARAM_DISABLE_AUTO_STOP, kNone, Sized(kAnySize, SetDisableAutoStop)},
    {MPPARAM_PLUGIN_WINDOW, Sized(kPluginWindowSize, GetPluginWindow, true), Sized(kPluginWindowSize, SetPluginWindow, true)},
    {MPPARAM_UNDO_GROUP, kNone, Sized(kUndoGroupSize, SetUndoGroup)},
    {MPPARAM_UNDO_GROUP_EX, kNone, Sized(kUndoGroupSize, SetUndoGroupEx)},
};

} // namespace

std::span<const ParameterEntry> ParameterTable() { return kTable; }

} // namespace pluginhost::access
