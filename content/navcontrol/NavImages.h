#pragma once
// The entries of the control's image list that the tree and the group combo show, and the
// rules that pick them. [any thread]

namespace navcontrol {

/// The variants of a node's image: 0 viewable, 1 without a view, 2 not in the library or
/// without view information.
inline constexpr int kImageVariants = 3;
/// Headings and keywords of the classification view and every group combo entry.
inline constexpr int kHeadingImage = 30;
/// Packages of the classification view.
inline constexpr int kInstalledPackageImage = 1;
inline constexpr int kUninstalledPackageImage = 17;
/// The number of entries of the image list.
inline constexpr int kImageCount = 32;

/// The image of a node kind (1 package .. 7 page tree; others as a package) in a variant.
int ImageIndexFor(int kind, int variant);

/// The image an item of `image` shows while expanded (`expanded`) or collapsed: entries 6 to
/// 23 keep theirs, the others take their base (image modulo 8) plus 24 while expanded.
int OpenImageFor(int image, bool expanded);

/// The bitmap resource id of each image-list entry, in entry order (232 appears twice).
extern const int kImageBitmapIds[kImageCount];

} // namespace navcontrol
