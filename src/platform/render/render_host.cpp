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

std::optional<long long> ParseLong(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\t')) text.remove_suffix(1);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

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

std::optional<std::string> CgroupV2Path(std::string_view procSelfCgroup) {
  std::size_t at = 0;
  while (at < procSelfCgroup.size()) {
    std::size_t end = procSelfCgroup.find('\n', at);
    if (end == std::string_view::npos) end = procSelfCgroup.size();
    const std::string_view line = procSelfCgroup.substr(at, end - at);
    if (line.starts_with("0::/")) return std::string(line.substr(3));
    at = end + 1;
  }
  return std::nullopt;
}

int UsableCpuCount() {
  int count = 0;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) count = CPU_COUNT(&set);
#endif
  if (count <= 0) count = static_cast<int>(std::thread::hardware_concurrency());
  if (count <= 0) count = 1;
  std::optional<int> quota;
  if (const auto cgroups = ReadFile("/proc/self/cgroup"))
    if (const auto path = CgroupV2Path(*cgroups))
      if (const auto cpuMax = ReadFile("/sys/fs/cgroup" + (*path == "/" ? std::string() : *path) + "/cpu.max"))
        quota = CpusFromCpuMax(*cpuMax);
  if (!quota) {
    const auto q = ReadFile("/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_quota_us");
    const auto p = ReadFile("/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_period_us");
    if (q && p) quota = CpusFromCfsQuota(*q, *p);
  }
  return quota ? std::max(1, std::min(count, *quota)) : count;
}

RendererKind KindOfRenderer(std::string_view glRenderer) {
  std::string lower(glRenderer);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* software : {"llvmpipe", "softpipe", "swiftshader"})
    if (lower.find(software) != std::string::npos) return RendererKind::Software;
  return RendererKind::Gpu;
}

void ShareUsableCpusWithRasteriser() {
  if (std::getenv("LP_NUM_THREADS")) return;
  setenv("LP_NUM_THREADS", std::to_string(UsableCpuCount()).c_str(), 0);
}

}  // namespace eng
