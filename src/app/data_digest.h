#pragma once
// What a recorded session depends on besides its input: the scene document
// and every JSON file it names, at any depth (the level templates, the
// upgrade tables, the pools). The same input replayed against other data
// plays another game, so a recording keeps the digest of the data it was
// played with and a replay compares it with the data at hand.

#include <string>

namespace app {

// "fnv1a64:" and 16 hex digits over the files' asset paths and bytes, in
// path order. `scene` is an asset path ("scenes/main.json") or an absolute
// file; `assetRoot` the assets folder. A file that cannot be read counts as
// missing (the scene's loading reports it).
std::string DataDigest(const std::string& assetRoot, const std::string& scene);

}  // namespace app
