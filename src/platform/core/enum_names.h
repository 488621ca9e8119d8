#pragma once
// Optional names for an enum read from scene data. Specialise with
//   static constexpr std::array<const char*, N> kNames = {...};  (index = value)
// Kept apart from the field codec so that a header naming its enum's values
// pulls in nothing else.

namespace eng {

template <class E>
struct EnumNames {};

}  // namespace eng
