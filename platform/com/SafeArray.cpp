/*
 * Implements one-dimensional arrays as two task memory allocations: a block with the element type
 * and the array record, and the zeroed element data. Creation sets a feature flag for BSTR or
 * VARIANT elements, and copying, storing, reading and destroying branch on it to choose between
 * deep copies and plain byte copies. The lock count ties the functions together: while data access
 * is open, the array cannot be destroyed and its owned elements cannot be replaced through
 * SafeArrayPutElement. The count is a plain integer, so threads sharing an array need their own
 * synchronisation.
 */
#include "platform/com/SafeArray.h"

#include "platform/com/TaskMemory.h"
#include "platform/com/Variant.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <new>

namespace {

/// The element type is kept in front of the array record.
struct Block {
  // SAFEARRAY has no field for the element type, so it is kept here, where callers holding a
  // SAFEARRAY pointer do not see it.
  VARTYPE vt;
  SAFEARRAY array;
};

// Steps back from the record to the block around it. This is valid only for arrays made by
// SafeArrayCreate; a SAFEARRAY built by hand has no block in front of it.
Block* BlockOf(const SAFEARRAY* array) {
  return reinterpret_cast<Block*>(const_cast<char*>(reinterpret_cast<const char*>(array)) -
                                  offsetof(Block, array));
}

// A size of 0 marks an element type without support, which SafeArrayCreate refuses.
ULONG ElementSize(VARTYPE vt) {
  if (vt == VT_BSTR) return sizeof(BSTR);
  if (vt == VT_VARIANT) return sizeof(VARIANT);
  return com::FixedSizeOf(vt);
}

bool IsBstr(const SAFEARRAY* array) { return (array->fFeatures & FADF_BSTR) != 0; }

bool IsVariant(const SAFEARRAY* array) { return (array->fFeatures & FADF_VARIANT) != 0; }

/// Clears the first `count` elements of a VARIANT array (zeroed elements are VT_EMPTY).
void ClearVariants(SAFEARRAY* array, ULONG count) {
  auto* values = static_cast<VARIANT*>(array->pvData);
  for (ULONG i = 0; i < count; ++i) VariantClear(&values[i]);
}

/// The byte offset of `index`, or false when it is outside the bounds.
bool Offset(const SAFEARRAY* array, const LONG* indices, std::size_t& offset) {
  if (!indices) return false;
  // Computed in 64 bits because the difference may not fit in a LONG: index 2147483647 with lower
  // bound -1 gives 2147483648.
  const LONGLONG relative = LONGLONG{indices[0]} - array->rgsabound[0].lLbound;
  if (relative < 0 || relative >= LONGLONG{array->rgsabound[0].cElements}) return false;
  // With lower bound 5 and 4-byte elements, index 7 is relative position 2 and byte offset 8.
  offset = static_cast<std::size_t>(relative) * array->cbElements;
  return true;
}

} // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, const SAFEARRAYBOUND* bounds) {
  const ULONG size = ElementSize(vt);
  if (cDims != 1 || !bounds || size == 0) return nullptr;
  const ULONG count = bounds[0].cElements;
  // Guards the multiplication below: a product that wrapped round would allocate too little memory
  // for the promised elements.
  if (count > std::numeric_limits<std::size_t>::max() / size) return nullptr;
  void* data = CoTaskMemAlloc(std::size_t{count} * size);
  void* memory = CoTaskMemAlloc(sizeof(Block));
  if (!data || !memory) {
    // Either allocation may have succeeded alone; CoTaskMemFree ignores a null pointer, so both
    // can be passed.
    CoTaskMemFree(data);
    CoTaskMemFree(memory);
    return nullptr;
  }
  // Zeroing is required, not cosmetic: it makes each BSTR null and each VARIANT VT_EMPTY, so a
  // partly filled array can be destroyed or overwritten.
  std::memset(data, 0, std::size_t{count} * size);
  auto* block = new (memory) Block{};
  block->vt = vt;
  SAFEARRAY& array = block->array;
  array.cDims = 1;
  array.fFeatures = FADF_HAVEVARTYPE | (vt == VT_BSTR ? FADF_BSTR : 0) |
                    (vt == VT_VARIANT ? FADF_VARIANT : 0);
  array.cbElements = size;
  array.pvData = data;
  array.rgsabound[0] = bounds[0];
  return &array;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG count) {
  const SAFEARRAYBOUND bound{count, lowerBound};
  return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
  if (!array) return E_INVALIDARG;
  // A caller inside SafeArrayAccessData still holds the raw data pointer, so nothing may be freed
  // yet.
  if (array->cLocks > 0) return DISP_E_ARRAYISLOCKED;
  if (IsBstr(array)) {
    auto* strings = static_cast<BSTR*>(array->pvData);
    for (ULONG i = 0; i < array->rgsabound[0].cElements; ++i) SysFreeString(strings[i]);
  } else if (IsVariant(array)) {
    ClearVariants(array, array->rgsabound[0].cElements);
  }
  CoTaskMemFree(array->pvData);
  // The allocation began at the block, not at the record inside it, so the block's address is the
  // one to free.
  CoTaskMemFree(BlockOf(array));
  return S_OK;
}

