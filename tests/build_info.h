#pragma once
// What the tests need to know of the build they run in: where it put the
// game's executable, the checkout's assets and the Java stand-ins, and how
// much slower than a release build it runs. Defined in one file the build
// generates (build/generated/build_info.cpp), so the absolute paths of a
// clone are compiled into that object alone and every other test object is
// the same in any clone (a compiler cache shares them).

namespace build_info {

extern const char* const kTracklayer;   // the tracklayer executable
extern const char* const kAssetDir;     // the checkout's assets/ folder
extern const char* const kStandinsJar;  // the Java stand-ins' jar; "" without a JDK
// Waits for a process or a window are this many times longer (the sanitizer
// build's is TRACKLAYER_TEST_TIME_SCALE, as its CTest time-outs are).
extern const double kTimeScale;

}  // namespace build_info
