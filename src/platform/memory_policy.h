// How the process keeps memory it has freed. A chart of many bars allocates
// tens of megabytes (bars, indicators, signals, pane images) and frees them
// when it closes or reloads; handing that memory back to the system and
// asking for it again makes the system zero and map every page afresh on its
// first touch, which costs more than the work done in it. The program keeps
// freed memory for its next allocations instead.
#pragma once

namespace hv {

// Called once at start-up, before the first window: freed blocks up to the
// allocator's largest heap block are kept for reuse, and up to 256 MB of
// free memory is kept at the top of the heap. No effect where the C library
// offers no such setting.
void keepFreedMemoryForReuse();

// Hands the kept free memory back to the system (a measurement of the
// memory one operation needs starts from here).
void releaseFreedMemory();

}  // namespace hv
