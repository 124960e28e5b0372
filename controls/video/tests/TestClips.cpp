/*
 * Makes the test clips by running ffmpeg on its own generated sources, so no media files need to
 * be kept. Each accessor runs ffmpeg on its first call and then returns the same string; a failure
 * is kept too, as an empty string, and is not tried again.
 */
#include "controls/video/tests/TestClips.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

namespace video::testing {

namespace {

/// The bytes of the file ffmpeg makes from `arguments` into `name`; empty when it cannot.
std::string MadeByFfmpeg(const QStringList& arguments, const QString& name) {
  // Removes the folder and the clip on return, so the bytes are read into memory before that.
  QTemporaryDir folder;
  const QString path = folder.filePath(name);
  QProcess ffmpeg;
  ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y"} + arguments + QStringList{path});
  // The wait also fails when ffmpeg could not be started; the kill below matters for one still
  // running after 60 s.
  if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
    ffmpeg.kill();
    ffmpeg.waitForFinished(5000);
    return {};
  }
  std::ifstream file(path.toStdString(), std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

} // namespace

const std::string& RedBlueClip() {
  // Two 32 x 48 sources stacked side by side give the 64 x 48 picture.
  static const std::string clip =
      MadeByFfmpeg({"-f", "lavfi", "-i", "color=red:s=32x48:d=4:r=25", "-f", "lavfi", "-i", "color=blue:s=32x48:d=4:r=25",
                    "-filter_complex", "[0][1]hstack", "-c:v", "mpeg4", "-q:v", "2", "-an"},
                   QStringLiteral("clip.mp4"));
  return clip;
}

const std::string& SoundOnly() {
  static const std::string sound =
      MadeByFfmpeg({"-f", "lavfi", "-i", "sine=d=2", "-c:a", "aac"}, QStringLiteral("sound.m4a"));
  return sound;
}

} // namespace video::testing
