#pragma once
// The face of the least transport bar: Play, Stop, Record, Song Top, Loop and Click buttons,
// the play position (measure:beat:tick) and the tempo (beats per minute). Buttons call the
// bar's host; Refresh reads back what a request says changed. The widgets' object names are
// "Play", "Stop", "Record", "SongTop", "Loop", "Click", "Position" and "Tempo". [UI thread]

#include "app/ui/TransportBarInterfaces.h"

#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace transportbar {

class TransportBarPanel final : public QWidget {
 public:
  /// `host` gives the bar's host at each use (null: none, the buttons do nothing).
  TransportBarPanel(std::function<ITransportBarHost*()> host, QWidget* parent);

  /// Brings the face up to date for one request of the bar.
  void Refresh(const TransportBarRequest& request);
  /// Lays the buttons out in a row (false: a column).
  void SetHorizontal(bool horizontal);
  /// The size the panel wants laid out as a row (false: a column); its own layout stays.
  QSize SizeFor(bool horizontal);

  /// "0001:01:000" for a position.
  static QString PositionText(const TransportBarMeasure& at);
  /// "120.00" for 500000 microseconds per quarter.
  static QString TempoText(DWORD tempo);

 private:
  QToolButton* AddButton(const char* name, const QString& text, bool checkable);
  void ShowPosition();
  void ShowLoop();
  void ShowTempo(DWORD tempo);

  std::function<ITransportBarHost*()> m_host;
  QToolButton* m_record = nullptr;
  QToolButton* m_play = nullptr;
  QToolButton* m_loop = nullptr;
  QToolButton* m_click = nullptr;
  QLabel* m_position = nullptr;
  QLabel* m_tempo = nullptr;
};

} // namespace transportbar
