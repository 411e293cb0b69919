#pragma once

// What Dozel asks of the C library's allocator, so that memory freed after start-up, after a
// window closes and after a break goes back to the system instead of staying resident between
// breaks for hours.
namespace ProcessMemory {

// At most two allocation arenas for the whole process. Left alone, glibc gives each thread that
// allocates an arena of its own (up to eight per core), and every arena keeps what its thread
// freed: the worker threads that decode a pack at start-up would keep megabytes each. Large
// blocks get mappings of their own, returned when freed.
void limitArenas();

// Hands back to the system the free memory of every arena (the free pages inside them too).
void giveBackFreed();

} // namespace ProcessMemory
