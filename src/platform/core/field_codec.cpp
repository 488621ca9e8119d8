/*
 * Does the checking and converting that the field tables share: JSON values are validated and
 * turned into C++ values, and problems are reported with the place where they occurred. A table's
 * read function calls in here with a LoadContext, whose object and field paths grow as reading
 * descends. References may name objects not yet read, so DeferRef queues them and ResolveDeferred
 * binds them afterwards. Until then the fields being filled must stay at the same address, because
 * the queued resolvers write straight into them.
 */
#include "platform/core/field_codec.h"

#include <cmath>
#include <limits>

namespace eng {

// The table is keyed by game object, so a transform is looked up through its owner and the
// counterpart's transform is returned. An object missing from the table keeps its original
// reference, which is how references leading outside the copied subtree survive.
Transform* RemapTable::Map(Transform* t) const {
  if (!t) return t;
  auto it = map_.find(&t->GetGameObject());
  return it == map_.end() ? t : &static_cast<GameObject*>(it->second)->GetTransform();
}

// Built by appending: GCC 12 at -O2 warns falsely (-Wrestrict) on
// "[" + std::to_string(i) once inlined.
LoadContext::FieldScope::FieldScope(LoadContext& ctx, std::size_t index) : ctx_(ctx) {
  // The leading '[' is what Where() looks for to leave out the dot before an index.
  std::string name = "[";
  name += std::to_string(index);
  name += ']';
  ctx_.fieldPath_.push_back(std::move(name));
}

// With object path Root, Child and field path waves, [2], delay in a.json, this gives: a.json:
// object "Root/Child": field "waves[2].delay". Empty paths are left out entirely.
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

// Null and asset references are settled at once; only the {"ref"} form waits. Each form must be
// the object's single key, so an extra key is refused.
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
    // Where() is taken now, since a failure in ResolveDeferred is reported after reading has moved
    // on from this field.
    pending_.push_back(Pending{value["ref"].get<std::string>(), Where(), std::move(resolve)});
    return;
  }
  Fail("expected a reference: null, {\"ref\": \"Root/Child\"} or {\"asset\": \"file.json\"}");
}

void LoadContext::ResolveDeferred() {
  // The queue is moved out first, so that anything queued while resolving cannot disturb the loop.
  auto pending = std::move(pending_);
  pending_.clear();
  for (Pending& p : pending) {
    GameObject* go = FindByPath(p.path);
    // Thrown directly rather than through Fail, which would report the current place instead of
    // the saved one.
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
  // Checked before narrowing, because converting a double beyond float's range is undefined: 1e39
  // is refused here.
  if (std::fabs(d) > std::numeric_limits<float>::max()) ctx.Fail("number out of range");
  return static_cast<float>(d);
}

int Integer(const nlohmann::json& j, const LoadContext& ctx) {
  if (!j.is_number_integer()) {
    if (j.is_number_float()) {
      const double d = j.get<double>();
      // A whole number written as a float is accepted, so 3.0 reads as 3 while 3.5 is refused. The
      // 2e9 bound keeps the cast inside int.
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

int EnumIndex(const nlohmann::json& j, const char* const* names, std::size_t count, const LoadContext& ctx) {
  if (j.is_string()) {
    const std::string& name = j.get_ref<const std::string&>();
    for (std::size_t i = 0; i < count; ++i)
      if (name == names[i]) return static_cast<int>(i);
    ctx.Fail("unknown value \"" + name + "\"");
  }
  // The position in the name table is the value. With three names, 3 is refused as out of range
  // 0-2, and negatives are caught before the unsigned cast.
  const int n = Integer(j, ctx);
  if (n < 0 || static_cast<std::size_t>(n) >= count)
    ctx.Fail("enum value " + std::to_string(n) + " out of range 0-" + std::to_string(count - 1));
  return n;
}

void WriteInt(nlohmann::json& out, int v) { out = v; }

std::size_t ArraySize(const nlohmann::json& j, const LoadContext& ctx) {
  if (!j.is_array()) ctx.Fail("expected an array");
  return j.size();
}

void ReadElement(const nlohmann::json& array, std::size_t i, void* field, const FieldOps& ops, LoadContext& ctx) {
  // Adds "[i]" to the field path, so a failure inside the element names its index.
  LoadContext::FieldScope scope(ctx, i);
  ops.read(field, array[i], ctx);
}

void MakeArray(nlohmann::json& out) { out = nlohmann::json::array(); }

// The returned reference points into the array's storage, so it must be written before the next
// append.
nlohmann::json& Append(nlohmann::json& array) {
  array.push_back(nullptr);
  return array.back();
}

void WriteRef(nlohmann::json& out, const GameObject* go) {
  out = go ? nlohmann::json{{"ref", go->Name()}} : nlohmann::json();
}

void ReadStruct(const nlohmann::json& jIn, void* record, const StructDesc& desc, LoadContext& ctx) {
  nlohmann::json loaded;
  const nlohmann::json* j = &jIn;
  // A lone "asset" key holding a string means the record lives in another file. The loaded
  // document is not checked for a further redirection, and it has to outlive the loop that reads
  // through j.
  if (jIn.is_object() && jIn.size() == 1 && jIn.contains("asset") && jIn["asset"].is_string()) {
    loaded = ctx.LoadDataAsset(jIn["asset"].get<std::string>());
    j = &loaded;
  }
  if (!j->is_object()) ctx.Fail("expected an object");
  // Driven by the keys present: a field the JSON omits keeps the value the record already had, and
  // an unknown key stops the load.
  for (auto it = j->begin(); it != j->end(); ++it) {
    const StructField* f = nullptr;
    for (const StructField& cand : desc.fields)
      if (cand.name == it.key()) f = &cand;
    if (!f) ctx.Fail("unknown field \"" + it.key() + "\"");
    LoadContext::FieldScope scope(ctx, it.key());
    f->ops->read(f->member.At(record), it.value(), ctx);
  }
  // A record may check its own values: a non-empty answer refuses the document.
  if (desc.validate) {
    // Runs once all keys are read, but references still in the queue are not bound yet, so a
    // record cannot judge them here.
    const std::string problem = desc.validate(record);
    if (!problem.empty()) ctx.Fail(problem);
  }
}

void WriteStruct(nlohmann::json& out, const void* record, const StructDesc& desc) {
  out = nlohmann::json::object();
  // At() only takes a mutable pointer; the write function takes the field as const. Indexing by
  // name creates the null entry it expects to fill.
  for (const StructField& f : desc.fields) f.ops->write(f.member.At(const_cast<void*>(record)), out[f.name]);
}

}  // namespace codec

// These match the extern template declarations in field_ops.h. A type declared there but not
// instantiated here fails at link time.
template struct FieldOpsOf<bool>;
template struct FieldOpsOf<int>;
template struct FieldOpsOf<float>;
template struct FieldOpsOf<double>;
template struct FieldOpsOf<std::string>;
template struct FieldOpsOf<Vec2>;
template struct FieldOpsOf<Vec3>;
template struct FieldOpsOf<Vec4>;
template struct FieldOpsOf<Quat>;
template struct FieldOpsOf<Ref<GameObject>>;
template struct FieldOpsOf<Ref<Transform>>;
template struct FieldOpsOf<TemplateAsset>;

}  // namespace eng
