#pragma once
// CNerbMixerView: the mixer window. In the full view it stacks a unit strip per part (master,
// guide parts, accompaniment, playback and recording parts) between a header with the My
// Recording and Setup buttons and a footer, and polls the meters every 100 ms; in the compact
// view it shows one row of part buttons after the Metronome button. Every change the user
// makes is one document operation; a refused one puts the control back to the document's
// value. The document's notifier tells it to rebuild (1125), to check its layout (1126) and to
// refresh (1127), and its redraw requests to the page frame refresh it too; the keyboard
// moves over a focus grid. [UI thread]

#include "plugins/mixer/ui/strips/CUnitWnd.h"
#include "plugins/mixer/ui/window/CFocusGrid.h"
#include "plugins/mixer/ui/window/MixerModel.h"
#include "plugins/mixer/ui/window/PartIds.h"
#include "plugins/mixer/ui/window/PartMenu.h"
#include "plugins/mixer/ui/voice/PartVoiceChange.h"
#include "pluginsdk/CBaseView.h"
#include "shared/pictures/CPngImage.h"

#include <QDialog>
#include <QFont>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;

namespace mixerui {

/// The notifier's messages to the mixer windows, then the document's to its page view.
inline constexpr UINT kMixerRebuild = 1125;
inline constexpr UINT kMixerCheckLayout = 1126;
inline constexpr UINT kMixerRefresh = 1127;
inline constexpr UINT kMixerPartVolume = mixer::kPartVolumeChanged;
inline constexpr UINT kMixerTransport = mixer::kTransportChanged;

class CMixerNotifyWnd;

class CNerbMixerView : public pluginsdk::CBaseView {
 public:
  /// The document is the page's unless one is given (tests give one).
  explicit CNerbMixerView(QWidget* parent, mixer::CNerbMixerDocument* document = nullptr);
  ~CNerbMixerView() override;

  void SetCompact(bool compact) { m_compact = compact; }
  bool IsCompact() const { return m_compact; }
  /// Called after every build with the content size.
  void SetLayoutChanged(std::function<void(QSize)> changed) { m_layoutChanged = std::move(changed); }

  BOOL BuildLayout();
  void DestroyLayout();
  void RefreshValues();
  void RefreshButtons();
  /// Reads every meter once (the meter timer's work).
  void UpdateMeters();
  QSize ContentSize() const { return m_contentSize; }

  CUnitWnd* Strip(UINT part) const;
  CSwBtn* PartButton(UINT part) const;
  /// The top buttons of the layout shown; null in the other one.
  CSwBtn* MyRecordingButton() const { return m_myRecording.get(); }
  CSwBtn* SetupButton() const { return m_setup.get(); }
  CSwBtn* MetronomeButton() const { return m_metronome.get(); }
  CFocusGrid& FocusGrid() { return m_grid; }
  /// The context menu of `part` (0: the view's background) as it would show now.
  std::vector<MenuItem> MenuFor(UINT part) const;
  void OnPartContextMenu(UINT part, QPoint screen);
  /// Runs a menu command for the part whose menu was shown last.
  void RunCommand(UINT command);
  /// The mixer settings sheet; on OK the document takes both records.
  void OpenSettings();
  /// The part selection of the 16 MIDI groups; on OK the document applies the changed roles.
  void OpenPartSelect();
  /// How the part-select and voice dialogs run (exec unless a test drives them).
  void SetDialogRunners(std::function<int(QDialog&)> partSelect, VoiceDialogRunner voice) {
    m_runPartSelect = std::move(partSelect);
    m_runVoiceDialog = std::move(voice);
  }
  /// Handles a key of a control: the grid's moves.
  void OnControlKey(UINT message, UINT id, UINT key, int repeat, UINT flags);

 protected:
  bool event(QEvent* event) override;
  /// Tool tips of the window's controls show only while the song is not playing; the page
  /// frame's redraw requests (a remote controller moved a unit) refresh the values.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  BOOL BuildFullLayout();
  BOOL BuildCompactLayout();
  BOOL AddStrip(StripKind kind, UINT part, int& y, UINT pictureId);
  BOOL AddPartButton(UINT part, int x, UINT pictureId, int row);
  StripCallbacks CallbacksFor(StripKind kind);
  void SetCompactCaption(CSwBtn& button, const QString& caption);
  void RefreshStrip(CUnitWnd& strip);
  bool TransportBusy() const;
  void OnMute(UINT part, int on);
  void OnSolo(UINT part, int on);
  void OnRecord(UINT part, int on);
  void OnInput(UINT part, int on);
  void OnVolume(UINT part, int value);
  void OnThru(UINT part, int on);
  /// Whether guide part `guidePart`'s MIDI-thru switch shows on: thru is on and the part's
  /// track is the current one.
  bool ThruShown(int guidePart) const;
  void OnMyRecording(int on);
  void OnMetronome(int on);
  void HandleMessage(UINT message, WPARAM wParam);
  bool LayoutStillFits() const;
  /// The document's message window, which posts this window its updates; null without one.
  CMixerNotifyWnd* Notifier() const;
  MenuState CurrentMenuState(PartRef part) const;
  /// The insert slots of the unit that plays `part` (audio and master strips, full view).
  void AddStripInserts(QMenu& menu, PartRef part);

  mixer::CNerbMixerDocument* m_document = nullptr;
  std::optional<MixerModel> m_model;
  bool m_compact = false;
  bool m_built = false;
  PartCounts m_counts;
  QFont m_font;
  CFocusGrid m_grid;
  pictures::CPngImage m_header, m_footer, m_compactEnd, m_compactTile;
  std::vector<std::unique_ptr<CUnitWnd>> m_strips;
  std::vector<std::unique_ptr<CSwBtn>> m_buttons;
  std::unique_ptr<CSwBtn> m_myRecording;
  std::unique_ptr<CSwBtn> m_setup;
  std::unique_ptr<CSwBtn> m_metronome;
  PartRef m_menuPart;
  int m_stripBottom = 0;
  QSize m_contentSize;
  QTimer m_meterTimer;
  std::function<void(QSize)> m_layoutChanged;
  std::function<int(QDialog&)> m_runPartSelect;
  VoiceDialogRunner m_runVoiceDialog;
};

} // namespace mixerui
