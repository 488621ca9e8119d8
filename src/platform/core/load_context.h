#pragma once
// What reading one document needs besides the JSON itself: the refusal that
// names the file, object and field, references resolved once the whole
// document exists, and the old-to-copy table of an Instantiate. JSON is only
// declared here, so the field tables (field_ops.h) need no parser.

#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

class GameObject;
class Object;
class Transform;

// A refused document: the message names the file, the object path and the field.
class SceneLoadError : public std::runtime_error {
public:
  explicit SceneLoadError(const std::string& what) : std::runtime_error(what) {}
};

// Old object -> copy, filled while instantiating a subtree.
class RemapTable {
public:
  void Add(const Object* from, Object* to) { map_[from] = to; }
  // The copy of `p`, or `p` itself when it lies outside the copied subtree.
  // T must derive from Object.
  template <class T>
  T* Map(T* p) const {
    if (!p) return p;
    auto it = map_.find(p);
    return it == map_.end() ? p : static_cast<T*>(it->second);
  }
  Transform* Map(Transform* t) const;

private:
  std::unordered_map<const Object*, Object*> map_;
};

// Error context and deferred reference resolution for one document load.
class LoadContext {
public:
  virtual ~LoadContext() = default;

  [[noreturn]] void Fail(const std::string& problem) const;
  std::string Where() const;

  // Nested field names ("pools[2].template") for error messages.
  class FieldScope {
  public:
    FieldScope(LoadContext& ctx, const std::string& name) : ctx_(ctx) { ctx_.fieldPath_.push_back(name); }
    // An array element, "[index]".
    FieldScope(LoadContext& ctx, std::size_t index);
    ~FieldScope() { ctx_.fieldPath_.pop_back(); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

  private:
    LoadContext& ctx_;
  };
  class ObjectScope {
  public:
    ObjectScope(LoadContext& ctx, const std::string& name) : ctx_(ctx) { ctx_.objectPath_.push_back(name); }
    ~ObjectScope() { ctx_.objectPath_.pop_back(); }
    ObjectScope(const ObjectScope&) = delete;
    ObjectScope& operator=(const ObjectScope&) = delete;

  private:
    LoadContext& ctx_;
  };

  // Resolution returns an empty string on success or a problem to report.
  using Resolver = std::function<std::string(GameObject*)>;
  // Records a reference to resolve once the whole document exists; asset
  // references resolve at once. null resolves to nullptr.
  void DeferRef(const nlohmann::json& value, Resolver resolve);
  // Reads a JSON data file under assets/ (for struct fields given as {"asset": ...}).
  virtual nlohmann::json LoadDataAsset(const std::string& path) = 0;
  // Where the scene loads its templates on demand: what loads the template
  // `path` later (see template_asset.h); empty where it loads them now.
  virtual std::function<GameObject*()> DeferTemplateAsset(const std::string& /*path*/) { return {}; }

protected:
  virtual GameObject* LoadTemplateAsset(const std::string& path) = 0;
  virtual GameObject* FindByPath(const std::string& path) const = 0;
  void ResolveDeferred();

  std::string file_;

private:
  struct Pending {
    std::string path;
    std::string where;
    Resolver resolve;
  };
  std::vector<std::string> objectPath_;
  std::vector<std::string> fieldPath_;
  std::vector<Pending> pending_;
};

}  // namespace eng
