// The glTF reader, compiled with the game rather than taken from the
// prebuilt library: its exceptions must unwind the same way as the game's
// (native WebAssembly exceptions, see CMakeLists.txt), and the two ways do
// not mix in one module.
#define TINYGLTF_IMPLEMENTATION
#include "tiny_gltf.h"
