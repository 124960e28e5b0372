#pragma once
// Fixed memory blocks: the stand-in for shared, fixed global memory. A block's handle is its
// address, so a handle of 0 means "no block". Every array of the analysis and both result
// arrays come from here, which lets tests make any allocation fail.

#include <cstddef>
#include <cstdint>

namespace analysis {

/// Allocates `bytes` of uninitialised memory (at least one byte). Returns the block's address,
/// or nullptr when memory is short, the request exceeds 1 GiB or the test hook refuses.
/// [any thread]
void* AllocateBlock(std::size_t bytes);

/// Allocates `bytes` of zero-filled memory, as AllocateBlock otherwise. [any thread]
void* AllocateZeroedBlock(std::size_t bytes);

/// Frees a block of AllocateBlock; nullptr is ignored. [any thread]
void FreeBlock(void* block);

/// Test hook: after `allowed` further successful allocations every allocation fails, until
/// ResetAllocationLimit. [test thread only]
void LimitAllocations(std::int64_t allowed);

/// Test hook: allocations succeed again. [test thread only]
void ResetAllocationLimit();

} // namespace analysis
