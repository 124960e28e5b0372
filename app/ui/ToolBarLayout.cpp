/*
 * Saves and restores the arrangement of a main window's tool bars through the profile. Qt's own
 * state blob carries the docking layout, and the numbered sections beside it let floating
 * CTbToolBar windows be floated again by FloatAt. Both directions identify a bar by its object
 * name, which must be a number and the same in the next run.
 */
#include "app/ui/ToolBarLayout.h"

#include "app/ui/CTbToolBar.h"
#include "platform/registry/Profile.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

namespace app {

namespace {

/// The frame's own bars, in creation order.
QList<QToolBar*> BarsOf(const QMainWindow& frame) {
  // A floating tool bar is still a child of its main window, so this finds it as well as the
  // docked ones.
  return frame.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly);
}

std::string Section(const std::string& name, const char* suffix) { return name + suffix; }
std::string BarSection(const std::string& name, int number) {
  return name + "-Bar" + std::to_string(number);
}

} // namespace

void SaveBarState(const QMainWindow& frame, registry::Profile& profile, const std::string& name) {
  int number = 0;
  for (const QToolBar* bar : BarsOf(frame)) {
    bool idOk = false;
    const int id = bar->objectName().toInt(&idOk);
    if (!idOk) continue;  // a bar without an id cannot be found again
    // The number advances only for bars that are saved, which keeps the sections contiguous. If
    // the second of three bars has no numeric name, the others become Bar0 and Bar1 and "Bars" is
    // 2.
    const std::string section = BarSection(name, number++);
    const char* s = section.c_str();
    const auto* tbBar = dynamic_cast<const CTbToolBar*>(bar);
    const bool floating = bar->isWindow();
    profile.WriteProfileInt(s, "BarID", id);
    // Visibility is taken relative to the frame, so a bar still counts as visible while the frame
    // itself is hidden.
    profile.WriteProfileInt(s, "Visible", bar->isVisibleTo(&frame) ? 1 : 0);
    profile.WriteProfileInt(s, "Floating", floating ? 1 : 0);
    profile.WriteProfileInt(s, "Area", floating ? 0 : static_cast<int>(frame.toolBarArea(bar)));
    profile.WriteProfileInt(s, "XPos", bar->x());
    profile.WriteProfileInt(s, "YPos", bar->y());
    profile.WriteProfileInt(s, "MRUWidth", bar->width());
    profile.WriteProfileInt(s, "MRUHeight", bar->height());
    profile.WriteProfileInt(s, "IsTbToolBar", floating && tbBar ? 1 : 0);
    profile.WriteProfileInt(s, "HasCaption", floating && tbBar && tbBar->HasCaption() ? 1 : 0);
  }
  const std::string summary = Section(name, "-Summary");
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen the size is Qt's empty QSize, and both values are written as -1.
  const QSize screenSize = screen ? screen->size() : QSize();
  profile.WriteProfileInt(summary.c_str(), "Bars", number);
  profile.WriteProfileInt(summary.c_str(), "ScreenCX", screenSize.width());
  profile.WriteProfileInt(summary.c_str(), "ScreenCY", screenSize.height());
  const QByteArray state = frame.saveState();
  profile.WriteProfileBinary(summary.c_str(), "State", reinterpret_cast<const BYTE*>(state.constData()),
                             static_cast<UINT>(state.size()));
}

void LoadBarState(QMainWindow& frame, const registry::Profile& profile, const std::string& name) {
  const std::string summary = Section(name, "-Summary");
  const int bars = static_cast<int>(profile.GetProfileInt(summary.c_str(), "Bars", 0));
  // The count also bounds the loop below, so sections left from an earlier layout with more bars
  // are not read.
  if (bars <= 0) return;
  std::vector<BYTE> state;
  // Qt's state must be restored first: it decides which bars float, and the loop below acts only
  // on bars that are already windows.
  if (profile.GetProfileBinary(summary.c_str(), "State", &state))
    frame.restoreState(QByteArray(reinterpret_cast<const char*>(state.data()),
                                  static_cast<qsizetype>(state.size())));
  for (int number = 0; number < bars; ++number) {
    const std::string section = BarSection(name, number);
    const char* s = section.c_str();
    if (!profile.GetProfileInt(s, "IsTbToolBar", 0)) continue;
    const QString id = QString::number(profile.GetProfileInt(s, "BarID", 0));
    auto* bar = dynamic_cast<CTbToolBar*>(frame.findChild<QToolBar*>(id, Qt::FindDirectChildrenOnly));
    // A record whose bar no longer exists is skipped; one that Qt did not float stays docked.
    if (!bar || !bar->isWindow()) continue;
    // A missing coordinate falls back to the bar's present one.
    bar->FloatAt(QPoint(static_cast<int>(profile.GetProfileInt(s, "XPos", bar->x())),
                        static_cast<int>(profile.GetProfileInt(s, "YPos", bar->y()))));
  }
}

} // namespace app
