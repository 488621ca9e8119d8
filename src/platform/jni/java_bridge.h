#pragma once
// Calls into a Java runtime through JNI, for the platform services that only
// Java offers (a phone's vibrator). Main thread only: the bridge keeps the
// JNIEnv of the thread that made it.
//
//   eng::JavaBridge java(env);
//   eng::JavaRef cls = java.FindClass("android.os.VibrationEffect");
//   eng::JavaRef effect = java.CallStaticObjectMethod(cls, "createOneShot",
//       "(JI)Landroid/os/VibrationEffect;", {jlong{20}, jint{40}});
//
// Every call checks the Java exception state: a pending exception is cleared
// and thrown as JavaError (JavaNullHandle for a null handle or a Java
// NullPointerException). Arguments are checked against the signature before
// the call, since a mismatch would otherwise corrupt the Java stack.

#include <jni.h>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/jni/java_ref.h"

namespace eng {

class JavaError : public std::runtime_error {
public:
  JavaError(const std::string& what, std::string throwableClass, std::string stackTrace)
      : std::runtime_error(what), throwableClass_(std::move(throwableClass)), stackTrace_(std::move(stackTrace)) {}
  // The Java class of the failure ("java.lang.IllegalStateException"), or
  // empty when it arose on this side of the bridge.
  const std::string& ThrowableClass() const { return throwableClass_; }
  const std::string& StackTrace() const { return stackTrace_; }

private:
  std::string throwableClass_;
  std::string stackTrace_;
};

class JavaNullHandle : public JavaError {
public:
  using JavaError::JavaError;
};

// One argument: a primitive long or int, an array of them, a text (passed as
// java.lang.String) or an object handle. Arrays and texts become new Java
// objects that live for the call only.
using JavaArg = std::variant<jlong, jint, std::vector<jlong>, std::vector<jint>, std::string, JavaRef>;
using JavaArgs = std::initializer_list<JavaArg>;

class JavaBridge {
public:
  explicit JavaBridge(JNIEnv* env);

  // `name` with dots or slashes: "android.os.VibrationEffect".
  JavaRef FindClass(std::string_view name) const;
  // Empty when the class does not exist; other failures still throw.
  JavaRef TryFindClass(std::string_view name) const;

  JavaRef GetStaticObjectField(const JavaRef& cls, const char* name, const char* signature) const;
  JavaRef CallStaticObjectMethod(const JavaRef& cls, const char* name, const char* signature, JavaArgs args = {}) const;
  void CallStaticVoidMethod(const JavaRef& cls, const char* name, const char* signature, JavaArgs args = {}) const;
  JavaRef CallObjectMethod(const JavaRef& object, const char* name, const char* signature, JavaArgs args = {}) const;
  void CallVoidMethod(const JavaRef& object, const char* name, const char* signature, JavaArgs args = {}) const;

  JNIEnv* Env() const { return env_; }

private:
  enum class CallKind { StaticObject, StaticVoid, Object, Void };
  JavaRef Invoke(CallKind kind, jobject target, const char* name, const char* signature, JavaArgs args) const;
  // Throws the pending Java exception, if any, as a JavaError.
  void ThrowPending(const std::string& during) const;
  JavaRef MakeGlobal(jobject local) const;

  JNIEnv* env_;
};

// The parameter types of a method signature, one descriptor each:
// "([J[II)V" gives "[J", "[I", "I". Throws std::invalid_argument when malformed.
std::vector<std::string> JavaParameterTypes(std::string_view signature);

}  // namespace eng
