#pragma once
// The text rules of the navigation control: the title case of classification keywords, the
// semitone of a key name, the package GUID inside a content URL and the steps of the
// selection path that a rebuild keeps. [any thread]

#include <QString>
#include <QStringView>

namespace navcontrol {

/// The URL prefix the navigation manager gives package pages.
inline constexpr char16_t kPackageUrlPrefix[] = u"x-nerb://package.";

/// Splits `text` at every blank; the first word gets an upper-case first letter and keeps the
/// rest, every further word is lower-cased and, unless it is "and", "a", "the", "in" or "at",
/// gets an upper-case first letter; the words are joined by single blanks.
QString TitleCase(QStringView text);

/// The semitone of a key name: C 0, D 2, E 4, F 5, G 7, A 9, B 11 by the first letter, then
/// '#' adds one and 'b' takes one; any other first letter gives 13 whatever follows; a
/// result below 0 becomes 12 (so "Cb" sorts after "B").
int KeySemitone(QStringView keyName);

/// The 36 characters that follow kPackageUrlPrefix (case-sensitive), or 38 when they are a GUID
/// in braces; empty when the URL does not begin with the prefix or fewer than 36 characters
/// follow.
QString PackageGuidFromURL(QStringView url);

/// The package GUID of a package page URL: the text between kPackageUrlPrefix and the next
/// '/' (or the end); empty for any other URL.
QString PackageGuidOfPageURL(QStringView url);

/// `text` without its '~' characters: one step of a selection path.
QString PathStep(QStringView text);

/// `url` without the part from its first '#' on.
QStringView WithoutFirstFragment(QStringView url);
/// `url` without the part from its last '#' on.
QStringView WithoutLastFragment(QStringView url);

} // namespace navcontrol
