/*
 * Shows an effect's parameters as sliders and writes the moved ones back. SetObjects reads the
 * parameter descriptions once, and the widget, the page size and Apply all work from that copy. A
 * parameter's index ties everything together: it is the place in m_infos, part of the slider's
 * object name and the entry in m_dirty. Moving a slider only records the index and tells the site;
 * the effect itself changes in Apply.
 */
#include "pluginsdk/pages/EffectParametersPage.h"

#include <QFormLayout>
#include <QLabel>
#include <QSlider>

#include <algorithm>

namespace pluginpages {

namespace {

constexpr LONG kPageWidth = 300;
constexpr LONG kRowHeight = 30;
constexpr LONG kMargin = 10;
constexpr const wchar_t* kTitle = L"Parameters";

// For a range of -10 to 10, value 5 gives 15 / 20 * 1000 = 750. An empty or inverted range gives
// 0, which avoids dividing by zero.
int PositionOf(const EffectParamInfo& info, float value) {
  const float span = info.maximum - info.minimum;
  if (span <= 0) return 0;
  return std::clamp(static_cast<int>((value - info.minimum) / span * kParameterSteps + 0.5f), 0, kParameterSteps);
}

float ValueOf(const EffectParamInfo& info, int position) {
  return info.minimum + (info.maximum - info.minimum) * static_cast<float>(position) / kParameterSteps;
}

} // namespace

HRESULT EffectParametersPage::SetObjects(ULONG count, IUnknown** objects) {
  // The old state goes first, so a call that fails leaves the page without parameters rather than
  // with the previous object's.
  m_parameters = nullptr;
  m_infos.clear();
  m_dirty.clear();
  if (count == 0) return S_OK;
  if (!objects || !objects[0]) return E_POINTER;
  if (FAILED(objects[0]->QueryInterface(IID_IEffectParameters, m_parameters.PutVoid())) || !m_parameters)
    return E_NOINTERFACE;
  m_infos = ReadParameters();
  return S_OK;
}

std::vector<EffectParamInfo> EffectParametersPage::ReadParameters() const {
  std::vector<EffectParamInfo> infos;
  DWORD count = 0;
  if (!m_parameters || FAILED(m_parameters->GetParamCount(&count))) return infos;
  for (DWORD i = 0; i < count; ++i) {
    EffectParamInfo info{};
    // An unreadable parameter still takes a place, so the later ones keep their index.
    if (FAILED(m_parameters->GetParamInfo(i, &info))) info = EffectParamInfo{};
    infos.push_back(info);
  }
  return infos;
}

std::wstring EffectParametersPage::Title() const { return kTitle; }

SIZE EffectParametersPage::Size() const {
  return {kPageWidth, kRowHeight * static_cast<LONG>(std::max<std::size_t>(m_infos.size(), 1)) + kMargin};
}

QWidget* EffectParametersPage::MakeWidget(QWidget* parent) {
  auto* widget = new QWidget(parent);
  auto* form = new QFormLayout(widget);
  for (DWORD i = 0; i < m_infos.size(); ++i) {
    auto* slider = new QSlider(Qt::Horizontal, widget);
    slider->setObjectName(QString("param%1").arg(i));
    slider->setRange(0, kParameterSteps);
    float value = m_infos[i].defaultValue;
    m_parameters->GetParam(i, &value);
    slider->setValue(PositionOf(m_infos[i], value));
    // Connected after setValue, so the starting position doesn't mark the page dirty.
    QObject::connect(slider, &QSlider::valueChanged, widget, [this, i](int position) { OnSliderMoved(i, position); });
    form->addRow(new QLabel(QString::fromUtf8(m_infos[i].name), widget), slider);
  }
  return widget;
}

QSlider* EffectParametersPage::Slider(DWORD index) const {
  return m_widget ? m_widget->findChild<QSlider*>(QString("param%1").arg(index)) : nullptr;
}

void EffectParametersPage::OnSliderMoved(DWORD index, int) {
  if (std::find(m_dirty.begin(), m_dirty.end(), index) == m_dirty.end()) m_dirty.push_back(index);
  if (m_site) m_site->OnStatusChange(PROPPAGESTATUS_DIRTY);
}

HRESULT EffectParametersPage::Apply() {
  if (!m_parameters) return E_UNEXPECTED;
  HRESULT result = S_OK;
  // One failed parameter doesn't stop the others; the failure is reported at the end.
  for (DWORD index : m_dirty)
    if (QSlider* slider = Slider(index); slider && FAILED(m_parameters->SetParam(index, ValueOf(m_infos[index], slider->value()))))
      result = E_FAIL;
  m_dirty.clear();
  return result;
}

} // namespace pluginpages
