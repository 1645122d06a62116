#pragma once
// Typed resources of the flight-scene program, fetched by type and id. Each one is the
// raw file TYPE-ID.raw ("DATA-3002.raw") in the flight-scene folder of the resources
// folder, loaded on its first fetch and kept, at the same handle, for the program's life.
// Main thread only.
#include <cstdint>

namespace flight {

// A handle: a pointer to the pointer to the resource's bytes.
using ResourceHandle = unsigned char**;

// The most bytes a resource file may hold: far more than any image of the program needs
// (the largest is 64 KiB), far less than a file put there to exhaust its memory.
inline constexpr long kMaxResourceBytes = 16L << 20;

// The resource's handle, or null when there is no such resource, or its file is no
// regular file or holds more than kMaxResourceBytes (the reason logged once).
ResourceHandle GetResource(uint32_t type, int id);
// The number of bytes a handle holds; 0 for null or a handle this store never gave.
long GetHandleSize(ResourceHandle handle);

// How many fetches were asked for since the program started (tests count them).
uint64_t resourceFetchCount();
// Frees every loaded resource; handles given out before are dead afterwards (tests).
void releaseResources();

}  // namespace flight
