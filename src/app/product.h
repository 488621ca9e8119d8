#pragma once
// The product's name, said once: the window title, the per-user data folder
// of the store and the screenshots (SDL's organisation and application).

namespace app {

inline constexpr const char* kProductName = "Tracklayer";

}  // namespace app
