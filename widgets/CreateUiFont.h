#pragma once
// The font routine of the frame's bars, dialogs and views: a face for Japanese users and one
// for everyone else, sized in points for the window's screen. A face the system lacks falls
// back through fontconfig. [UI thread]

#include <QFont>
#include <QString>

class QWidget;

namespace widgets {

/// The faces callers pass: proportional and fixed Japanese Gothic, and the other face.
inline const QString kJapaneseUiFace = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kJapaneseFixedUiFace = QStringLiteral("ＭＳ ゴシック");
inline const QString kOtherUiFace = QStringLiteral("Arial");

/// Replaces `font` with a `points`-point font of `weight` (400 normal, 700 bold) whose pixel
/// height is points x the window's vertical dots per inch / 72, rounded; the face is
/// `japaneseFace` when the default locale's language is Japanese, else `otherFace`. Not
/// italic, underlined or struck out; a modern family of default pitch.
void CreateUiFont(QFont& font, int points, const QWidget* window, int weight,
                  const QString& japaneseFace, const QString& otherFace);

} // namespace widgets
