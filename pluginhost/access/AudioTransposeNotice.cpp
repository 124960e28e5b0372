/*
 * Tells plug-ins about a transposition by storing arrays of equal flags as project values. The
 * announcement picks the fill for each of two keys, and one helper builds the array and sends it
 * through the same handler that serves project value requests.
 */
#include "pluginhost/access/AudioTransposeNotice.h"

#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "pluginhost/CNerbParams.h"
#include "pluginhost/access/ParameterTable.h"
#include "song/CVelmoDoc.h"

namespace pluginhost::access {

namespace {

/// Which audio follows the transposition (one flag per audio channel).
constexpr GUID kAudioTransposeFlags = com::GuidLiteral("{FA390007-4A88-11D8-A6E0-003031800E36}");
constexpr ULONG kAudioTransposeFlagCount = 16;
/// Whether the user audio is transposed.
constexpr GUID kUserAudioTransposed = com::GuidLiteral("{FA39000B-4A88-11D8-A6E0-003031800E36}");
constexpr ULONG kUserAudioFlagCount = 32;

} // namespace

bool PostAudioParameter(ParameterCall& call, const GUID& key, VARIANT_BOOL fill, ULONG count) {
  if (!call.doc) return false;
  SAFEARRAY* flags = SafeArrayCreateVector(VT_BOOL, 0, count);
  if (!flags) return false;
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(flags, &data))) {
    // No variant owns the array yet, so it has to be destroyed by hand here.
    SafeArrayDestroy(flags);
    return false;
  }
  auto* elements = static_cast<VARIANT_BOOL*>(data);
  for (ULONG i = 0; i < count; ++i) elements[i] = fill;
  // The access lock must be given back first, because a locked array cannot be destroyed by the
  // VariantClear below.
  SafeArrayUnaccessData(flags);
  ParameterRecord record{};
  record.key = key;
  record.value.vt = VT_ARRAY | VT_BOOL;
  record.value.parray = flags;
  // The request borrows the caller's manager, song and time but carries its own record, so the
  // caller's value is left alone.
  ParameterCall request{call.manager, call.kept, call.doc, call.time, nullptr, &record, sizeof record};
  // The store keeps a copy of the array.
  const HRESULT hr = SetProjectValue(request);
  VariantClear(&record.value);
  return SUCCEEDED(hr);
}

bool AnnounceAudioTranspose(ParameterCall& call, std::int32_t transpose) {
  if (!call.doc) return false;
  const bool other = call.doc->HasUserAudioTrack(false, true);
  const bool on = transpose != 0;
  // The two fills are opposite: a transposition of 3 or -2 stores false here and true below, and 0
  // stores true here and false below. This request's result is not passed on.
  if (other) PostAudioParameter(call, kAudioTransposeFlags, on ? VARIANT_FALSE : VARIANT_TRUE, kAudioTransposeFlagCount);
  return PostAudioParameter(call, kUserAudioTransposed, on ? VARIANT_TRUE : VARIANT_FALSE, kUserAudioFlagCount);
}

} // namespace pluginhost::access
