#pragma once
// How the database documents tell their views (the pages) of changes.

namespace devicedb {

/// View update hints of the database documents.
enum ViewHint : int {
  kHintDevice = 4096,
  kHintVoice = 4097,
  kHintController = 4098,
  kHintSysex = 4099,
  kHintPreset = 4100,
};

/// A view of a database document: told of each change by its hint.
class IDocumentView {
 public:
  virtual ~IDocumentView() = default;
  virtual void OnDocumentUpdate(int hint) = 0;
};

} // namespace devicedb
