#pragma once
// CMainFrame: the lyrics plug-in's property page. Its view is CVersepaneView; it reports its
// size and help file to the host, hands its new size to the document when moved, and opens
// the help file. [UI thread]

#include "pluginsdk/CBasePropPage.h"

namespace lyrics {

class CVersepaneDocument;

/// The page's size before its window exists.
inline constexpr SIZE kDefaultVersepanePageSize{321, 289};

class CMainFrame final : public pluginsdk::CBasePropPage {
 public:
  pluginsdk::ViewClass GetViewClass() override;
  /// The help file (task memory, freed by the caller) and context 3; the window's size, or
  /// before the window exists 321 x 289, the page then taking its document from the object
  /// it was given. E_POINTER for a null record.
  HRESULT GetPageInfo(PROPPAGEINFO* info) override;
  /// Moves the window, then tells the document the new size.
  HRESULT Move(const RECT* rect) override;
  /// Opens "<directory>/ZolmLyric.chm" with the desktop's viewer: S_OK when the file exists
  /// and opens; E_UNEXPECTED before the window exists or when it does not open.
  HRESULT Help(LPCOLESTR helpDirectory) override;

  /// The document the page was handed (not counted), or null.
  CVersepaneDocument* Document() const { return m_document; }

 private:
  /// The document of the object the page was given, when it is the lyrics document.
  void TakeDocument();

  CVersepaneDocument* m_document = nullptr;
};

} // namespace lyrics
