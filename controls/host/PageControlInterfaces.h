#pragma once
// The interfaces through which a page's host connects the page controls: the host's sink of
// clicks (INerbSink) and the control side that receives it (ITransport for the transport and
// tempo controls, IVideoTransport for the video control, IButtonTransport for the image
// button). The page manager recognises a page's controls by ITransport, finds them in a view's
// document by IPageControlList and prints through those answering IPageControlPrint.

#include "platform/com/Unknown.h"
#include "platform/com/VarTypes.h"

/// The page host's side: a control reports through it that it was clicked.
struct INerbSink : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{6C92350F-E409-4466-B39A-90E3DEE7B05E}");

  /// The control whose interface is `sender` was clicked; a result of 0 or more accepts.
  virtual HRESULT Select(IUnknown* sender) = 0;
  /// Part of the interface; no control calls it.
  virtual HRESULT MIDIStateChange(IUnknown* sender) = 0;
  /// Part of the interface; no control calls it.
  virtual HRESULT LocationChange(IUnknown* sender, LONGLONG time, DWORD ticksPerQuarter) = 0;

 protected:
  ~INerbSink() = default;
};

/// The transport and tempo controls' side.
struct ITransport : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{B00C5FBB-1A5A-4FCD-A387-A70280037098}");

  /// Hands the control the page's sink (null drops it). S_OK.
  virtual HRESULT Connect(INerbSink* sink) = 0;

 protected:
  ~ITransport() = default;
};

/// The video control's side.
struct IVideoTransport : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{7B93A57A-706D-4ED1-88FD-335971BF6005}");

  /// Keeps the page's sink, replacing the previous one. S_OK.
  virtual HRESULT Connect(INerbSink* sink) = 0;
  /// The ratio of the clip's clock to the song's. S_OK.
  virtual HRESULT SetTimeScale(float scale) = 0;

 protected:
  ~IVideoTransport() = default;
};

/// The image button's side.
struct IButtonTransport : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{8EF3591C-4EB9-49CA-AC38-10E519DE7ACE}");

  /// Keeps the page's sink, replacing and releasing the previous one. S_OK.
  virtual HRESULT Connect(INerbSink* sink) = 0;

 protected:
  ~IButtonTransport() = default;
};

/// The controls of the page a view shows, as the view's document hands them out.
struct IPageControlList : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{9A4C61E2-3B7D-4F80-A5C2-E16D08B3F475}");

  /// The number of the page's controls.
  virtual HRESULT GetControlCount(LONG* count) = 0;
  /// The control number `index` in page order (a reference added); E_INVALIDARG past the end.
  virtual HRESULT GetControl(LONG index, IUnknown** control) = 0;

 protected:
  ~IPageControlList() = default;
};

/// The print side of a page control that prints its own page content.
struct IPageControlPrint : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{C111B830-F3E8-4625-91E0-AE7FDD8E0306}");

  /// The print commands a page's host sends.
  static constexpr LONG kPrintCommand = 10;

  /// Part of the interface; the host does not call it.
  virtual HRESULT Reserved3() = 0;
  /// Whether the control can carry out `command` now.
  virtual HRESULT QueryCommand(LONG command, VARIANT_BOOL* enabled) = 0;
  /// Part of the interface; the host does not call it.
  virtual HRESULT Reserved5() = 0;
  /// Carries out `command`; `result` the control's own answer.
  virtual HRESULT RunCommand(LONG command, LONG* result) = 0;

 protected:
  ~IPageControlPrint() = default;
};
