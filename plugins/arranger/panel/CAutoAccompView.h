#pragma once
// CAutoAccompView: the arranger panel, the one window of the plug-in (233 x 190 inside the
// page). The user picks a genre and a style, how the intro and the ending are made, switches
// the eight accompaniment parts and creates or deletes the accompaniment. The panel keeps its
// controls in step with the document's settings and the song, answers the document's private
// messages (as PanelEvent), runs the analysis job and lays the style blocks. [UI thread]

#include "plugins/arranger/analysis/CAAJob.h"
#include "plugins/arranger/analysis/CAaEngine.h"
#include "plugins/arranger/document/IArrangerPanel.h"
#include "plugins/arranger/editor/CAaBase.h"
#include "plugins/arranger/panel/KeyChordSeed.h"
#include "pluginsdk/CBaseView.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QMenu;

namespace arranger {

class CAaBitmapButton;
class CAaComboBox;
class CAutoAccompDocument;
class CToggleButton;
class CValueLabel;

class CAutoAccompView final : public pluginsdk::CBaseView, public IArrangerPanel, private IAAJobPanel {
 public:
  /// Creates the controls, takes the document from the page and, when it gives a song, makes
  /// the engine and refreshes from the song.
  explicit CAutoAccompView(QWidget* frame);
  ~CAutoAccompView() override;

  // IArrangerPanel
  void PostPanelMessage(UINT message, DWORD value = 0) override;
  void RefreshFromDocument() override;
  void OnTransportChanged() override { UpdateButtons(); }
  void OnPlayStarted() override { m_tipsActive = false; }
  void OnPlayStopped() override { m_tipsActive = true; }
  void ResetChordDisplay() override { m_chordLookup.ClearEvents(); }
  /// A change message of the song (CAutoAccompViewSong.cpp): a selected melody block that is
  /// deleted leaves the melody, one that is moved is followed; when an edit step closes
  /// after such a change the melody range is read again.
  void OnSongChanged(const tagMPMSG& message) override;

  // The commands (CAutoAccompViewRun.cpp).
  /// Create: the part switches stored, playback stopped, the arrangement run; on success the
  /// arrangement is present. The song position returns to the start; playback resumes.
  void OnCreateAccomp();
  /// Delete: the arrangement is no longer present (its blocks stay in the song).
  void OnDeleteAccomp();
  /// One arrangement: the analysis job (unless scenes are kept), the style laid over the
  /// melody range with intro and ending, the chords written. True when blocks were laid.
  bool RunArrangement();
  /// The rebuild after the document declared the arrangement out of date.
  int ResetArrangement();
  /// Melody, styles and accompaniment tracks from the song; the part buttons refreshed.
  bool RefreshFromSong();

  // The menu and keyboard commands (CAutoAccompViewCommands.cpp).
  /// Runs a command of the panel's menu or keys; false for an id the panel does not know.
  bool OnCommand(int command);
  struct CommandState {
    bool enabled = false;
    bool checked = false;
  };
  /// Whether the command can run now and whether its menu entry shows checked.
  CommandState UpdateCommand(int command);
  /// The panel's menu: the genres (checked: the current one), the selected blocks as the
  /// melody, fitting the window, then the window's own entries; each of the panel's entries
  /// has its command as its object name.
  void BuildCommandMenu(QMenu& menu);
  /// The song's selected blocks become the melody blocks; the melody range follows.
  void FillSelectedBlocks();
  /// Asks the host to fit its window to the page, with the page back at 233 x 190.
  void FitFrame();
  /// The melody range from the selected blocks (not while a run is in progress); the next
  /// Create reads the melody and analyses it again.
  void RecomputeMelodyRange();
  /// The measures the melody covers (the end one past the last), 0 and 0 until known.
  std::uint32_t RangeStartMeasure() const { return m_rangeStart; }
  std::uint32_t RangeEndMeasure() const { return m_rangeEnd; }

  // The lists (CAutoAccompViewLists.cpp).
  /// The genre folders of the style folder, sorted without regard to case, then the styles of
  /// the first; the intro and ending lists refilled. False when a list cannot be filled.
  bool FillGenres();
  /// The catalogued styles of the selected genre, in the folder's order; true when any.
  bool FillStyles();
  /// The list index of a stored intro or ending choice (lists hold "Off", "Drums", "On").
  static int ChoiceToIndex(int choice);
  static int IndexToChoice(int index);
  /// "%03d" of 60000000 over the big-endian microseconds per quarter; "000" for 0.
  static std::string FormatTempo(const std::uint8_t* tempo);

