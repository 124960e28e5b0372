/*
 * Setter calls become closures in one list, which Apply later runs. Number arguments are copied
 * into them, but the document is held by reference and must outlive the Apply call.
 */
#include "app/ExchangeSettings.h"

#include "player/PlayerContract.h"
#include "player/PlayerInterfaces.h"
#include "pluginhost/CPluginManager.h"
#include "song/CVelmoDoc.h"

#include <algorithm>

namespace app {

void ExchangeSettings::SetTranspose(song::CVelmoDoc& doc, std::int32_t semitones) {
  m_requests.push_back([&doc, semitones] { doc.SetTranspose(semitones); });
}

void ExchangeSettings::ReapplyClickSettings(song::CVelmoDoc& doc) {
  // The click settings are read when the request runs, not when it is queued, and go to the setter
  // as a copy.
  m_requests.push_back([&doc] { doc.SetClickSettings(song::ClickSettings(doc.Player().click)); });
}

void ExchangeSettings::SetThruSettings(song::CVelmoDoc& doc, const std::array<std::uint32_t, 3>& words) {
  m_requests.push_back([&doc, words] {
    song::ThruSettings thru;
    std::copy(words.begin(), words.end(), thru.words);
    doc.SetThruSettings(thru);
  });
}

void ExchangeSettings::SetTempoPercentage(song::CVelmoDoc& doc, std::uint32_t percent) {
  m_requests.push_back([&doc, percent] {
    pluginhost::CPluginManager* manager = doc.PluginManager();
    com::ComPtr<IMPParameters> parameters;
    // The manager is looked up only now; without it or its parameter interface the tempo request
    // is dropped silently.
    if (!manager || FAILED(manager->GetUnknown()->QueryInterface(IMPParameters::kIid, parameters.PutVoid())) ||
        !parameters)
      return;
    const DWORD request[2] = {percent, 0};
    parameters->MPSetParameter(MPPARAM_PLAY_TEMPO, 0, sizeof request, request);
  });
}

void ExchangeSettings::Apply() {
  std::vector<std::function<void()>> requests;
  // Emptying the member first lets a running request queue another without disturbing the loop;
  // that one waits for the next Apply.
  requests.swap(m_requests);
  for (const std::function<void()>& request : requests) request();
}

} // namespace app