HRESULT SafeArrayCopy(const SAFEARRAY* array, SAFEARRAY** copy) {
  if (!copy) return E_POINTER;
  *copy = nullptr;
  if (!array) return E_INVALIDARG;
  // The copy takes over type and bounds but starts with a lock count of 0, even when the source is
  // locked.
  SAFEARRAY* made = SafeArrayCreate(BlockOf(array)->vt, 1, array->rgsabound);
  if (!made) return E_OUTOFMEMORY;
  const ULONG count = array->rgsabound[0].cElements;
  if (IsBstr(array)) {
    const auto* from = static_cast<const BSTR*>(array->pvData);
    auto* to = static_cast<BSTR*>(made->pvData);
    for (ULONG i = 0; i < count; ++i) {
      // A null string stays null in the copy instead of turning into an allocated empty one.
      if (!from[i]) continue;
      // Copying by stored length keeps any null characters inside the string.
      to[i] = SysAllocStringLen(from[i], SysStringLen(from[i]));
      if (!to[i]) {
        // Elements not reached yet are still zero, so destroying the half-filled copy frees just
        // the strings made so far.
        SafeArrayDestroy(made);
        return E_OUTOFMEMORY;
      }
    }
  } else if (IsVariant(array)) {
    const auto* from = static_cast<const VARIANT*>(array->pvData);
    auto* to = static_cast<VARIANT*>(made->pvData);
    for (ULONG i = 0; i < count; ++i) {
      // VariantCopy clears its destination first, which works here because the new elements are
      // VT_EMPTY.
      const HRESULT hr = VariantCopy(&to[i], &from[i]);
      if (FAILED(hr)) {
        SafeArrayDestroy(made);
        return hr;
      }
    }
  } else {
    std::memcpy(made->pvData, array->pvData, std::size_t{count} * array->cbElements);
  }
  *copy = made;
  return S_OK;
}

UINT SafeArrayGetDim(const SAFEARRAY* array) { return array ? array->cDims : 0; }

UINT SafeArrayGetElemsize(const SAFEARRAY* array) { return array ? array->cbElements : 0; }

HRESULT SafeArrayGetVartype(const SAFEARRAY* array, VARTYPE* vt) {
  if (!array || !vt) return E_INVALIDARG;
  *vt = BlockOf(array)->vt;
  return S_OK;
}

HRESULT SafeArrayGetLBound(const SAFEARRAY* array, UINT dim, LONG* bound) {
  if (!array || !bound) return E_INVALIDARG;
  if (dim != 1) return DISP_E_BADINDEX;
  *bound = array->rgsabound[0].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(const SAFEARRAY* array, UINT dim, LONG* bound) {
  if (!array || !bound) return E_INVALIDARG;
  // Dimensions count from 1, so 0 is refused too.
  if (dim != 1) return DISP_E_BADINDEX;
  *bound = static_cast<LONG>(LONGLONG{array->rgsabound[0].lLbound} +
                             array->rgsabound[0].cElements - 1);
  return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
  if (!array || !data) return E_INVALIDARG;
  // Accesses nest: each one needs its own SafeArrayUnaccessData before the array can be destroyed.
  ++array->cLocks;
  *data = array->pvData;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) {
  if (!array) return E_INVALIDARG;
  // Without this check the unsigned count would wrap from 0 to its maximum and the array would
  // look locked.
  if (array->cLocks == 0) return E_UNEXPECTED;
  --array->cLocks;
  return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, const LONG* indices, const void* value) {
  if (!array) return E_INVALIDARG;
  std::size_t offset = 0;
  if (!Offset(array, indices, offset)) return DISP_E_BADINDEX;
  char* slot = static_cast<char*>(array->pvData) + offset;
  if (IsBstr(array)) {
    // Storing frees the old string, which a holder of the raw data pointer could still be reading.
    if (array->cLocks > 0) return DISP_E_ARRAYISLOCKED;
    auto source = static_cast<BSTR>(const_cast<void*>(value));
    BSTR copy = nullptr;
    if (source) {
      // The copy is made before the old string is freed, so running out of memory leaves the
      // element unchanged, and storing an element's own string back into it works.
      copy = SysAllocStringLen(source, SysStringLen(source));
      if (!copy) return E_OUTOFMEMORY;
    }
    SysFreeString(*reinterpret_cast<BSTR*>(slot));
    *reinterpret_cast<BSTR*>(slot) = copy;
    return S_OK;
  }
  // Checked only after the BSTR branch, because there a null `value` is a legal null string.
  if (!value) return E_INVALIDARG;
  if (IsVariant(array)) {
    if (array->cLocks > 0) return DISP_E_ARRAYISLOCKED;
    return VariantCopy(reinterpret_cast<VARIANT*>(slot), static_cast<const VARIANT*>(value));
  }
  // Reads a full element's worth of bytes, so `value` must point to at least `cbElements` of them.
  std::memcpy(slot, value, array->cbElements);
  return S_OK;
}

HRESULT SafeArrayGetElement(const SAFEARRAY* array, const LONG* indices, void* value) {
  if (!array || !value) return E_INVALIDARG;
  std::size_t offset = 0;
  if (!Offset(array, indices, offset)) return DISP_E_BADINDEX;
  const char* slot = static_cast<const char*>(array->pvData) + offset;
  if (IsBstr(array)) {
    // Reading takes no lock and is allowed while data access is open, since the array is not
    // changed.
    BSTR source = *reinterpret_cast<const BSTR*>(slot);
    BSTR copy = nullptr;
    if (source) {
      copy = SysAllocStringLen(source, SysStringLen(source));
      if (!copy) return E_OUTOFMEMORY;
    }
    *static_cast<BSTR*>(value) = copy;
    return S_OK;
  }
  if (IsVariant(array)) {
    // The destination is fresh memory: the copy goes into it without clearing it first.
    auto* destination = static_cast<VARIANT*>(value);
    // VariantCopy would otherwise clear whatever stray bytes the destination holds and might free
    // a pointer that was never valid.
    VariantInit(destination);
    return VariantCopy(destination, reinterpret_cast<const VARIANT*>(slot));
  }
  std::memcpy(value, slot, array->cbElements);
  return S_OK;
}
