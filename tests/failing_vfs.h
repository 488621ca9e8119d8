#pragma once
// A SQLite file system for tests that writes through the system's own one
// but can refuse every write as a full disk would (SQLITE_FULL), and counts
// the commits that reach a write-ahead log. Installed as the default for as
// long as the object lives, so a store opened meanwhile uses it.

#include <sqlite3.h>

#include <cstring>

class FailingVfs {
public:
  FailingVfs() {
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.zName = "tl-failing";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &Open;
    Self() = this;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FailingVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(base_, 1);
    Self() = nullptr;
  }
  FailingVfs(const FailingVfs&) = delete;
  FailingVfs& operator=(const FailingVfs&) = delete;

  // While on, every write fails as on a full disk.
  bool full = false;
  // Commit frames written to a log since the object was made.
  int commits = 0;

private:
  struct File {
    sqlite3_file base;
    sqlite3_io_methods methods;
    bool wal;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };

  static FailingVfs*& Self() {
    static FailingVfs* self = nullptr;
    return self;
  }
  static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* opened, int openFlags, int* outFlags) {
    FailingVfs* self = static_cast<FailingVfs*>(vfs->pAppData);
    File* file = Of(opened);
    std::memset(file, 0, sizeof(File));
    const int rc = self->base_->xOpen(self->base_, name, file->Real(), openFlags, outFlags);
    if (rc != SQLITE_OK || !file->Real()->pMethods) return rc;
    file->wal = (openFlags & SQLITE_OPEN_WAL) != 0;
    file->methods = *file->Real()->pMethods;
    file->methods.xClose = [](sqlite3_file* f) {
      sqlite3_file* real = Of(f)->Real();
      return real->pMethods->xClose(real);
    };
    file->methods.xRead = [](sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
      sqlite3_file* real = Of(f)->Real();
      return real->pMethods->xRead(real, buf, n, at);
    };
    file->methods.xWrite = [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
      FailingVfs* me = Self();
      if (me && me->full) return SQLITE_FULL;
      // A frame header (24 bytes) with a page count is the last frame of a commit.
      const unsigned char* bytes = static_cast<const unsigned char*>(buf);
      if (me && Of(f)->wal && n == 24 && (bytes[4] | bytes[5] | bytes[6] | bytes[7]) != 0) ++me->commits;
      sqlite3_file* real = Of(f)->Real();
      return real->pMethods->xWrite(real, buf, n, at);
    };
    file->methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
      sqlite3_file* real = Of(f)->Real();
      return real->pMethods->xTruncate(real, size);
    };
    file->methods.xSync = [](sqlite3_file* f, int flags) {
      sqlite3_file* real = Of(f)->Real();
      return real->pMethods->xSync(real, flags);
    };
    file->methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
      sqlite3_file* real = Of(f)->Real();
      return real->pMethods->xFileSize(real, size);
    };
    file->methods.xLock = [](sqlite3_file* f, int level) {
      sqlite3_file* real = Of(f)->Real();
      return real->pMethods->xLock(real, level);
    };
    file->methods.xUnlock = [](sqlite3_file* f, int level) {
      sqlite3_file* real = Of(f)->Real();
      return real->pMethods->xUnlock(real, level);
    };
    file->methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      sqlite3_file* real = Of(f)->Real();
      return real->pMethods->xCheckReservedLock(real, out);
    };
    file->methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      sqlite3_file* real = Of(f)->Real();
      return real->pMethods->xFileControl(real, op, arg);
    };
    file->methods.xSectorSize = [](sqlite3_file* f) {
      sqlite3_file* real = Of(f)->Real();
      return real->pMethods->xSectorSize(real);
    };
    file->methods.xDeviceCharacteristics = [](sqlite3_file* f) {
      sqlite3_file* real = Of(f)->Real();
      return real->pMethods->xDeviceCharacteristics(real);
    };
    file->methods.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
      sqlite3_file* real = Of(f)->Real();
      return real->pMethods->xShmMap(real, page, size, extend, out);
    };
    file->methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
      sqlite3_file* real = Of(f)->Real();
      return real->pMethods->xShmLock(real, offset, n, flags);
    };
    file->methods.xShmBarrier = [](sqlite3_file* f) {
      sqlite3_file* real = Of(f)->Real();
      real->pMethods->xShmBarrier(real);
    };
    file->methods.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
      sqlite3_file* real = Of(f)->Real();
      return real->pMethods->xShmUnmap(real, deleteFlag);
    };
    // Memory mapping would bypass xWrite; the store does not use it.
    file->methods.iVersion = file->methods.iVersion > 2 ? 2 : file->methods.iVersion;
    file->methods.xFetch = nullptr;
    file->methods.xUnfetch = nullptr;
    file->base.pMethods = &file->methods;
    return rc;
  }

  sqlite3_vfs* base_;
  sqlite3_vfs vfs_;
};
