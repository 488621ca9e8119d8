/*
 * Probes for scenes/main.json at the installed location derived from the running executable, and
 * otherwise returns the source folder as given, without probing it.
 */
#include "platform/data/asset_root.h"

#include <filesystem>
#include <system_error>

namespace eng {
namespace {

bool HoldsAssets(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_regular_file(dir / "scenes" / "main.json", ec);
}

}  // namespace

std::string FindAssetRoot(const std::string& executablePath, const std::string& installedRelative,
                          const std::string& sourceDir) {
  if (!executablePath.empty() && !installedRelative.empty()) {
    // For /opt/g/bin/game and ../share/g this gives /opt/g/share/g. The normalising works on the
    // text alone and does not follow symlinks.
    const std::filesystem::path installed =
        (std::filesystem::path(executablePath).parent_path() / installedRelative).lexically_normal();
    if (HoldsAssets(installed)) return installed.string();
  }
  return sourceDir;
}

std::string DefaultAssetRoot() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return FindAssetRoot(ec ? std::string() : exe.string(), TRACKLAYER_INSTALLED_ASSETS, TRACKLAYER_ASSET_DIR);
}

}  // namespace eng
