#pragma once
// The MP3 side of the mixdown: the ID3 tag dialog, and the encoder that turns the mixed-down
// wave into an MP3 file ending in that tag (the package store's LAME encoder, at its default
// settings). [UI thread]

#include "engine/ui/CMixDownProgressDlg.h"

#include <optional>

class QWidget;

namespace app {

/// Asks for the tag with the "ID3Tag V1.1" dialog over `owner`; the encoder that writes it,
/// or nothing when the dialog was cancelled.
std::optional<engineui::MixdownEncoder> AskMp3Encoder(QWidget* owner);

} // namespace app
