/*
 * Pure string rules without shared state: they recase keywords, rank key names and cut GUIDs or
 * fragments out of URLs. Text that does not fit a rule gives an empty string, a fallback rank or
 * the input unchanged.
 */
#include "content/navcontrol/NavigatorText.h"

#include <QStringList>

namespace navcontrol {
namespace {

// The comparison is case-sensitive, so TitleCase lower-cases a word before asking.
bool IsSmallWord(const QString& word) {
  return word == u"and" || word == u"a" || word == u"the" || word == u"in" || word == u"at";
}

} // namespace

QString TitleCase(QStringView text) {
  // Only ASCII letters change case, as the key and style names of the catalogue are ASCII.
  const QStringList words = text.toString().split(u' ');
  // Blanks in a row split into empty words, which the final join turns back into the same run of
  // blanks.
  QStringList result;
  result.reserve(words.size());
  for (qsizetype i = 0; i < words.size(); ++i) {
    QString word = words[i];
    if (i > 0) {
      for (QChar& c : word)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() - u'A' + u'a');
    }
    // "SONGS AND the blues" becomes "SONGS and the Blues"; the empty test guards word[0].
    if (!word.isEmpty() && (i == 0 || !IsSmallWord(word)) && word[0] >= u'a' && word[0] <= u'z')
      word[0] = QChar(word[0].unicode() - u'a' + u'A');
    result.push_back(word);
  }
  return result.join(u' ');
}

int KeySemitone(QStringView keyName) {
  // 13 lies above the results for real keys, so unknown names sort last.
  if (keyName.isEmpty()) return 13;
  int semitone = 0;
  switch (keyName[0].unicode()) {
    case u'C': semitone = 0; break;
    case u'D': semitone = 2; break;
    case u'E': semitone = 4; break;
    case u'F': semitone = 5; break;
    case u'G': semitone = 7; break;
    case u'A': semitone = 9; break;
    case u'B': semitone = 11; break;
    default: return 13;
  }
  if (keyName.size() > 1) {
    if (keyName[1] == u'#') ++semitone;
    else if (keyName[1] == u'b') --semitone;
  }
  // "F#m" gives 5 + 1 = 6, as characters after the second are ignored; "Cb" gives -1 and so 12.
  return semitone < 0 ? 12 : semitone;
}

QString PackageGuidFromURL(QStringView url) {
  constexpr qsizetype kGuidLength = 36;
  const QStringView prefix(kPackageUrlPrefix);
  if (!url.startsWith(prefix) || url.size() - prefix.size() < kGuidLength) return {};
  const QStringView rest = url.mid(prefix.size());
  // The catalogue writes its GUIDs in braces; such a GUID is taken whole, braces and all.
  if (rest.size() >= kGuidLength + 2 && rest[0] == u'{' && rest[kGuidLength + 1] == u'}')
    return rest.left(kGuidLength + 2).toString();
  return rest.left(kGuidLength).toString();
}

QString PackageGuidOfPageURL(QStringView url) {
  const QStringView prefix(kPackageUrlPrefix);
  if (!url.startsWith(prefix)) return {};
  const QStringView rest = url.mid(prefix.size());
  const qsizetype slash = rest.indexOf(u'/');
  // No length is checked here, and braces around the GUID stay in the result.
  return (slash < 0 ? rest : rest.left(slash)).toString();
}

QString PathStep(QStringView text) { return text.toString().remove(u'~'); }

QStringView WithoutFirstFragment(QStringView url) {
  const qsizetype hash = url.indexOf(u'#');
  return hash < 0 ? url : url.left(hash);
}

QStringView WithoutLastFragment(QStringView url) {
  // For "p#a#b" this leaves "p#a", where WithoutFirstFragment leaves "p"; both results point into
  // the caller's text.
  const qsizetype hash = url.lastIndexOf(u'#');
  return hash < 0 ? url : url.left(hash);
}

} // namespace navcontrol
