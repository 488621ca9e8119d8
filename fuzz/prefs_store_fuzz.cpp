// The preference store opening a file of arbitrary bytes: it refuses the
// file (and leaves it as it was) or opens it, and an opened store reads,
// writes and reopens.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "fuzz_support.h"
#include "platform/prefs/preference_store.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // TMPDIR may name a folder in memory: every input writes and syncs a store.
  static const std::string path = [] {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/tracklayer-prefs-fuzz-" + std::to_string(getpid()) + ".sqlite3";
  }();
  const std::string bytes = fuzz::Text(data, size);
  for (const char* extra : {"", "-wal", "-shm", "-journal"}) std::remove((path + extra).c_str());
  {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  try {
    auto store = eng::PreferenceStore::Open(path);
    store->Entries();
    store->GetInt("LevelNum", 1);
    store->GetString("Data");
    store->SetInt("LevelNum", 3);
    store.reset();
    if (eng::PreferenceStore::Open(path)->GetInt("LevelNum", 0) != 3) std::abort();
  } catch (const eng::PrefsError&) {
    // A refused file is left untouched.
    if (ReadAll(path) != bytes) std::abort();
  }
  return 0;
}
