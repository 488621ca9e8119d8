/*
 * Works out how many processors the process may use, and whether a renderer's name means software
 * drawing. The count starts from the CPU affinity and a cgroup quota can lower it: the text of
 * /proc/self/cgroup gives a path, the path leads to the quota files, and their text becomes a
 * processor count. Text that cannot be parsed passes up as nullopt and ends as no limit. The
 * parsers take text rather than file names and keep no state.
 */
#include "platform/render/render_host.h"

#include <sched.h>
#include <thread>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace eng {

namespace {

// The whole text must be a number once blanks and a file's trailing newline are trimmed, since
// from_chars skips no whitespace: "100000\n" gives 100000, while "max", "12x" and empty text give
// nullopt.
std::optional<long long> ParseLong(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\t')) text.remove_suffix(1);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Rounds up, so that part of a processor still counts as one: 150000 over 100000 gives 249999 /
// 100000 = 2. A quota of -1 means none and a zero period cannot be divided by, so both give
// nullopt.
std::optional<int> CpusFromQuota(long long quota, long long period) {
  if (quota <= 0 || period <= 0) return std::nullopt;
  return static_cast<int>(std::max(1LL, (quota + period - 1) / period));
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::optional<int> CpusFromCpuMax(std::string_view cpuMax) {
  const std::size_t space = cpuMax.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  const std::optional<long long> quota = ParseLong(cpuMax.substr(0, space));
  const std::optional<long long> period = ParseLong(cpuMax.substr(space + 1));
  if (!quota || !period) return std::nullopt;  // "max ...": no quota
  return CpusFromQuota(*quota, *period);
}

std::optional<int> CpusFromCfsQuota(std::string_view quotaUs, std::string_view periodUs) {
  const std::optional<long long> quota = ParseLong(quotaUs), period = ParseLong(periodUs);
  if (!quota || !period) return std::nullopt;
  return CpusFromQuota(*quota, *period);
}

namespace {

// The path of the line of /proc/self/cgroup that `accept` takes by its controller list.
template <class Accept>
std::optional<std::string> CgroupPath(std::string_view procSelfCgroup, Accept accept) {
  std::size_t at = 0;
  while (at < procSelfCgroup.size()) {
    std::size_t end = procSelfCgroup.find('\n', at);
    if (end == std::string_view::npos) end = procSelfCgroup.size();
    const std::string_view line = procSelfCgroup.substr(at, end - at);
    at = end + 1;
    // "ID:CONTROLLERS:PATH"
    const std::size_t first = line.find(':'), second = line.find(':', first + 1);
    // Without a first colon the second search starts again at 0, as npos + 1 wraps, and finds none
    // either: a blank or malformed line is skipped.
    if (first == std::string_view::npos || second == std::string_view::npos) continue;
    if (accept(line.substr(0, first), line.substr(first + 1, second - first - 1)))
      return std::string(line.substr(second + 1));
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CgroupV2Path(std::string_view procSelfCgroup) {
  return CgroupPath(procSelfCgroup, [](std::string_view id, std::string_view controllers) {
    return id == "0" && controllers.empty();
  });
}

std::optional<std::string> CgroupV1CpuPath(std::string_view procSelfCgroup) {
  return CgroupPath(procSelfCgroup, [](std::string_view id, std::string_view controllers) {
    if (id == "0") return false;
    std::size_t at = 0;
    while (at <= controllers.size()) {
      std::size_t end = controllers.find(',', at);
      if (end == std::string_view::npos) end = controllers.size();
      // Names are compared whole, so "cpuset" or "cpuacct" does not pass for "cpu".
      if (controllers.substr(at, end - at) == "cpu") return true;
      at = end + 1;
    }
    return false;
  });
}

int UsableCpuCount() {
  int count = 0;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) count = CPU_COUNT(&set);
#endif
  // Also reached when the affinity call fails; hardware_concurrency may itself return 0 for
  // unknown, hence the 1 below.
  if (count <= 0) count = static_cast<int>(std::thread::hardware_concurrency());
  if (count <= 0) count = 1;
  std::optional<int> quota;
  const std::optional<std::string> cgroups = ReadFile("/proc/self/cgroup");
  if (cgroups) {
    // The root cgroup's path "/" is dropped, so that the file name joins with a single slash.
    auto under = [](const std::string& root, const std::string& path) { return root + (path == "/" ? "" : path); };
    if (const auto path = CgroupV2Path(*cgroups))
      if (const auto cpuMax = ReadFile(under("/sys/fs/cgroup", *path) + "/cpu.max")) quota = CpusFromCpuMax(*cpuMax);
    // cgroup v1 (or a hybrid without the v2 controller): the cpu controller's own files.
    if (const auto path = CgroupV1CpuPath(*cgroups); !quota && path)
      for (const char* root : {"/sys/fs/cgroup/cpu", "/sys/fs/cgroup/cpu,cpuacct", "/sys/fs/cgroup/cpuacct,cpu"}) {
        const auto q = ReadFile(under(root, *path) + "/cpu.cfs_quota_us");
        const auto p = ReadFile(under(root, *path) + "/cpu.cfs_period_us");
        if (q && p) {
          quota = CpusFromCfsQuota(*q, *p);
          break;
        }
      }
  }
  // A quota can only lower the count: 8 processors with a quota of 2 give 2, while 2 with a quota
  // of 4 stay 2.
  return quota ? std::max(1, std::min(count, *quota)) : count;
}

// Compares in lower case because names such as "SwiftShader" come in mixed case; an empty or
// unknown name counts as a GPU.
RendererKind KindOfRenderer(std::string_view glRenderer) {
  std::string lower(glRenderer);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* software : {"llvmpipe", "softpipe", "swiftshader"})
    if (lower.find(software) != std::string::npos) return RendererKind::Software;
  return RendererKind::Gpu;
}

void ShareUsableCpusWithRasteriser() {
  // A value already in the environment wins, and the processors are then not counted at all.
  if (std::getenv("LP_NUM_THREADS")) return;
  // Two more than the processors, measured: on two, with the game's own
  // thread and the display server beside the rasteriser, two threads left a
  // third of the frames late (p95 22 ms) and four about a tenth (p95 17.2-
  // 18 ms); on fifteen under load, twice as many threads as processors made
  // it worse, not better.
  setenv("LP_NUM_THREADS", std::to_string(UsableCpuCount() + 2).c_str(), 0);
}

}  // namespace eng
