// Arbitrary meta payloads through the lyrics document's reading (kinds, header texts, tags,
// keys), the element parser and the page layout, in both code pages; and arbitrary bytes as
// the saved state stream. Input: the first byte picks what runs, then records of a length
// byte, a meta type and the payload.
#include "platform/registry/Registry.h"
#include "platform/storage/MemoryStream.h"
#include "plugins/lyrics/CLineIndex.h"
#include "plugins/lyrics/CLyricPageLayout.h"
#include "plugins/lyrics/CVersepaneDocument.h"
#include "plugins/lyrics/SongTexts.h"
#include "plugins/lyrics/tests/LyricsTestSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void ReadAndLayOut(const std::uint8_t* data, std::size_t size, int codePage) {
  lyrics::CSongEventList events;
  std::size_t at = 0;
  std::int64_t time = 0;
  while (at + 2 <= size) {
    const std::size_t length = data[at];
    const std::string payload(reinterpret_cast<const char*>(data + at + 1),
                              std::min(length + 1, size - at - 1));
    at += 1 + payload.size();
    time += payload.empty() ? 0 : static_cast<std::uint8_t>(payload[0]) % 4 * 120;
    tagMPEVENT event{};
    event.eStatus = MPMETA;
    event.dwSize = static_cast<DWORD>(payload.size());
    event.pData = reinterpret_cast<BYTE*>(const_cast<char*>(payload.data()));
    if (lyrics::ClassifyEvent(event) != lyrics::EventKind::Ignored) events.AddEvent(1, 1, 1, event, time);
  }
  lyrics::SongTexts texts;
  lyrics::InterpretEvents(events, texts);
  lyrics::ReadSongTags(events, texts);
  lyrics::BuildSongInformation(texts, codePage);
  lyricstest::FakeElementSource source(codePage);
  source.keys = texts.keys;
  lyrics::CLyricElementList elements;
  if (!elements.Build(source, &events)) return;
  lyricstest::FakeTextMeasure measure;
  lyrics::PageMetrics metrics;
  metrics.clientWidth = 30 + 32 + 40 + static_cast<int>(size % 200);
  metrics.linesPerPage = 1 + static_cast<int>(size % 5);
  metrics.lineHeight = 40;
  metrics.songEnd = time + 1;
  const lyrics::LayoutContext context{&elements, &metrics, &measure, codePage};
  lyrics::CLyricPageLayout page;
  lyrics::CLineIndex lines;
  for (std::int64_t t = 0; t <= time + 1; t += 240) {
    page.LayoutPageAt(context, 0, t);
    lines.Build(page);
    lines.LineAt(t);
  }
}

void LoadState(const std::uint8_t* data, std::size_t size) {
  auto doc = com::MakeObject<lyrics::CVersepaneDocument>();
  com::ComPtr<IStream> stream;
  if (FAILED(storage::CreateMemoryStream(std::span(data, size), stream.Put()))) return;
  doc->Load(stream.Get());
}

} // namespace

// The document reads and writes its saved state in the settings: they go to a scratch folder.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/zolm-lyrics-fuzz-XXXXXX";
  if (mkdtemp(folder)) setenv("ZOLM_HOME", folder, 1);
  registry::ResetStore();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  switch (data[0] % 3) {
    case 0: ReadAndLayOut(data + 1, size - 1, 1252); break;
    case 1: ReadAndLayOut(data + 1, size - 1, 932); break;
    default: LoadState(data + 1, size - 1); break;
  }
  return 0;
}
