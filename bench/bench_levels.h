#pragma once
// Which levels the benchmarks play, read from the level lists of the scene
// files, so the labels stay true as levels are added.

#include <string>

namespace bench {

// The last level of the shipped list: the longest, as the routes grow along it.
int LastShippedLevel();
// The benchmark assets: the shipped ones with a generated 10 km level added.
std::string LongAssetDir();
// The generated 10 km level in the benchmark assets.
int LongLevel();

}  // namespace bench
