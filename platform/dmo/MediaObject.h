#pragma once
// The media-object effect interfaces: buffers handed to an effect, the streaming interface
// (IMediaObject: input and output types, size needs, ProcessInput/ProcessOutput) and the
// in-place interface (IMediaObjectInPlace). Audio effects implement them; the mixing engine,
// the device core and the soft-synth host drive them. Only the streaming methods that the
// hosts here call are part of IMediaObject.
#include "platform/dmo/MediaTypes.h"

/// Time in 100-ns units.
using REFERENCE_TIME = LONGLONG;

/// SetInputType/SetOutputType flags.
inline constexpr DWORD DMO_SET_TYPEF_TEST_ONLY = 0x1;  ///< check the type, keep the current one
inline constexpr DWORD DMO_SET_TYPEF_CLEAR = 0x2;      ///< clear the stream's type
/// ProcessOutput: the buffer's status says the effect has more output for this input.
inline constexpr DWORD DMO_OUTPUT_DATA_BUFFERF_INCOMPLETE = 0x01000000;
/// ProcessInput: the effect still holds earlier input (DMO_E_NOTACCEPTING).
inline constexpr HRESULT DMO_E_NOTACCEPTING = MakeHResult(0x80040204);
/// A stream index beyond the effect's streams.
inline constexpr HRESULT DMO_E_INVALIDSTREAMINDEX = MakeHResult(0x80040201);
/// A media type the effect does not take.
inline constexpr HRESULT DMO_E_TYPE_NOT_ACCEPTED = MakeHResult(0x80040205);
/// A call that needs a type that has not been set.
inline constexpr HRESULT DMO_E_TYPE_NOT_SET = MakeHResult(0x80040206);

/// A block of bytes with a current and a maximum length.
struct IMediaBuffer : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{59EFF8B9-938C-4A26-82F2-95CB84CDC837}");
  /// Sets the valid length in bytes; E_INVALIDARG above the maximum. [any thread]
  virtual HRESULT SetLength(DWORD length) = 0;
  /// The capacity in bytes; E_POINTER for null. [any thread]
  virtual HRESULT GetMaxLength(DWORD* maxLength) = 0;
  /// The data and the valid length; either pointer may be null, not both (E_POINTER).
  /// [any thread]
  virtual HRESULT GetBufferAndLength(BYTE** buffer, DWORD* length) = 0;

 protected:
  ~IMediaBuffer() = default;
};

/// One output buffer of ProcessOutput with the status the effect leaves in it.
struct DMO_OUTPUT_DATA_BUFFER {
  IMediaBuffer* pBuffer;
  DWORD dwStatus;  ///< DMO_OUTPUT_DATA_BUFFERF_INCOMPLETE: more output is pending
  REFERENCE_TIME rtTimestamp;
  REFERENCE_TIME rtTimelength;
};

/// The streaming interface of an effect: one input and one output stream here.
struct IMediaObject : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{D8AD0F58-5494-4102-97C5-EC798E59BCF4}");
  /// Numbers of input and output streams; E_POINTER for null. [UI thread]
  virtual HRESULT GetStreamCount(DWORD* inputStreams, DWORD* outputStreams) = 0;
  /// Sets (or with DMO_SET_TYPEF_TEST_ONLY checks, or with DMO_SET_TYPEF_CLEAR clears) the
  /// input type; DMO_E_TYPE_NOT_ACCEPTED when refused, DMO_E_INVALIDSTREAMINDEX. [UI thread]
  virtual HRESULT SetInputType(DWORD stream, const DMO_MEDIA_TYPE* type, DWORD flags) = 0;
  /// The same for the output stream. [UI thread]
  virtual HRESULT SetOutputType(DWORD stream, const DMO_MEDIA_TYPE* type, DWORD flags) = 0;
  /// A copy of the current input type (the caller frees it with MoFreeMediaType);
  /// DMO_E_TYPE_NOT_SET. [UI thread]
  virtual HRESULT GetInputCurrentType(DWORD stream, DMO_MEDIA_TYPE* type) = 0;
  /// A copy of the current output type. [UI thread]
  virtual HRESULT GetOutputCurrentType(DWORD stream, DMO_MEDIA_TYPE* type) = 0;
  /// The smallest input buffer in bytes, the bytes the effect may hold back (look-ahead) and
  /// the alignment; DMO_E_TYPE_NOT_SET before the types are set. [UI thread]
  virtual HRESULT GetInputSizeInfo(DWORD stream, DWORD* size, DWORD* maxLookahead,
                                   DWORD* alignment) = 0;
  /// The smallest output buffer in bytes and its alignment. [UI thread]
  virtual HRESULT GetOutputSizeInfo(DWORD stream, DWORD* size, DWORD* alignment) = 0;
  /// Drops held input and pending output. [audio thread]
  virtual HRESULT Flush() = 0;
  /// Marks a break in the input stream. [audio thread]
  virtual HRESULT Discontinuity(DWORD stream) = 0;
  /// Allocates what processing needs; ProcessInput does it on demand otherwise. [UI thread]
  virtual HRESULT AllocateStreamingResources() = 0;
  /// Frees what AllocateStreamingResources allocated and drops held data. [UI thread]
  virtual HRESULT FreeStreamingResources() = 0;
  /// Hands the effect one input buffer (its valid length). DMO_E_NOTACCEPTING while earlier
  /// input is not yet delivered. The effect must not keep `buffer` past the call's output.
  /// [audio thread]
  virtual HRESULT ProcessInput(DWORD stream, IMediaBuffer* buffer, DWORD flags,
                               REFERENCE_TIME timestamp, REFERENCE_TIME timelength) = 0;
  /// Writes output into the given buffers (appending after their valid length) and sets each
  /// buffer's status; *status is reserved (0). S_FALSE when there was nothing to deliver.
  /// [audio thread]
  virtual HRESULT ProcessOutput(DWORD flags, DWORD bufferCount, DMO_OUTPUT_DATA_BUFFER* buffers,
                                DWORD* status) = 0;

 protected:
  ~IMediaObject() = default;
};

/// Effects that process a buffer where it lies, in the agreed input type.
struct IMediaObjectInPlace : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{651B9AD0-0FC7-4AA9-9538-D89931010741}");
  /// Processes `size` bytes at `data` in place. S_FALSE when the output is silence.
  /// [audio thread]
  virtual HRESULT Process(ULONG size, BYTE* data, REFERENCE_TIME start, DWORD flags) = 0;
  /// A new effect object with the same settings and types. [UI thread]
  virtual HRESULT Clone(IMediaObjectInPlace** clone) = 0;
  /// The effect's latency in 100-ns units. [any thread]
  virtual HRESULT GetLatency(REFERENCE_TIME* latency) = 0;

 protected:
  ~IMediaObjectInPlace() = default;
};

inline constexpr IID IID_IMediaBuffer = IMediaBuffer::kIid;
inline constexpr IID IID_IMediaObject = IMediaObject::kIid;
inline constexpr IID IID_IMediaObjectInPlace = IMediaObjectInPlace::kIid;
