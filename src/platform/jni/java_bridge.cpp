/*
 * Wraps JNI lookups and calls so that objects come back as global handles and Java exceptions as
 * C++ ones. The four call methods all go through Invoke, which parses the signature, converts the
 * arguments, makes the call and passes the result to MakeGlobal. Where a JNI step may have raised,
 * ThrowPending clears the exception, describes it with the text helpers and throws. Those helpers
 * give empty text when they fail to get any, so the error being reported is still the first one.
 */
#include "platform/jni/java_bridge.h"

#include <algorithm>
#include <utility>

namespace eng {

namespace {

std::string Text(JNIEnv* env, jstring text) {
  if (!text) return {};
  const char* chars = env->GetStringUTFChars(text, nullptr);
  if (!chars) return {};
  // Copied before the release, because the characters belong to the JVM and may not be read after
  // it.
  std::string result(chars);
  env->ReleaseStringUTFChars(text, chars);
  return result;
}

// Calls a no-argument method returning a String; empty on any failure, so
// describing a failure never raises another one.
std::string CallText(JNIEnv* env, jobject object, const char* name) {
  jclass cls = env->GetObjectClass(object);
  jmethodID method = cls ? env->GetMethodID(cls, name, "()Ljava/lang/String;") : nullptr;
  jstring text = method ? static_cast<jstring>(env->CallObjectMethod(object, method)) : nullptr;
  // A missing method and one that throws both leave an exception pending, and most JNI functions
  // may not be called until it is cleared.
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    text = nullptr;
  }
  std::string result = Text(env, text);
  env->DeleteLocalRef(text);
  env->DeleteLocalRef(cls);
  return result;
}

std::string ClassName(JNIEnv* env, jthrowable throwable) {
  jclass cls = env->GetObjectClass(throwable);
  // The class object is itself a Java object, so this runs Class.getName on it and gives the
  // dotted form, such as "java.lang.IllegalStateException".
  std::string name = CallText(env, cls, "getName");
  env->DeleteLocalRef(cls);
  return name;
}

// What printStackTrace would print, through a java.io.StringWriter.
std::string StackTrace(JNIEnv* env, jthrowable throwable) {
  std::string trace;
  // Up to seven references live in this frame at once: three classes, the writer, the printer, and
  // the class and string inside CallText.
  if (env->PushLocalFrame(8) != JNI_OK) {
    env->ExceptionClear();
    return trace;
  }
  jclass writerClass = env->FindClass("java/io/StringWriter");
  jclass printClass = env->FindClass("java/io/PrintWriter");
  jclass throwableClass = env->FindClass("java/lang/Throwable");
  if (writerClass && printClass && throwableClass) {
    jobject writer = env->NewObject(writerClass, env->GetMethodID(writerClass, "<init>", "()V"));
    jobject printer = writer ? env->NewObject(printClass, env->GetMethodID(printClass, "<init>", "(Ljava/io/Writer;)V"), writer) : nullptr;
    if (printer) {
      env->CallVoidMethod(throwable, env->GetMethodID(throwableClass, "printStackTrace", "(Ljava/io/PrintWriter;)V"), printer);
      env->CallVoidMethod(printer, env->GetMethodID(printClass, "flush", "()V"));
      if (!env->ExceptionCheck()) trace = CallText(env, writer, "toString");
    }
  }
  env->ExceptionClear();
  // Releases every reference made since the push; the trace is already a C++ copy.
  env->PopLocalFrame(nullptr);
  return trace;
}

// JNI looks classes up by slashed names: "android.os.VibrationEffect" becomes
// "android/os/VibrationEffect", and a name already slashed passes unchanged.
std::string Slashed(std::string_view name) {
  std::string result(name);
  std::replace(result.begin(), result.end(), '.', '/');
  return result;
}

// Frees the call's local references (converted arguments, results) on
// every way out.
class LocalFrame {
public:
  LocalFrame(JNIEnv* env, jint capacity) : env_(env), pushed_(env->PushLocalFrame(capacity) == JNI_OK) {}
  // Pops only a frame that was really pushed; otherwise it would release the references of an
  // outer frame. Copying is deleted for the same reason, as two owners would pop twice.
  ~LocalFrame() {
    if (pushed_) env_->PopLocalFrame(nullptr);
  }
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;
  bool Pushed() const { return pushed_; }

private:
  JNIEnv* env_;
  bool pushed_;
};

// No Java throwable exists here, so the class name stays empty and a single made-up line serves as
// the trace.
[[noreturn]] void ThrowNull(const char* name, const char* signature) {
  const std::string call = std::string(name) + signature;
  throw JavaNullHandle(call + ": called on a null handle", "", "at " + call + " (null handle, no Java frames)");
}

// Visitor with one overload for each alternative of JavaArg. It fills the jvalue and returns
// whether the C++ type fits the descriptor; nothing is widened, so a jint given for "J" is
// refused.
struct ArgConverter {
  JNIEnv* env;
  const std::string& type;

