/*
 * Resolves the target to a real path, fills a temporary file in the same folder, syncs and closes
 * it, lets the caller check it and renames it over the target. Write errors are gathered in one
 * string so that the descriptor is closed before they are thrown.
 */
#include "tools/file_replace.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

std::runtime_error Failure(const std::string& target, const std::string& why) {
  return std::runtime_error(target + ": " + why + "; the file was not changed");
}

}  // namespace

void ReplaceFileText(const std::string& target, const std::string& text,
                     const std::function<void(const std::string& partial)>& check) {
  std::error_code ec;
  fs::path real = fs::absolute(target);
  const fs::file_status linkStatus = fs::symlink_status(target, ec);
  if (fs::is_symlink(linkStatus)) {
    // A rename replaces the name it is given, so without this step the link itself would become a
    // plain file.
    real = fs::canonical(target, ec);
    if (ec) throw Failure(target, "is a link to nothing (" + ec.message() + ")");
  }
  struct stat st {};
  const bool exists = ::stat(real.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) throw Failure(target, "is a folder, not a file");
  if (exists && !S_ISREG(st.st_mode)) throw Failure(target, "is not a regular file");
  // A new file gets what any new file would; an existing one keeps its bits.
  mode_t mode = 0;
  if (exists) {
    mode = st.st_mode & 07777;
  } else {
    // The mask can be read only by setting it, hence the immediate restore. A mask of 022 gives a
    // new file 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }

  // Staying in the target's folder keeps the rename within one file system. mkstemp fills in the
  // X's in place.
  std::string partial = real.string() + ".partial.XXXXXX";
  const int fd = ::mkstemp(partial.data());
  if (fd < 0) throw Failure(target, std::string("cannot write beside it (") + std::strerror(errno) + ")");
  struct Cleanup {
    const std::string& path;
    bool keep = false;
    ~Cleanup() {
      if (!keep) ::unlink(path.c_str());
    }
  } cleanup{partial};
  std::string error;
  std::size_t done = 0;
  // A write may take only part of the text, so each round goes on from `done`; a result of zero is
  // reported as a full disk, which ends the loop.
  while (error.empty() && done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) error = std::strerror(n < 0 ? errno : ENOSPC);
    else done += static_cast<std::size_t>(n);
  }
  // mkstemp creates the file readable by its owner only.
  if (error.empty() && ::fchmod(fd, mode) != 0) error = std::strerror(errno);
  if (error.empty() && ::fsync(fd) != 0) error = std::strerror(errno);
  // Closes even after a failure, but keeps the first error.
  if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
  if (!error.empty()) throw Failure(target, "cannot be written (" + error + ")");
  // If this throws, cleanup removes the partial file and the target is untouched.
  check(partial);
  if (::rename(partial.c_str(), real.c_str()) != 0)
    throw Failure(target, std::string("cannot be replaced (") + std::strerror(errno) + ")");
  cleanup.keep = true;
}
