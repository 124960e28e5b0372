#pragma once
// Small helpers over storages for the project streams: create or open an element with the
// modes every project element uses, and whole-stream reads bounded by the stream's size.

#include "platform/com/ComPtr.h"
#include "platform/com/Storage.h"

#include <cstdint>
#include <span>
#include <vector>

namespace project {

/// A new (replacing) stream or storage `name` in `parent`; null on failure.
com::ComPtr<IStream> CreateChildStream(IStorage* parent, const wchar_t* name);
com::ComPtr<IStorage> CreateChildStorage(IStorage* parent, const wchar_t* name);

/// An existing element opened for reading; null when it is missing or cannot be opened.
com::ComPtr<IStream> OpenChildStream(IStorage* parent, const wchar_t* name);
com::ComPtr<IStorage> OpenChildStorage(IStorage* parent, const wchar_t* name);

/// Reads the whole stream (its size as Stat reports it, no more); false on a read failure.
bool ReadWholeStream(IStream* stream, std::vector<std::uint8_t>& bytes);

/// Writes all `bytes`; false when the stream takes fewer.
bool WriteAll(IStream* stream, std::span<const std::uint8_t> bytes);

} // namespace project
