#include "app/data_digest.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

namespace app {

namespace {

struct Fnv1a {
  std::uint64_t hash = 14695981039346656037ull;
  void Add(const std::string& bytes) {
    for (const unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  }
  // Length first, so that two fields can never run into each other.
  void AddField(const std::string& bytes) {
    Add(std::to_string(bytes.size()) + ":");
    Add(bytes);
  }
};

// The {"asset": "....json"} names in a document's text. A scan, not a
// parse: parsing thirty level files would cost a replay's start some 50 ms,
// and a name this misses (one spelt with escapes) is still read by the
// scene's loading; the digest only has to be the same for the same files.
void NamedAssets(const std::string& text, std::vector<std::string>& out) {
  static const std::string key = "\"asset\"";
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + key.size())) {
    std::size_t i = at + key.size();
    auto skipSpace = [&] {
      while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '\r' || text[i] == '\t')) ++i;
    };
    skipSpace();
    if (i >= text.size() || text[i] != ':') continue;
    ++i;
    skipSpace();
    if (i >= text.size() || text[i] != '"') continue;
    const std::size_t end = text.find('"', i + 1);
    if (end == std::string::npos) break;
    const std::string name = text.substr(i + 1, end - i - 1);
    if (name.ends_with(".json")) out.push_back(name);
  }
}

}  // namespace

std::string DataDigest(const std::string& assetRoot, const std::string& scene) {
  // Asset path -> bytes (absent: the file could not be read).
  std::map<std::string, std::optional<std::string>> files;
  std::vector<std::string> pending{scene};
  while (!pending.empty()) {
    const std::string name = pending.back();
    pending.pop_back();
    if (files.count(name)) continue;
    const std::string full = !name.empty() && name[0] == '/' ? name : assetRoot + "/" + name;
    std::ifstream in(full, std::ios::binary);
    if (!in) {
      files[name] = std::nullopt;
      continue;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    NamedAssets(bytes, pending);
    files[name] = std::move(bytes);
  }
  Fnv1a digest;
  for (const auto& [name, bytes] : files) {
    digest.AddField(name);
    digest.AddField(bytes ? "file" : "missing");
    if (bytes) digest.AddField(*bytes);
  }
  char text[32];
  std::snprintf(text, sizeof text, "fnv1a64:%016llx", static_cast<unsigned long long>(digest.hash));
  return text;
}

}  // namespace app
