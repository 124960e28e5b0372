#pragma once
// CRgnSpeedButton: a push button that writes the playback speed over its picture: "Full" at
// 100 %, "Half" at 50 %, else the percentage. [UI thread]

#include "controls/transport/CRgnBtn.h"

#include <QFont>
#include <QString>

namespace transport {

class CRgnSpeedButton : public CRgnPushButton {
 public:
  CRgnSpeedButton();

  /// Stores the speed in percent and repaints.
  void SetSpeed(int percent);
  int Speed() const { return m_nSpeed; }
  /// The caption for the current speed.
  QString Caption() const;

  void Draw(int state, pictures::HDC dc) override;

 private:
  QFont m_wordFont;
  QFont m_numberFont;
  int m_nSpeed = 100;
};

} // namespace transport
