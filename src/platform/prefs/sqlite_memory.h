#pragma once
// SQLite's memory from recycled blocks. Every commit of the store makes SQLite
// allocate its statement registers, record buffers and pages anew, and a run
// commits at every credit; served from free lists of power-of-two blocks that
// are never handed back to the heap, a commit of steady play allocates
// nothing once the first few have run. The lists hold at most what SQLite
// needed at its peak. Blocks above 64 KB go to the heap as they come.

struct sqlite3_mem_methods;

namespace eng {

// The methods SQLite is given (exposed so they can be tested alone).
const sqlite3_mem_methods& RecycledSqliteMemory();

// Hands SQLite the recycled blocks if it has not started yet (only then may
// its allocator change); otherwise it keeps the one it has. Called before the
// store first opens a database.
void UseRecycledSqliteMemory();

}  // namespace eng
