#pragma once
// Where the application keeps its per-user files, and what it is called.
//
// DataFolder() is SDL's preference path for the product (the folder the
// preference store lives in, ending with a separator), unless a test or a
// tool set another with SetDataFolder. The product name is set once at
// start-up by the executable.

#include <string>

namespace eng {

void SetProductName(std::string name);
const std::string& ProductName();  // "" until set

// Throws std::runtime_error when the system gives no per-user folder.
std::string DataFolder();
// "" returns to SDL's folder.
void SetDataFolder(std::string folder);

}  // namespace eng
