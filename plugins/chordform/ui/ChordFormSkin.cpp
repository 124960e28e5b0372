/*
 * Loads the window's pictures, colours, fonts and positions from the module's resources into one
 * skin shared by its users. AcquireSkin loads it on the first call and counts the later ones;
 * ReleaseSkin frees it with the last. Loading runs through SkinLoader, where one bad item fails
 * the whole skin, so Skin() gives either a complete skin or null. The count has no lock.
 */
#include "plugins/chordform/ui/ChordFormSkin.h"

#include "pluginsdk/CPluginModuleApp.h"
#include "shared/pictures/GdiPlusSession.h"

#include <QPainter>

#include <memory>

namespace chordform {

namespace {

// The skin is set exactly while count is above zero; AcquireSkin and ReleaseSkin change the two
// together.
struct SkinHolder {
  std::unique_ptr<ChordFormSkin> skin;
  int count = 0;
};

// Created on first use, so it does not depend on the order in which static objects are
// initialised.
SkinHolder& Holder() {
  static SkinHolder holder;
  return holder;
}

QColor ToQColor(const LayoutColour& colour) { return QColor(colour.red, colour.green, colour.blue); }

/// Reads the items of the skin one after the other; the first failure makes every later read
/// a no-op and Ok() false.
class SkinLoader {
 public:
  bool Ok() const { return m_ok; }

  void Colour(int id, QColor& out) {
    // On failure the target keeps the value it had, here and in the other readers.
    if (auto value = Read(id, ParseColour)) out = ToQColor(*value);
  }
  void Font(int id, QFont& out) {
    if (auto value = Read(id, ParseFont)) out = MakeFont(*value);
  }
  void Point(int id, QPoint& out) {
    if (auto value = Read(id, ParsePoint)) out = QPoint(value->x, value->y);
  }
  void Size(int id, QSize& out) {
    // A size is written in the layout like a point, with the width as x and the height as y.
    if (auto value = Read(id, ParsePoint)) out = QSize(value->x, value->y);
  }
  void Numbers(int id, std::vector<int>& out) {
    if (auto value = Read(id, ParseNumbers)) out = *value;
  }
  template <std::size_t N>
  void Points(int id, std::array<QPoint, N>& out) {
    // The loop below reads N entries, so it relies on ParsePoints giving that many whenever it
    // succeeds.
    if (auto value = Read(id, [](std::string_view text) { return ParsePoints(text, N); }))
      for (std::size_t i = 0; i < N; ++i) out[i] = QPoint((*value)[i].x, (*value)[i].y);
  }
  void Picture(UINT id, pictures::CPngImage& out) {
    if (m_ok) m_ok = out.LoadFromResource(ModuleName(), id, pictures::kPngResourceType);
  }
  void Pictures(UINT first, pictures::CPngImage* out, std::size_t count) {
    // The pictures of a set must have consecutive resource ids: first 10 and count 3 would load
    // 10, 11 and 12.
    for (std::size_t i = 0; i < count; ++i) Picture(first + static_cast<UINT>(i), out[i]);
  }
  void Bitmap(UINT id, QImage& out) {
    pictures::CPngImage image;
    Picture(id, image);
    if (m_ok) out = OpaqueImage(image.Image());
  }

 private:
  template <class Parse>
  auto Read(int id, Parse parse) -> decltype(parse(std::string_view())) {
    // This test is what makes later reads do nothing after a failure, so Load can list its items
    // without checking each one.
    if (!m_ok) return std::nullopt;
    const std::optional<std::string> text = LayoutText(id);
    // A missing text counts as a failure just like one that does not parse.
    auto value = text ? parse(*text) : std::nullopt;
    m_ok = value.has_value();
    return value;
  }

  static const char* ModuleName() {
    static const std::string none;
    const pluginsdk::CPluginModuleApp* app = pluginsdk::ModuleApp();
    return (app ? app->ModuleName() : none).c_str();
  }

