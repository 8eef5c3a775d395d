#pragma once
// How the process's heap treats memory given back. A level's end frees tens of megabytes and the
// next level's build takes them again at once; handed back to the system in between, every page
// of them is faulted in anew, at a cost a busy machine makes larger still.

namespace engine {

// Keeps freed memory in the process for reuse (up to a generous limit) and serves blocks of up
// to 32 MB from the heap, where the system allocator allows it. Once per process; every runtime
// calls it. True when the allocator took the settings (a sanitizer's allocator keeps its own).
bool KeepFreedMemory();

}  // namespace engine
