#pragma once
// What the picture is drawn on: how many processors this process may really
// use (its CPU affinity and its cgroup's CPU quota, which the machine's own
// count ignores) and whether the OpenGL renderer rasterises in software.
// The starting render quality is chosen from both, and Mesa's software
// rasteriser is told the usable count before it sizes its thread pool.

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Processors a cgroup v2 "cpu.max" line grants ("200000 100000": 2), rounded
// up; nullopt for "max" (no quota) or a line that cannot be read.
std::optional<int> CpusFromCpuMax(std::string_view cpuMax);
// The same for cgroup v1's cpu.cfs_quota_us and cpu.cfs_period_us (quota -1: none).
std::optional<int> CpusFromCfsQuota(std::string_view quotaUs, std::string_view periodUs);
// The cgroup v2 path of this process from /proc/self/cgroup ("0::/a/b" -> "/a/b").
std::optional<std::string> CgroupV2Path(std::string_view procSelfCgroup);
// The cgroup v1 path of the cpu controller ("4:cpu,cpuacct:/a" -> "/a").
std::optional<std::string> CgroupV1CpuPath(std::string_view procSelfCgroup);

// min(affinity, quota), at least 1.
int UsableCpuCount();

enum class RendererKind { Software, Gpu };
// llvmpipe, softpipe and SwiftShader rasterise on the CPU; anything else is a GPU.
RendererKind KindOfRenderer(std::string_view glRenderer);

// Sets LP_NUM_THREADS to UsableCpuCount() + 2 where it is unset, so a
// software rasteriser sizes its threads by the processors the process may
// use, not the machine's. Only Mesa's llvmpipe reads it, and only when the
// context is made: call it before the window is opened and before any other
// thread starts.
void ShareUsableCpusWithRasteriser();

}  // namespace eng