  bool m_ok = true;
};

/// Loads every item in the order the window's layout lists them.
bool Load(ChordFormSkin& skin) {
  SkinLoader load;
  load.Bitmap(picture::kWindow, skin.background);
  load.Colour(layout::kBackgroundColour, skin.backgroundColour);
  load.Pictures(picture::kUpArrow, skin.upArrow.data(), skin.upArrow.size());
  load.Pictures(picture::kDownArrow, skin.downArrow.data(), skin.downArrow.size());
  load.Pictures(picture::kHighSwitch, skin.switchPictures.data(), skin.switchPictures.size());
  load.Numbers(layout::kRepeatIntervals, skin.intervalsMs);
  load.Font(layout::kFieldFont, skin.fieldFont);
  load.Colour(layout::kFieldColourA, skin.fieldColourA);
  load.Colour(layout::kFieldColourB, skin.fieldColourB);
  load.Colour(layout::kFieldColourC, skin.fieldColourC);
  load.Font(layout::kChordNameFont, skin.chordNameFont);
  load.Colour(layout::kChordNameColour, skin.chordNameColour);
  load.Font(layout::kFretFont, skin.fretFont);
  load.Colour(layout::kFretColour, skin.fretColour);
  BoardStyle& board = skin.board;
  load.Point(layout::kBarreFactors, board.barreFactors);
  load.Bitmap(picture::kNut, board.nut);
  load.Bitmap(picture::kCapoBar, board.capoBar);
  // Kept as a CPngImage and not passed through OpaqueImage, which would put black behind any
  // transparent parts of the mark.
  load.Picture(picture::kNotPlayed, board.notPlayedMark);
  load.Point(layout::kNutOffset, board.nutOffset);
  load.Point(layout::kCapoOffset, board.capoOffset);
  load.Point(layout::kMarkOrigin, board.markOrigin);
  load.Point(layout::kDotOrigin, board.dotOrigin);
  load.Points(layout::kRowOffsets, board.rowOffsets);
  load.Points(layout::kStringOffsets, board.stringOffsets);
  load.Size(layout::kDotSize, board.dotSize);
  load.Font(layout::kFingerFont, board.fingerFont);
  load.Colour(layout::kFingerColour, board.fingerColour);
  load.Colour(layout::kDotColour, board.dotColour);
  return load.Ok();
}

} // namespace

std::optional<std::string> LayoutText(int id) {
  const pluginsdk::CPluginModuleApp* app = pluginsdk::ModuleApp();
  if (!app) return std::nullopt;
  const QString text = app->LoadString(static_cast<UINT>(id));
  // An empty string is treated as missing, so callers have one case to handle and choose their own
  // fallback.
  if (text.isEmpty()) return std::nullopt;
  return text.toStdString();
}

std::optional<QPoint> ReadLayoutPoint(int id) {
  const std::optional<std::string> text = LayoutText(id);
  const std::optional<LayoutPoint> point = text ? ParsePoint(*text) : std::nullopt;
  if (!point) return std::nullopt;
  return QPoint(point->x, point->y);
}

QFont MakeFont(const LayoutFont& font) {
  QFont made(QString::fromStdString(font.face));
  // The sign of the height makes no difference: -12 and 12 both give 12 pixels. A height of 0
  // leaves Qt's default size.
  if (font.height < 0)
    made.setPixelSize(-font.height);
  else if (font.height > 0)
    made.setPixelSize(font.height);
  // Weight 0 means unspecified and becomes 400, the normal weight. Others are held to Qt's range
  // of 1 to 1000, so 1200 becomes 1000.
  made.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight == 0 ? 400 : font.weight, 1, 1000)));
  made.setStyleHint(QFont::SansSerif);
  return made;
}

QImage OpaqueImage(const QImage& image) {
  QImage opaque(image.size(), QImage::Format_RGB32);
  // A new QImage has undefined pixels, so it must be filled before drawing. Transparent parts come
  // out black, and half-transparent white comes out mid-grey.
  opaque.fill(Qt::black);
  QPainter painter(&opaque);
  painter.drawImage(0, 0, image);
  return opaque;
}

bool AcquireSkin() {
  SkinHolder& holder = Holder();
  if (holder.skin) {
    ++holder.count;
    return true;
  }
  // GDI+ is started before the pictures are loaded and stopped again if loading fails. A failed
  // call leaves no trace, and the next one tries again from the start.
  if (!pictures::StartGdiPlus()) return false;
  auto skin = std::make_unique<ChordFormSkin>();
  if (!Load(*skin)) {
    pictures::StopGdiPlus();
    return false;
  }
  // Stored only after a full load, so a partly filled skin cannot be seen through Skin().
  holder.skin = std::move(skin);
  holder.count = 1;
  return true;
}

void ReleaseSkin() {
  SkinHolder& holder = Holder();
  if (holder.count == 0) return;
  if (--holder.count == 0) {
    // The skin holds the loaded pictures, so it is destroyed before GDI+ is stopped.
    holder.skin.reset();
    pictures::StopGdiPlus();
  }
}

int SkinCount() { return Holder().count; }

// The pointer is borrowed: it is null before the first successful load and dangles after the last
// release, so callers fetch it when needed.
const ChordFormSkin* Skin() { return Holder().skin.get(); }

} // namespace chordform