  bool operator()(jlong value, jvalue& out) const {
    out.j = value;
    return type == "J";
  }
  bool operator()(jint value, jvalue& out) const {
    out.i = value;
    return type == "I";
  }
  bool operator()(const std::vector<jlong>& values, jvalue& out) const {
    if (type != "[J") return false;
    jlongArray array = env->NewLongArray(static_cast<jsize>(values.size()));
    // When the array could not be made, the argument still counts as fitting and the exception
    // stays pending, for Invoke to throw right after the conversion.
    if (array) env->SetLongArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
    out.l = array;
    return true;
  }
  bool operator()(const std::vector<jint>& values, jvalue& out) const {
    if (type != "[I") return false;
    jintArray array = env->NewIntArray(static_cast<jsize>(values.size()));
    if (array) env->SetIntArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
    out.l = array;
    return true;
  }
  bool operator()(const std::string& text, jvalue& out) const {
    if (type.front() != 'L') return false;
    out.l = env->NewStringUTF(text.c_str());
    return true;
  }
  bool operator()(const JavaRef& object, jvalue& out) const {
    // An empty handle is passed on as a Java null.
    out.l = object.Get();
    return type.front() == 'L' || type.front() == '[';
  }
};

}  // namespace

std::vector<std::string> JavaParameterTypes(std::string_view signature) {
  const auto bad = [&] { return std::invalid_argument("malformed Java method signature \"" + std::string(signature) + "\""); };
  if (signature.empty() || signature.front() != '(') throw bad();
  std::vector<std::string> types;
  std::size_t i = 1;
  while (i < signature.size() && signature[i] != ')') {
    // Each pass cuts out one descriptor: any brackets, then a single letter or a class name up to
    // its semicolon. In "([J[II)V" the first pass starts at 1 and ends at 3, giving "[J"; the next
    // two give "[I" and "I". A "V" among the parameters is malformed.
    const std::size_t start = i;
    while (i < signature.size() && signature[i] == '[') ++i;
    if (i >= signature.size()) throw bad();
    if (signature[i] == 'L') {
      i = signature.find(';', i);
      if (i == std::string_view::npos) throw bad();
    } else if (std::string_view("ZBCSIJFD").find(signature[i]) == std::string_view::npos) {
      throw bad();
    }
    ++i;
    types.emplace_back(signature.substr(start, i - start));
  }
  // The loop also ends when the text runs out, which means the closing parenthesis is missing.
  if (i >= signature.size()) throw bad();
  return types;
}

JavaBridge::JavaBridge(JNIEnv* env) : env_(env) {
  if (!env_) throw std::invalid_argument("JavaBridge needs a JNIEnv");
}

void JavaBridge::ThrowPending(const std::string& during) const {
  if (!env_->ExceptionCheck()) return;
  jthrowable throwable = env_->ExceptionOccurred();
  // Must come before the describing calls below, which need a clear exception state; the local
  // reference keeps the throwable reachable.
  env_->ExceptionClear();
  const std::string className = ClassName(env_, throwable);
  const std::string description = CallText(env_, throwable, "toString");
  std::string trace = StackTrace(env_, throwable);
  jclass npe = env_->FindClass("java/lang/NullPointerException");
  // Subclasses of NullPointerException count as well.
  const bool isNull = npe && env_->IsInstanceOf(throwable, npe);
  env_->ExceptionClear();
  env_->DeleteLocalRef(npe);
  env_->DeleteLocalRef(throwable);
  const std::string what = during + ": " + (description.empty() ? className : description);
  if (isNull) throw JavaNullHandle(what, className, std::move(trace));
  throw JavaError(what, className, std::move(trace));
}

// Takes over the local reference and deletes it. Null gives an empty handle, so a Java null and a
// void result look the same to the caller.
JavaRef JavaBridge::MakeGlobal(jobject local) const {
  if (!local) return {};
  jobject global = env_->NewGlobalRef(local);
  env_->DeleteLocalRef(local);
  if (!global) ThrowPending("keeping a Java handle");
  // The deleter keeps the JavaVM and not the JNIEnv, since an env is valid only on its own thread
  // and the last copy may die on another.
  JavaVM* vm = nullptr;
  env_->GetJavaVM(&vm);
  return JavaRef(std::shared_ptr<_jobject>(global, [vm](jobject ref) {
    // A handle outliving its runtime (or its thread) is simply dropped.
    JNIEnv* env = nullptr;
    if (vm && vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) env->DeleteGlobalRef(ref);
  }));
}

