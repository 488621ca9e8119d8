#pragma once
// One embedded JVM for the whole test process (a process can create only
// one), with the Java stand-ins on its class path. CTest runs each test in
// a process of its own, so most tests start a fresh JVM; run all at once,
// they share it and each resets the stand-ins first.
//
//   JNIEnv* env = TestJavaEnv();
//   if (!env) GTEST_SKIP() << TestJavaProblem();

#include <string>

#if defined(TRACKLAYER_HAS_JNI) && defined(TRACKLAYER_LIBJVM)
#include <dlfcn.h>
#include <jni.h>

#include "build_info.h"

struct TestJava {
  JNIEnv* env = nullptr;
  std::string problem;
};

inline const TestJava& StartTestJava() {
  static const TestJava java = [] {
    TestJava result;
    void* lib = dlopen(TRACKLAYER_LIBJVM, RTLD_NOW | RTLD_GLOBAL);
    if (!lib) {
      result.problem = std::string("no JVM can be loaded: ") + dlerror();
      return result;
    }
    using CreateJavaVM = jint (*)(JavaVM**, void**, void*);
    const auto create = reinterpret_cast<CreateJavaVM>(dlsym(lib, "JNI_CreateJavaVM"));
    if (!create) {
      result.problem = std::string(TRACKLAYER_LIBJVM) + " has no JNI_CreateJavaVM";
      return result;
    }
    std::string classPath = std::string("-Djava.class.path=") + build_info::kStandinsJar;
    std::string heap = "-Xmx64m";
    std::string gc = "-XX:+UseSerialGC";
    std::string noSignals = "-Xrs";  // leave SIGINT and SIGTERM to the test runner
    JavaVMOption options[] = {{classPath.data(), nullptr}, {heap.data(), nullptr}, {gc.data(), nullptr}, {noSignals.data(), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 4;
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    void* env = nullptr;
    if (create(&vm, &env, &args) != JNI_OK) {
      result.problem = "the JVM did not start";
      return result;
    }
    result.env = static_cast<JNIEnv*>(env);
    return result;
  }();
  return java;
}

inline JNIEnv* TestJavaEnv() { return StartTestJava().env; }
inline std::string TestJavaProblem() { return "skipped, " + StartTestJava().problem; }

#else

struct JNIEnv_;
inline JNIEnv_* TestJavaEnv() { return nullptr; }
inline std::string TestJavaProblem() {
  return "skipped: the build found no complete JDK (jni.h, javac and libjvm.so), so there is no JVM to test the Java bridge against";
}

#endif
