#pragma once
// Which kind of build this is, for the few places that differ: the browser
// build (emscripten: WebGL 2, frames driven by the page) or the desktop one.

namespace eng {

#ifdef __EMSCRIPTEN__
inline constexpr bool kInBrowser = true;
#else
inline constexpr bool kInBrowser = false;
#endif

}  // namespace eng
