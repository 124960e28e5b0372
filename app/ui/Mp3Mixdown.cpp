/*
 * Collects the tag first and returns a function that encodes later. The tag is already bytes when
 * the function captures it, so encoding needs neither the dialog nor its owner.
 */
#include "app/ui/Mp3Mixdown.h"

#include "content/store/audio/CMp3Converter.h"
#include "views/model/dialogs/Id3Tag.h"
#include "views/ui/dialogs/CId3TagDlg.h"

#include <QString>

namespace app {

namespace {

/// The tag's texts as the Latin-1 bytes ID3 version 1 holds ("?" for what Latin-1 lacks).
views::Id3Tag InLatin1(views::Id3Tag tag) {
  // Latin-1 takes one byte per character, where UTF-8 needs two for an "é".
  for (std::string* text : {&tag.title, &tag.artist, &tag.album, &tag.comment, &tag.year})
    *text = QString::fromStdString(*text).toLatin1().toStdString();
  return tag;
}

} // namespace

std::optional<engineui::MixdownEncoder> AskMp3Encoder(QWidget* owner) {
  views::CId3TagDlg dialog(owner);
  dialog.ShowTag();
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const auto tag = views::Id3v1Bytes(InLatin1(dialog.Tag()));
  return [tag](const std::filesystem::path& wave, const std::filesystem::path& target) {
    store::CMp3Converter encoder;
    if (encoder.Open(wave.string()) != 0) return -1;
    // Any nonzero result of Open or Encode becomes -1.
    return encoder.Encode(target.string(), tag) == 0 ? 0 : -1;
  };
}

} // namespace app
