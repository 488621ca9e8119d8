#include "app/data_digest.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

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

// The {"asset": "....json"} names in a document, with a stack of its own:
// data files may nest deeper than the call stack would go.
void NamedAssets(const nlohmann::json& doc, std::vector<std::string>& out) {
  std::vector<const nlohmann::json*> pending{&doc};
  while (!pending.empty()) {
    const nlohmann::json& j = *pending.back();
    pending.pop_back();
    if (j.is_object() && j.size() == 1 && j.contains("asset") && j["asset"].is_string()) {
      const std::string& name = j["asset"].get_ref<const std::string&>();
      if (name.ends_with(".json")) out.push_back(name);
    } else if (j.is_structured()) {
      for (const auto& child : j) pending.push_back(&child);
    }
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
    const nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, false);
    if (!doc.is_discarded()) NamedAssets(doc, pending);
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
