#pragma once
// A handle to a Java object or class that stays valid across calls (a JNI
// global reference). Copies share the one reference; the last copy deletes
// it. Empty means null. Free of jni.h, so game headers can hold handles on
// builds without a JDK.

#include <memory>

class _jobject;

namespace eng {

class JavaRef {
public:
  JavaRef() = default;
  _jobject* Get() const { return ref_.get(); }
  explicit operator bool() const { return ref_ != nullptr; }

private:
  friend class JavaBridge;
  explicit JavaRef(std::shared_ptr<_jobject> ref) : ref_(std::move(ref)) {}
  std::shared_ptr<_jobject> ref_;
};

}  // namespace eng
