/*
 * Reads a model file and its buffers under one byte budget. ReadModel goes straight to ReadRegular
 * and throws on failure; Read first passes the path through MayRead and returns false instead,
 * leaving the reason in the stored refusal. Both add the bytes they got to the same running total,
 * so what the model file takes is no longer there for its buffers.
 */
#include "platform/render/model_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "platform/render/gltf_model.h"

namespace eng {

namespace fs = std::filesystem;

ModelFiles::ModelFiles(const std::string& modelPath, std::size_t maxBytes)
    : modelPath_(modelPath), folder_(fs::absolute(modelPath).lexically_normal().parent_path().string()), maxBytes_(maxBytes) {
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
}

std::vector<unsigned char> ModelFiles::ReadModel() {
  std::vector<unsigned char> bytes;
  std::string why;
  if (!ReadRegular(modelPath_, bytes, why)) throw ModelError(modelPath_ + ": " + why);
  return bytes;
}

bool ModelFiles::Refuse(const std::string& uri, const std::string& why) {
  // Only the first refusal is kept, so a later one cannot hide it. The constant false lets callers
  // refuse and return in one statement.
  if (refusal_.empty()) {
    refusal_ = "buffer \"" + uri + "\" " + why;
    refusedUri_ = uri;
  }
  return false;
}

bool ModelFiles::MayRead(const std::string& path) {
  // The library also looks in the working folder: never ours to read.
  const std::string prefix = folder_ == "/" ? folder_ : folder_ + "/";
  // The prefix ends in a slash, so for folder /game/models a path in /game/models2 does not match.
  // Such a path gives false without a refusal.
  if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string uri = path.substr(prefix.size());
  // This must come before the join below, where an absolute right-hand path would replace the
  // folder.
  if (uri.front() == '/') return Refuse(uri, "is refused: an absolute path (a URI names a file beside the model)");
  const fs::path relative = fs::path(uri).lexically_normal();
  // After normalising, a climb out can only show at the front: a/../b.bin becomes b.bin and
  // passes, a/../../b.bin becomes ../b.bin and is refused.
  if (!relative.empty() && *relative.begin() == "..") return Refuse(uri, "is refused: it leads out of the model's folder");
  std::error_code ec;
  const fs::path full = fs::path(folder_) / relative;
  // The status is that of a link itself, so a dangling link counts as present and is refused below
  // as unresolvable.
  if (!fs::exists(fs::symlink_status(full, ec))) return false;  // the library reports it as not found
  const fs::path real = fs::canonical(full, ec);
  if (ec) return Refuse(uri, "cannot be resolved (" + ec.message() + ")");
  const fs::path root = fs::canonical(folder_, ec);
  if (ec) return Refuse(uri, "cannot be resolved (" + ec.message() + ")");
  // Compares whole path components of two resolved paths; the file is inside only if the root runs
  // out first. Root /game/models against /game/data/x.bin stops at "models", so it is refused.
  const auto [rootEnd, realAt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
  (void)realAt;
  if (rootEnd != root.end()) return Refuse(uri, "is refused: a link that points out of the model's folder");
  return true;
}

bool ModelFiles::Read(const std::string& path, std::vector<unsigned char>& out) {
  if (!MayRead(path)) return false;
  std::string why;
  if (ReadRegular(path, out, why)) return true;
  const std::string prefix = folder_ == "/" ? folder_ : folder_ + "/";
  return Refuse(path.substr(prefix.size()), why);
}

bool ModelFiles::ReadRegular(const std::string& path, std::vector<unsigned char>& out, std::string& why) {
  // Non-blocking, so that opening a FIFO returns at once; it is refused below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    why = std::string("cannot be read (") + std::strerror(errno) + ")";
    return false;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  // Asks about the open descriptor, not the path, so the checks below hold for the very file that
  // is read.
  if (::fstat(fd, &st) != 0) {
    why = std::string("cannot be read (") + std::strerror(errno) + ")";
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    why = "is a folder, not a file";
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    why = "is not a regular file (a FIFO, socket or device is never read)";
    return false;
  }
  const auto size = static_cast<std::uint64_t>(st.st_size);
  // The subtraction cannot wrap, because used_ never grows past maxBytes_. With a budget of 100
  // and 60 used, 40 bytes pass and 41 are refused.
  if (size > maxBytes_ - used_) {
    why = "too large (" + std::to_string(size) + " bytes; a model and all its buffers take at most " +
          std::to_string(maxBytes_) + ")";
    return false;
  }
  out.resize(static_cast<std::size_t>(size));
  std::size_t got = 0;
  // One read may return fewer bytes than asked, so it repeats until the buffer is full; bytes
  // appended after the size check are not read.
  while (got < out.size()) {
    const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::string("cannot be read (") + std::strerror(errno) + ")";
      return false;
    }
    if (n == 0) break;  // shorter than it was a moment ago
    got += static_cast<std::size_t>(n);
  }
  // Trims the unfilled tail of a file that shrank, and charges the budget only for bytes received.
  out.resize(got);
  used_ += got;
  return true;
}

}  // namespace eng
