#pragma once
// What the mixer window reads of and writes to the mixer document, by part identifier: the
// part counts and the song kind, each part's name and switches, volumes and levels. Every read
// takes the document's lock; every write is one document operation (its own undo step) and
// answers 0 when the document refused it. [UI thread]

#include "plugins/mixer/CNerbMixerDocument.h"
#include "plugins/mixer/ui/window/PartIds.h"

#include <QString>

namespace mixerui {

struct PartCounts {
  int guide = 0;
  int playback = 0;
  int recording = 0;
  int songKind = 0;
  bool operator==(const PartCounts&) const = default;
};

struct PartValues {
  QString name;
  int mute = 0;
  int solo = 0;
  int record = 0;
  int input = 0;
  int volume = 0;
};

class MixerModel {
 public:
  explicit MixerModel(mixer::CNerbMixerDocument& document) : m_document(document) {}

  PartCounts Counts() const;
  /// The part's values. Those of a part an engine unit plays (the master, playback and
  /// recording parts) are the unit's mute, solo and fader; the rest come from the track map.
  PartValues Values(UINT part) const;
  /// The part's left and right levels (one level: both the same).
  void Levels(UINT part, int& left, int& right) const;
  bool PlaysThroughSoftSynth() const;
  bool MidiRecordingEnabled() const;
  bool AudioRecordingEnabled() const;
  bool IsRecordingConnected(int index) const;
  /// The guide part of the right-hand (or left-hand) pickup; -1 when none or while the
  /// right/left indication is off.
  int HandPart(bool right) const;
  /// Whether the guide part is one of the melody pickups' parts.
  bool IsMelodyPart(int index) const;

  int SetMute(UINT part, int on);
  int SetSolo(UINT part, int on);
  int SetRecord(UINT part, int on);
  int SetInput(UINT part, int on);
  int SetVolume(UINT part, int value);

  mixer::CNerbMixerDocument& Document() { return m_document; }

 private:
  PartValues MapValues(PartRef ref) const;

  mixer::CNerbMixerDocument& m_document;
};

} // namespace mixerui
