#pragma once
// CPickTool: the audition tool. A click on a block plays the selected blocks alone (every other
// block muted, their tracks unmuted) from the clicked tick until the next left click; a right
// click meanwhile starts them again at that tick. The cursor blinks while it plays. [UI thread]

#include "views/ui/PaneTools.h"

#include <cstdint>

namespace song {
class CVelmoDoc;
}

namespace views {

/// The transport the audition drives.
class IAuditionTransport {
 public:
  virtual ~IAuditionTransport() = default;
  virtual void Locate(std::int32_t tick) = 0;
  virtual void Play() = 0;
  virtual void Stop() = 0;
};

/// The song's own transport.
class SongTransport final : public IAuditionTransport {
 public:
  explicit SongTransport(song::CVelmoDoc& doc) : m_doc(doc) {}
  void Locate(std::int32_t tick) override;
  void Play() override;
  void Stop() override;

 private:
  song::CVelmoDoc& m_doc;
};

class CPickTool final : public CTool {
 public:
  CPickTool(IToolPane& pane, song::CVelmoDoc& doc, IAuditionTransport& transport)
      : CTool(pane, kAuditionCursor), m_doc(doc), m_transport(transport) {}
  void OnButtonDown(DWORD flags, int x, int y) override;
  /// Plays the selected blocks from `tick` until the pick loop ends.
  void Audition(std::int32_t tick);

 private:
  song::CVelmoDoc& m_doc;
  IAuditionTransport& m_transport;
};

} // namespace views
