#pragma once
// CDeckbarView: the transport panel, the one view of a CDeckbarDocument. It is made of a
// background picture, region buttons, a location display and a location slider placed by the
// panel pattern (DeckbarLayout), and follows the player from the messages its document posts
// to it (time moved, speed, transport state, loop, connection, set-up sent, repaint). Every
// button drives the player through the document. [UI thread]

#include "controls/transport/CBaseView.h"
#include "controls/transport/CLocationDisplay.h"
#include "controls/transport/CPictureSlider.h"
#include "controls/transport/CRgnRepeatButton.h"
#include "controls/transport/DeckbarLayout.h"
#include "controls/transport/PanelServices.h"
#include "shared/pictures/CPngImage.h"

#include <QFont>

#include <array>
#include <memory>

namespace transport {

class CBaseFrame;
class CDeckbarDocument;

class CDeckbarView final : public CBaseView, public PlaybackState {
 public:
  /// The template's view factory: the view of `document` inside `frame`, created (widgets,
  /// fonts, pictures), or null when its creation fails (a background picture is missing).
  static CBaseView* CreateIn(CBaseFrame* frame, CBaseDoc* document);

  CDeckbarView(QWidget* frame, CDeckbarDocument* document);
  /// Leaves the document and forgets the view's message target.
  ~CDeckbarView() override;

  /// Joins the document (its view and message target), sizes the frame to the panel and
  /// refreshes everything from the player.
  void OnInitialUpdate();
  /// Pattern 4 follows the control's size: the panel and its button take `client`.
  void FitToClient(QSize client);

  // PlaybackState
  bool IsPlaying() const override;

  short Pattern() const { return m_pattern; }
  /// The panel's size in its pattern (the view itself fills its frame outside pattern 0).
  QSize PanelSize() const { return m_panelSize; }
  QSize sizeHint() const override { return m_panelSize; }
  /// The button of `widget` (buttons only; null for the display, slider and caption).
  CRgnPushButton* Button(PanelWidget widget) const;
  CLocationDisplay& LocationDisplay() { return m_locationDisplay; }
  CSliderPanel& Slider() { return m_slider; }
  bool LoopSuspended() const { return m_bLoopSuspended; }
  bool ToolTipsActive() const { return m_toolTipsActive; }

  /// A button's command. [UI thread]
  void OnCommand(UINT command);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  class Converter;

  BOOL OnCreate();
  BOOL CreateButtons();
  BOOL CreateLocationWidgets();
  void AddToolTips();
  /// Sets `widget` up again from the pattern's place and picture, with its enabled state and
  /// its shown state (`on` picks the on picture).
  void RecreateButton(PanelWidget widget, bool on = false);
  void ApplyEnabledState(PanelWidget widget);
  bool ShownNow(PanelWidget widget) const;
  void ShowPlaying(bool playing);
  void HandleMessage(UINT message, LPARAM lParam);
  void OnSliderScroll(int code, int position);
  void OnValueChange(UINT id, int kind, std::int64_t value, BOOL notify);

  // Following the player.
  void RefreshAll();
  void RefreshPlayState();
  void RefreshLocationAndEnd();
  void RefreshSongEnd();
  void ShowRange(std::int64_t end, const std::int64_t* location);
  void RefreshLoop();
  void RefreshLoopRange();
  void RefreshSpeed(bool fromPlayer);
  void UpdateEnableState();
  void UpdateRecordButton(bool on);
  void UpdateLoopMarkers();
  void OnTransportState(DWORD word);
  void OnTimeMoved();

  // Commands.
  void OnPlay();
  void OnRecordToggle();
  void OnStop();
  void EndLoopSuspension();
  void GoToStart();
  void SetLoopStart();
  void SetLoopEnd();
  void StepBeat(int beats);
  void OnSpeed(UINT command);

  // Pattern 4's pictures from the page.
  void StartPagePictures(PanelWidget widget);
  void OnPagePicture(PanelWidget widget, int state, IStream* stream);

  CDeckbarDocument* m_document;
  short m_pattern = 0;
  QSize m_panelSize;
  std::unique_ptr<Converter> m_converter;
  pictures::CPngImage m_background;
  QFont m_displayFont;
  QFont m_editorFont;
  QFont m_captionFont;
  std::array<std::unique_ptr<CRgnPushButton>, kPanelWidgetCount> m_buttons;
  CLocationDisplay m_locationDisplay;
  CSliderPanel m_slider;
  /// Whether a page picture of the play (index 0) and stop (1) button has arrived.
  std::array<bool, 2> m_pagePictureArrived{false, false};
  bool m_bLoopSuspended = false;
  bool m_playingShown = false;
  bool m_toolTipsActive = true;
  bool m_displayEnabled = true;
  int m_nMarkerStyle = 0;
};

} // namespace transport
