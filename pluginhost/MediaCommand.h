#pragma once
// What an MPMCI event asks for: a media command verb and a file path, run by the program's
// media player. The verb and the path are handed over apart; no command text is built from
// song data. The program installs its own; without one nothing runs.

#include <string_view>

namespace pluginhost {

class IMediaCommand {
 public:
  virtual ~IMediaCommand() = default;
  /// Runs `verb` ("play", "stop", ...) on the media file `path`. [MIDI input thread]
  virtual void Run(std::string_view verb, std::string_view path) {}
};

/// The installed hook (one that does nothing until another is set). [any thread]
IMediaCommand& GetMediaCommand();
/// Installs `hook` (null: the one that does nothing) and returns the previous one.
IMediaCommand* SetMediaCommand(IMediaCommand* hook);

} // namespace pluginhost
