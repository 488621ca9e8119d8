#pragma once
// Which levels the benchmarks play, read from the level lists of the scene
// files, so the labels stay true as levels are added.

namespace bench {

// The last level of the shipped list: the longest, as the routes grow along it.
int LastShippedLevel();
// The generated 10 km level in the benchmark assets (TRACKLAYER_LONG_ASSET_DIR).
int LongLevel();

}  // namespace bench
