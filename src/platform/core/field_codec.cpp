#include "platform/core/field_codec.h"

#include <cmath>
#include <limits>

namespace eng {

std::string LoadContext::Where() const {
  std::string w = file_;
  if (!objectPath_.empty()) {
    w += ": object \"";
    for (size_t i = 0; i < objectPath_.size(); ++i) w += (i ? "/" : "") + objectPath_[i];
    w += "\"";
  }
  if (!fieldPath_.empty()) {
    w += ": field \"";
    for (size_t i = 0; i < fieldPath_.size(); ++i) {
      const bool index = !fieldPath_[i].empty() && fieldPath_[i][0] == '[';
      w += (i && !index ? "." : "") + fieldPath_[i];
    }
    w += "\"";
  }
  return w;
}

void LoadContext::Fail(const std::string& problem) const { throw SceneLoadError(Where() + ": " + problem); }

void LoadContext::DeferRef(const nlohmann::json& value, Resolver resolve) {
  if (value.is_null()) {
    resolve(nullptr);
    return;
  }
  if (value.is_object() && value.size() == 1 && value.contains("asset") && value["asset"].is_string()) {
    GameObject* t = LoadTemplateAsset(value["asset"].get<std::string>());
    const std::string problem = resolve(t);
    if (!problem.empty()) Fail(problem);
    return;
  }
  if (value.is_object() && value.size() == 1 && value.contains("ref") && value["ref"].is_string()) {
    pending_.push_back(Pending{value["ref"].get<std::string>(), Where(), std::move(resolve)});
    return;
  }
  Fail("expected a reference: null, {\"ref\": \"Root/Child\"} or {\"asset\": \"file.json\"}");
}

void LoadContext::ResolveDeferred() {
  auto pending = std::move(pending_);
  pending_.clear();
  for (Pending& p : pending) {
    GameObject* go = FindByPath(p.path);
    if (!go) throw SceneLoadError(p.where + ": reference \"" + p.path + "\" names no object in this document");
    const std::string problem = p.resolve(go);
    if (!problem.empty()) throw SceneLoadError(p.where + ": " + problem);
  }
}

namespace codec {

float Number(const nlohmann::json& j, const LoadContext& ctx) {
  if (!j.is_number()) ctx.Fail("expected a number");
  const double d = j.get<double>();
  if (!std::isfinite(d)) ctx.Fail("expected a finite number");
  if (std::fabs(d) > std::numeric_limits<float>::max()) ctx.Fail("number out of range");
  return static_cast<float>(d);
}

int Integer(const nlohmann::json& j, const LoadContext& ctx) {
  if (!j.is_number_integer()) {
    if (j.is_number_float()) {
      const double d = j.get<double>();
      if (std::floor(d) == d && std::fabs(d) < 2e9) return static_cast<int>(d);
    }
    ctx.Fail("expected an integer");
  }
  // Read through double-free paths: an unsigned value beyond long long would
  // wrap (4294967304 must not read as 8).
  if (j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
    ctx.Fail("integer out of range");
  const auto v = j.get<long long>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) ctx.Fail("integer out of range");
  return static_cast<int>(v);
}

}  // namespace codec
}  // namespace eng
