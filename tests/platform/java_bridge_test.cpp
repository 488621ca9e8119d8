// The Java bridge against a real JVM: lookups, calls with each kind of
// argument, and failures that come back as C++ exceptions with nothing left
// pending on the Java side.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "java_vm.h"

#if defined(TRACKLAYER_HAS_JNI)
#include "platform/jni/java_bridge.h"

namespace {

using eng::JavaArg;
using eng::JavaBridge;
using eng::JavaError;
using eng::JavaNullHandle;
using eng::JavaRef;

// Copies the characters before releasing them, since the buffer belongs to the JVM and may not be
// read after the release. The cast is unchecked: the reference must be a non-null
// java.lang.String.
std::string Text(JNIEnv* env, const JavaRef& text) {
  const char* chars = env->GetStringUTFChars(static_cast<jstring>(text.Get()), nullptr);
  std::string result(chars);
  env->ReleaseStringUTFChars(static_cast<jstring>(text.Get()), chars);
  return result;
}

// Gives a test its own bridge over the JVM's environment, and checks after the test that no Java
// exception was left behind.
class JavaBridgeTest : public ::testing::Test {
protected:
  void SetUp() override {
    env_ = TestJavaEnv();
    // The skip returns from SetUp at once, so the test body does not run and never touches the
    // empty java_.
    if (!env_) GTEST_SKIP() << TestJavaProblem();
    java_.emplace(env_);
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp, when there is no environment to ask.
    if (env_) {
      // JNI permits only a few calls while an exception is pending, so one left over would upset
      // whatever uses this thread's environment next.
      EXPECT_FALSE(env_->ExceptionCheck()) << "a Java exception was left pending";
    }
  }

