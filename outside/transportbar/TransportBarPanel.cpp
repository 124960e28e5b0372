/*
 * Shows the transport's state and turns clicks into calls on the bar's host. The two directions
 * are separate: clicks go out through the host, and Refresh brings changes back, taking the value
 * from the request or reading it from the host. The host is fetched anew at each use, so the panel
 * tolerates its coming and going.
 */
#include "outside/transportbar/TransportBarPanel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace transportbar {

namespace {

constexpr double kMicrosecondsPerMinute = 60000000.0;

} // namespace

TransportBarPanel::TransportBarPanel(std::function<ITransportBarHost*()> host, QWidget* parent)
    : QWidget(parent), m_host(std::move(host)) {
  auto* layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  // Wraps a piece of work so that the host is looked up at the click, not when the button is
  // connected; without a host the click does nothing.
  auto call = [this](auto work) {
    return [this, work] {
      if (ITransportBarHost* host = m_host()) work(*host);
    };
  };
  connect(AddButton("SongTop", tr("Song Top"), false), &QToolButton::clicked, this,
          call([](ITransportBarHost& host) { host.Locate(0); }));
  m_play = AddButton("Play", tr("Play"), false);
  connect(m_play, &QToolButton::clicked, this, call([](ITransportBarHost& host) { host.Play(); }));
  connect(AddButton("Stop", tr("Stop"), false), &QToolButton::clicked, this,
          call([](ITransportBarHost& host) { host.Stop(); }));
  m_record = AddButton("Record", tr("Record"), true);
  // Qt toggles a checkable button before it emits clicked, so isChecked is already the wanted
  // state. setChecked does not emit clicked, so Refresh never calls back into the host.
  connect(m_record, &QToolButton::clicked, this, call([this](ITransportBarHost& host) {
            host.SetRecord(m_record->isChecked() ? 1 : 0);
          }));
  m_loop = AddButton("Loop", tr("Loop"), true);
  connect(m_loop, &QToolButton::clicked, this, call([this](ITransportBarHost& host) {
            TransportBarLoop loop;
            // The loop is read first so that only its on flag changes and the rest of the record
            // goes back as it was.
            host.GetLoop(&loop);
            loop.on = m_loop->isChecked() ? 1 : 0;
            host.SetLoop(&loop);
          }));
  m_click = AddButton("Click", tr("Click"), true);
  connect(m_click, &QToolButton::clicked, this, call([this](ITransportBarHost& host) {
            host.SetClick(m_click->isChecked() ? 1 : 0);
          }));
  m_position = new QLabel(PositionText({}), this);
  m_position->setObjectName("Position");
  m_tempo = new QLabel(TempoText(500000), this);
  m_tempo->setObjectName("Tempo");
  layout->addWidget(m_position);
  layout->addWidget(m_tempo);
}

QToolButton* TransportBarPanel::AddButton(const char* name, const QString& text, bool checkable) {
  auto* button = new QToolButton(this);
  button->setObjectName(name);
  button->setText(text);
  button->setCheckable(checkable);
  // A click leaves the keyboard focus where it was.
  button->setFocusPolicy(Qt::NoFocus);
  // Needs the layout the constructor installs before its first AddButton call.
  layout()->addWidget(button);
  return button;
}

void TransportBarPanel::SetHorizontal(bool horizontal) {
  static_cast<QBoxLayout*>(layout())->setDirection(horizontal ? QBoxLayout::LeftToRight
                                                              : QBoxLayout::TopToBottom);
  adjustSize();
}

// Turns the layout, takes its size hint and turns it back before returning, so nothing is painted
// in the measured direction.
QSize TransportBarPanel::SizeFor(bool horizontal) {
  auto* box = static_cast<QBoxLayout*>(layout());
  const QBoxLayout::Direction was = box->direction();
  box->setDirection(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  const QSize size = box->sizeHint();
  box->setDirection(was);
  return size;
}

// Measure 12, beat 3, tick 45 gives "0012:03:045"; larger numbers widen the text and are not cut.
QString TransportBarPanel::PositionText(const TransportBarMeasure& at) {
  return QString::asprintf("%04ld:%02ld:%03ld", static_cast<long>(at.measure),
                           static_cast<long>(at.beat), static_cast<long>(at.tick));
}

// 600000 microseconds per quarter gives 60000000 / 600000 = "100.00"; 0 gives an empty text, which
// avoids the division.
QString TransportBarPanel::TempoText(DWORD tempo) {
  return tempo ? QString::number(kMicrosecondsPerMinute / tempo, 'f', 2) : QString();
}

void TransportBarPanel::ShowPosition() {
  ITransportBarHost* host = m_host();
  if (!host) return;
  DWORD tick = 0;
  TransportBarMeasure at;
  host->GetPosition(&tick);
  host->TickToMeasure(tick, &at);
  m_position->setText(PositionText(at));
}

void TransportBarPanel::ShowLoop() {
  ITransportBarHost* host = m_host();
  if (!host) return;
  TransportBarLoop loop;
  host->GetLoop(&loop);
  m_loop->setChecked(loop.on != 0);
}

void TransportBarPanel::ShowTempo(DWORD tempo) { m_tempo->setText(TempoText(tempo)); }

void TransportBarPanel::Refresh(const TransportBarRequest& request) {
  switch (request.code) {
    case kTransportRequestBits:
      // Value 3 shows both Play and Record. Play is not checkable, so its state is shown by
      // holding it down.
      m_play->setDown(request.value & 0x1);
      m_record->setChecked(request.value & 0x2);
      break;
    case kTransportRequestLoop: ShowLoop(); break;
    case kTransportRequestClick: m_click->setChecked(request.value == 1); break;
    case kTransportRequestPosition: ShowPosition(); break;
    case kTransportRequestTempo: ShowTempo(request.value); break;
    case kTransportRequestTempoMode:
      // This request's value is not used as a tempo; the host is asked for it, and the mode it
      // returns is ignored.
      if (ITransportBarHost* host = m_host()) {
        DWORD tempo = 0, mode = 0;
        host->GetTempo(&tempo, &mode);
        ShowTempo(tempo);
      }
      break;
    default: break;
  }
}

} // namespace transportbar
