#pragma once
// CToneGeneratorDlg: the "Tone Generator Setting" dialog (143). The channel list (1003, 16
// items per MIDI output device port, several selectable) and the tone generator list (1004)
// are joined by lines from each selected channel to the chosen generator. Selecting channels
// shows their common generator, as each port's tone map holds it; choosing a generator sets it
// on every selected channel of working copies of the ports. OK puts the copies into the
// application's output ports, writes their tone maps into the store's list and refreshes the
// songs; Cancel leaves everything. [UI thread]

#include "engine/midi/CToneMapEntry.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class QListWidget;

namespace engineui {

/// A tone generator the dialog offers: its name and class id.
struct ToneGeneratorChoice {
  QString name;
  GUID clsid{};
};

/// What the dialog works on (everything must outlive it).
struct ToneGeneratorContext {
  song::CMidiPortMap* outputs = nullptr;        ///< the application's output ports
  hostmidi::CToneMapList* toneMaps = nullptr;   ///< the store's "Tone Map" list
  std::vector<ToneGeneratorChoice> generators;  ///< the application's tone generators
  std::function<void()> refreshSongs;           ///< refreshes the port maps of the open songs
};

class CToneGeneratorDlg final : public QDialog {
 public:
  explicit CToneGeneratorDlg(ToneGeneratorContext context, QWidget* parent = nullptr);

  void accept() override;
  /// The working copy of the port of `deviceIndex`, null when there is none.
  const song::MidiPortSettings* WorkingPort(std::int32_t deviceIndex) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void OnChannelsSelected();
  void OnGeneratorChosen();

  ToneGeneratorContext m_context;
  std::unordered_map<std::int32_t, song::MidiPortSettings> m_working;
  QListWidget* m_channels;
  QListWidget* m_generators;
};

} // namespace engineui