JavaRef JavaBridge::FindClass(std::string_view name) const {
  jclass cls = env_->FindClass(Slashed(name).c_str());
  if (!cls) ThrowPending("finding class " + std::string(name));
  if (!cls) throw JavaError("class " + std::string(name) + " not found", "", "");
  return MakeGlobal(cls);
}

JavaRef JavaBridge::TryFindClass(std::string_view name) const {
  try {
    return FindClass(name);
  } catch (const JavaError& e) {
    // These are compared with the dotted name that ThrowPending recorded; any other failure goes
    // on to the caller.
    if (e.ThrowableClass() == "java.lang.NoClassDefFoundError" || e.ThrowableClass() == "java.lang.ClassNotFoundException") return {};
    throw;
  }
}

JavaRef JavaBridge::GetStaticObjectField(const JavaRef& cls, const char* name, const char* signature) const {
  if (!cls) ThrowNull(name, signature);
  const std::string during = std::string("reading static field ") + name;
  jfieldID field = env_->GetStaticFieldID(static_cast<jclass>(cls.Get()), name, signature);
  if (!field) ThrowPending(during);
  jobject value = env_->GetStaticObjectField(static_cast<jclass>(cls.Get()), field);
  ThrowPending(during);
  return MakeGlobal(value);
}

// Looks the method up, converts the arguments and makes the call inside a
// local frame; an object result is made global before the frame goes.
JavaRef JavaBridge::Invoke(CallKind kind, jobject target, const char* name, const char* signature, JavaArgs args) const {
  if (!target) ThrowNull(name, signature);
  // Parsed and counted before any JNI call, so a wrong signature or argument count throws
  // std::invalid_argument, not JavaError.
  const std::vector<std::string> types = JavaParameterTypes(signature);
  const std::string during = std::string("calling ") + name + signature;
  if (types.size() != args.size())
    throw std::invalid_argument(during + ": " + std::to_string(args.size()) + " arguments given");
  const bool isStatic = kind == CallKind::StaticObject || kind == CallKind::StaticVoid;
  // Each argument makes at most one local reference; the extra room covers the class and the
  // result.
  LocalFrame frame(env_, static_cast<jint>(args.size()) + 4);
  if (!frame.Pushed()) ThrowPending(during);
  // For a static call the target is the class itself; otherwise the method is looked up on the
  // object's own runtime class.
  jclass cls = isStatic ? static_cast<jclass>(target) : env_->GetObjectClass(target);
  jmethodID method = isStatic ? env_->GetStaticMethodID(cls, name, signature) : env_->GetMethodID(cls, name, signature);
  if (!method) ThrowPending(during);
  std::vector<jvalue> values(args.size());
  std::size_t i = 0;
  for (const JavaArg& arg : args) {
    const ArgConverter convert{env_, types[i]};
    const bool fits = std::visit([&](const auto& value) { return convert(value, values[i]); }, arg);
    // Positions count from 1: a jint passed to "(J)V" reports that argument 1 does not match J.
    if (!fits) throw std::invalid_argument(during + ": argument " + std::to_string(i + 1) + " does not match " + types[i]);
    ThrowPending(during);  // an array or text that could not be made
    ++i;
  }
  jobject result = nullptr;
  switch (kind) {
    case CallKind::StaticObject: result = env_->CallStaticObjectMethodA(cls, method, values.data()); break;
    case CallKind::StaticVoid: env_->CallStaticVoidMethodA(cls, method, values.data()); break;
    case CallKind::Object: result = env_->CallObjectMethodA(target, method, values.data()); break;
    case CallKind::Void: env_->CallVoidMethodA(target, method, values.data()); break;
  }
  // Checked before the result is used, since a call that threw has no meaningful return value.
  ThrowPending(during);
  return MakeGlobal(result);
}

// An empty handle yields a null target here, which Invoke turns into JavaNullHandle; the other
// three wrappers rely on this too.
JavaRef JavaBridge::CallStaticObjectMethod(const JavaRef& cls, const char* name, const char* signature, JavaArgs args) const {
  return Invoke(CallKind::StaticObject, cls.Get(), name, signature, args);
}

void JavaBridge::CallStaticVoidMethod(const JavaRef& cls, const char* name, const char* signature, JavaArgs args) const {
  Invoke(CallKind::StaticVoid, cls.Get(), name, signature, args);
}

JavaRef JavaBridge::CallObjectMethod(const JavaRef& object, const char* name, const char* signature, JavaArgs args) const {
  return Invoke(CallKind::Object, object.Get(), name, signature, args);
}

void JavaBridge::CallVoidMethod(const JavaRef& object, const char* name, const char* signature, JavaArgs args) const {
  Invoke(CallKind::Void, object.Get(), name, signature, args);
}

}  // namespace eng