  JNIEnv* env_ = nullptr;
  // Optional because the bridge needs an environment that is not known before SetUp.
  std::optional<JavaBridge> java_;
};

// Plain string work with no JVM needed, hence TEST and not the fixture.
TEST(JavaParameterTypes, SplitsSignatures) {
  using Types = std::vector<std::string>;
  EXPECT_EQ(eng::JavaParameterTypes("()V"), Types{});
  EXPECT_EQ(eng::JavaParameterTypes("(JI)Landroid/os/VibrationEffect;"), (Types{"J", "I"}));
  // An array's brackets stay with its element type, so "[J[II" splits into three parameters and
  // not five.
  EXPECT_EQ(eng::JavaParameterTypes("([J[II)V"), (Types{"[J", "[I", "I"}));
  EXPECT_EQ(eng::JavaParameterTypes("(Ljava/lang/String;[[Ljava/lang/Object;Z)V"),
            (Types{"Ljava/lang/String;", "[[Ljava/lang/Object;", "Z"}));
  // In order: nothing, no parameter list, no closing parenthesis, a class name without its
  // semicolon, an unknown type letter, and an array without an element type.
  for (const char* bad : {"", "V", "(J", "(Ljava/lang/String)V", "(Q)V", "([)V"})
    EXPECT_THROW(eng::JavaParameterTypes(bad), std::invalid_argument) << bad;
}

TEST_F(JavaBridgeTest, CallsWithEachKindOfArgument) {
  const JavaRef strings = java_->FindClass("java.lang.String");
  // Class names may be written with slashes as well as dots.
  const JavaRef arrays = java_->FindClass("java/util/Arrays");
  const JavaRef longs = java_->FindClass("java.lang.Long");
  struct Case {
    const JavaRef* cls;
    const char* name;
    const char* signature;
    JavaArg arg;
    std::string expected;
  };
  // The long value does not fit in 32 bits, so a truncated argument would show in the text. The
  // empty int array must arrive as an array of length 0, not as null. A C++ string is accepted
  // where the signature asks for Object.
  const std::vector<Case> cases = {
      {&longs, "toString", "(J)Ljava/lang/String;", jlong{-5000000000}, "-5000000000"},
      {&strings, "valueOf", "(I)Ljava/lang/String;", jint{40}, "40"},
      {&arrays, "toString", "([J)Ljava/lang/String;", std::vector<jlong>{0, 20, 20, 80}, "[0, 20, 20, 80]"},
      {&arrays, "toString", "([I)Ljava/lang/String;", std::vector<jint>{}, "[]"},
      {&strings, "valueOf", "(Ljava/lang/Object;)Ljava/lang/String;", std::string("vibrator"), "vibrator"},
  };
  for (const Case& c : cases) {
    const JavaRef result = java_->CallStaticObjectMethod(*c.cls, c.name, c.signature, {c.arg});
    EXPECT_EQ(Text(env_, result), c.expected) << c.name << c.signature;
  }
  // An object handle as the argument, and an instance method.
  const JavaRef text = java_->CallStaticObjectMethod(strings, "valueOf", "(I)Ljava/lang/String;", {jint{7}});
  const JavaRef same = java_->CallStaticObjectMethod(strings, "valueOf", "(Ljava/lang/Object;)Ljava/lang/String;", {text});
  // The handle from one call serves as argument and then as target of the next: "7" passes through
  // valueOf unchanged and concat makes it "7!".
  EXPECT_EQ(Text(env_, java_->CallObjectMethod(same, "concat", "(Ljava/lang/String;)Ljava/lang/String;", {std::string("!")})), "7!");
}

TEST_F(JavaBridgeTest, ReadsStaticFieldsAndVoidCalls) {
  const JavaRef system = java_->FindClass("java.lang.System");
  const JavaRef out = java_->GetStaticObjectField(system, "out", "Ljava/io/PrintStream;");
  // Fatal, because calling a method on an empty handle throws.
  ASSERT_TRUE(out);
  java_->CallVoidMethod(out, "flush", "()V");
  java_->CallStaticVoidMethod(java_->FindClass("tracklayer.standin.Stage"), "set", "(Ljava/lang/String;)V", {std::string("no activity")});
  const JavaRef player = java_->FindClass("tracklayer.standin.Player");
  // A field that holds null reads as an empty JavaRef without an error. An unknown field or an
  // empty class handle throws instead.
  EXPECT_FALSE(java_->GetStaticObjectField(player, "currentActivity", "Landroid/app/Activity;"));
}

TEST_F(JavaBridgeTest, MissingClassesAndMethods) {
  // The Try form reports a missing class as an empty handle, and TearDown checks that the
  // exception behind it was cleared.
  EXPECT_FALSE(java_->TryFindClass("tracklayer.standin.NoSuchClass"));
  try {
    java_->FindClass("tracklayer.standin.NoSuchClass");
    FAIL() << "found a class that does not exist";
  } catch (const JavaError& e) {
    EXPECT_EQ(e.ThrowableClass(), "java.lang.NoClassDefFoundError");
  }
  const JavaRef strings = java_->FindClass("java.lang.String");
  // JNI matches the return type too: String.valueOf(long) returns String, so asking for Object
  // finds no method.
  EXPECT_THROW(java_->CallStaticObjectMethod(strings, "valueOf", "(J)Ljava/lang/Object;", {jlong{1}}), JavaError);
  EXPECT_THROW(java_->GetStaticObjectField(strings, "noSuchField", "Ljava/lang/Object;"), JavaError);
}

TEST_F(JavaBridgeTest, JavaExceptionsBecomeErrorsWithTheirStackTrace) {
  const JavaRef integers = java_->FindClass("java.lang.Integer");
  // The JavaNullHandle handler stands first so that the more specific error is not taken for an
  // ordinary JavaError.
  try {
    java_->CallStaticObjectMethod(integers, "valueOf", "(Ljava/lang/String;)Ljava/lang/Integer;", {std::string("2x9")});
    FAIL() << "no failure for an unparsable number";
  } catch (const JavaNullHandle&) {
    FAIL() << "a number format failure is not a null handle";
  } catch (const JavaError& e) {
    EXPECT_EQ(e.ThrowableClass(), "java.lang.NumberFormatException");
    EXPECT_NE(std::string(e.what()).find("2x9"), std::string::npos) << e.what();
    // Integer.valueOf calls parseInt, so this frame shows that the trace reaches the place of the
    // throw and not just the method called. The "java.base/" prefix needs a JVM with modules.
    EXPECT_NE(e.StackTrace().find("at java.base/java.lang.Integer.parseInt"), std::string::npos) << e.StackTrace();
  }
}

TEST_F(JavaBridgeTest, NullHandlesAndJavaNullPointersAreNullHandleErrors) {
  const JavaRef objects = java_->FindClass("java.util.Objects");
  try {
    // An empty handle is allowed as an argument and arrives as Java null, so here it is Java that
    // throws.
    java_->CallStaticObjectMethod(objects, "requireNonNull", "(Ljava/lang/Object;)Ljava/lang/Object;", {JavaRef{}});
    FAIL() << "requireNonNull(null) passed";
  } catch (const JavaNullHandle& e) {
    EXPECT_EQ(e.ThrowableClass(), "java.lang.NullPointerException");
  }
  // As a target an empty handle has no object or class to look the method up on. JNI does not
  // promise to check for that, so the error has to come from the bridge.
  EXPECT_THROW(java_->CallVoidMethod(JavaRef{}, "cancel", "()V"), JavaNullHandle);
  EXPECT_THROW(java_->CallStaticObjectMethod(JavaRef{}, "createOneShot", "(JI)Ljava/lang/Object;", {jlong{20}, jint{40}}),
               JavaNullHandle);
  EXPECT_THROW(java_->GetStaticObjectField(JavaRef{}, "currentActivity", "Landroid/app/Activity;"), JavaNullHandle);
}

// A mismatch would hand the JVM a wrong-sized value: refused before the call.
TEST_F(JavaBridgeTest, ArgumentsMustMatchTheSignature) {
  const JavaRef longs = java_->FindClass("java.lang.Long");
  // An int is not widened to a long, though the value would fit. Wrong counts and wrong kinds are
  // refused the same way, with invalid_argument rather than JavaError, since Java never saw the
  // call.
  EXPECT_THROW(java_->CallStaticObjectMethod(longs, "toString", "(J)Ljava/lang/String;", {jint{20}}), std::invalid_argument);
  EXPECT_THROW(java_->CallStaticObjectMethod(longs, "toString", "(J)Ljava/lang/String;"), std::invalid_argument);
  EXPECT_THROW(java_->CallStaticObjectMethod(longs, "toString", "(J)Ljava/lang/String;", {jlong{1}, jlong{2}}),
               std::invalid_argument);
  EXPECT_THROW(java_->CallStaticObjectMethod(longs, "valueOf", "(Ljava/lang/String;)Ljava/lang/Long;", {std::vector<jlong>{1}}),
               std::invalid_argument);
}

}  // namespace

#else

// Keeps the suite visible in builds without JNI, as a skip with its reason.
TEST(JavaBridgeTest, NeedsAJdk) { GTEST_SKIP() << TestJavaProblem(); }

#endif