  /// Create and Delete as the song, the styles and the run allow; while Create is greyed its
  /// tip says what the song lacks.
  void UpdateButtons();
  /// Each part button enabled exactly when its channel has an accompaniment track.
  void RefreshPartButtons();
  void SetLabelEmphasis(bool emphasis);

  // The controls, found by what they are.
  CAaBitmapButton* CreateButton() const { return m_create; }
  CAaBitmapButton* DeleteButton() const { return m_delete; }
  CToggleButton* PartButton(int index) const { return m_parts[static_cast<std::size_t>(index)]; }
  CAaComboBox* GenreList() const { return m_genreList; }
  CAaComboBox* StyleList() const { return m_styleList; }
  CAaComboBox* IntroList() const { return m_introList; }
  CAaComboBox* EndingList() const { return m_endingList; }
  CValueLabel* Label(int id) const;
  CAaComboBox* List(int id) const;
  int RunStep() const { return m_report.step; }
  int RunResult() const { return m_report.result; }
  /// Whether the controls show their tips (not while the song plays).
  bool TipsActive() const { return m_tipsActive; }
  /// How long a run waits for each step of the job.
  void SetStepTimeout(std::uint32_t ms) { m_stepTimeoutMs = ms; }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // IAAJobPanel
  JobReport& Report() override { return m_report; }
  bool PrepareStyleBlocks(std::uint32_t startMeasure, std::uint32_t endMeasure) override;

  void CreateControls();
  void LayOutControls();
  void InitialUpdate();
  void HandleMessage(UINT message, DWORD value);
  void OpenList(int labelId);
  void OnListClosedUp(CAaComboBox* list);
  void OnPartClicked(int index);
  void StorePartSwitches();
  void SelectGenre(const std::string& genre);
  void SelectStyle(const std::string& style);
  void StoreListTexts();
  /// Genre entry `entry` picked by command: its styles listed and both texts stored.
  void PickGenre(int entry);
  /// Every part button shown, then the window fitted to the panel.
  void ShowPartsAndFit();

  // CAutoAccompViewRun.cpp
  /// The melody chosen from the song, the key chord seeded while the song has no chord.
  bool SyncWithSong();
  /// The genres and the default style of the song's meter.
  bool SetupStyles();
  /// Whether the chosen melody holds notes (the Create button follows it).
  bool CheckMelody();
  /// Runs the job and waits; the run result.
  int RunJob();
  /// Loads the chosen style and lays the scenes, then writes the chords, in one edit step.
  bool LayStyle();
  /// Loads the style picked in the lists into the editor's style file; false when none is
  /// picked, the catalogue does not know it or it cannot be read.
  bool LoadChosenStyle();
  /// Moves the song position to the song start.
  void ReturnToStart();
  /// The Style list after the melody selection changed.
  void UpdateStyleSelection();

  CAutoAccompDocument* m_document = nullptr;
  CAaBase m_chordLookup;
  AA_INFO m_options{};
  std::unique_ptr<CAaEngine> m_engine;
  JobReport m_report;
  std::uint32_t m_stepTimeoutMs = 10000;

  std::array<CValueLabel*, 4> m_labels{};
  std::array<CAaComboBox*, 4> m_lists{};
  CAaComboBox* m_genreList = nullptr;
  CAaComboBox* m_styleList = nullptr;
  CAaComboBox* m_introList = nullptr;
  CAaComboBox* m_endingList = nullptr;
  CAaBitmapButton* m_create = nullptr;
  CAaBitmapButton* m_delete = nullptr;
  std::array<CToggleButton*, 8> m_parts{};
  QLabel* m_status = nullptr;

  int m_laidCount = 0;
  std::uint32_t m_rangeStart = 0, m_rangeEnd = 0;
  std::int32_t m_firstSceneMeasure = -1;
  bool m_stylesReady = false;
  bool m_melodyReady = false;
  bool m_running = false;
  /// A change touched a selected melody block: from then on each closed edit step reads the
  /// melody range again.
  bool m_selectionChanged = false;
  /// The melody changed since the range was last read.
  bool m_melodyEdited = false;
  bool m_tipsActive = true;
  std::optional<KeyChordSeed> m_seed;
  /// What the last refresh found the song to lack before the melody was read (a string id).
  unsigned m_songLack = 0;
};

} // namespace arranger
