#include "platform/prefs/preference_store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"
#include "platform/prefs/sqlite_memory.h"
#include "platform/prefs/store_sync.h"

namespace eng {

const char* PrefTypeName(PrefType type) {
  switch (type) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
  }
  return "?";
}

namespace {

// 'TLPF' in the database header tells our files from other SQLite files.
constexpr int kApplicationId = 0x544C5046;
// Bumped when the table layout changes; files of another version are refused.
constexpr int kSchemaVersion = 1;

// The type column keeps the value's kind; the CHECK makes the file itself
// guarantee that the value matches it, so readers need no further checks.
// PRAGMA takes no bound parameters, hence the two numbers written out:
// 1414287430 is kApplicationId and the user_version is kSchemaVersion.
constexpr const char* kSetUp =
    "CREATE TABLE prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL,"
    " value NOT NULL,"
    " CHECK ((type = 'int' AND typeof(value) = 'integer'"
    "         AND value BETWEEN -2147483648 AND 2147483647)"
    "     OR (type = 'float' AND typeof(value) = 'real')"
    "     OR (type = 'string' AND typeof(value) = 'text')));"
    "PRAGMA application_id = 1414287430;"
    "PRAGMA user_version = 1;";
static_assert(kApplicationId == 1414287430 && kSchemaVersion == 1, "kSetUp writes these numbers");

// Resets a statement and drops its bindings when a call is done with it, so
// that no statement keeps a read transaction open between calls.
class StmtUse {
public:
  explicit StmtUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~StmtUse() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  StmtUse(const StmtUse&) = delete;
  StmtUse& operator=(const StmtUse&) = delete;

private:
  sqlite3_stmt* stmt_;
};

void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  // SQLITE_STATIC is safe: bindings are cleared before the text goes away.
  sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string_view ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string_view();
}


bool ColumnIs(sqlite3_stmt* stmt, int column, PrefType type) { return ColumnText(stmt, column) == PrefTypeName(type); }

std::string Describe(const std::string& path, std::string_view problem) {
  return "preference store '" + path + "': " + std::string(problem);
}

// Fixed one-row statements of opening. On failure the error stays readable
// through sqlite3_errmsg for the caller's message.
long long QueryInt(sqlite3* db, const char* sql, bool* ok) {
  sqlite3_stmt* stmt = nullptr;
  long long value = 0;
  *ok = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW;
  if (*ok) value = sqlite3_column_int64(stmt, 0);
  sqlite3_finalize(stmt);
  return value;
}

std::string QueryText(sqlite3* db, const char* sql, bool* ok) {
  sqlite3_stmt* stmt = nullptr;
  std::string value;
  *ok = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW;
  if (*ok) value = std::string(ColumnText(stmt, 0));
  sqlite3_finalize(stmt);
  return value;
}

// The file a path names now; false when there is none.
bool StatIdentity(const char* path, unsigned long long& device, unsigned long long& inode) {
  struct stat st;
  if (::stat(path, &st) != 0) return false;
  device = static_cast<unsigned long long>(st.st_dev);
  inode = static_cast<unsigned long long>(st.st_ino);
  return true;
}

}  // namespace

PreferenceStore::PreferenceStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

PreferenceStore::~PreferenceStore() {
  // A last try for what a full disk kept in memory.
  if (HasUnsaved() && begin_) {
    try {
      SaveUnsaved();
    } catch (const PrefsError&) {
      // Already reported when the write first failed.
    }
  }
  for (sqlite3_stmt* stmt : {find_, set_, delete_, deleteAll_, list_, begin_, commit_, rollback_}) sqlite3_finalize(stmt);
  // Closing the last connection checkpoints the WAL back into the file.
  sqlite3_close(db_);
  // The lock goes last: until the journal is folded back no other store may open the file.
  if (lockFd_ >= 0) ::close(lockFd_);
}

void PreferenceStore::Lock() {
#ifndef __EMSCRIPTEN__
  // The browser runs one game per page and its file system has no locks.
  const std::string lockPath = path_ + "-lock";
  lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lockFd_ < 0) {
    throw PrefsError(Describe(path_, "its lock file '" + lockPath + "' cannot be opened (" + std::strerror(errno) + ")"));
  }
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EWOULDBLOCK) throw PrefsError(Describe(path_, "the save is in use by another Tracklayer"));
    throw PrefsError(Describe(path_, "its lock file '" + lockPath + "' cannot be locked (" + std::strerror(err) + ")"));
  }
#endif
}

void PreferenceStore::CheckJournalBelongs(const Identity& file) const {
  struct stat wal;
  const std::string walPath = path_ + "-wal";
  if (::stat(walPath.c_str(), &wal) != 0 || wal.st_size == 0) return;
  // The lock file names the file the last store wrote its journal against;
  // without a name (a store made before it did) the journal is trusted.
  char text[64] = {};
  const ssize_t n = lockFd_ >= 0 ? ::pread(lockFd_, text, sizeof text - 1, 0) : 0;
  Identity owner;
  if (n <= 0 || std::sscanf(text, "%llu %llu", &owner.device, &owner.inode) != 2) return;
  if (owner == file) return;
  throw PrefsError(Describe(path_, "has a journal '" + walPath +
                                       "' left by another file (the store was replaced while a game held it); "
                                       "nothing was written. Move the -wal and -shm files away to open it as it is"));
}

void PreferenceStore::RecordIdentity(const Identity& file) {
  identity_ = file;
  if (lockFd_ < 0) return;
  char text[64];
  const int n = std::snprintf(text, sizeof text, "%llu %llu\n", file.device, file.inode);
  // Best effort: a lock file that cannot be written only loses the check above.
  if (::ftruncate(lockFd_, 0) == 0 && ::pwrite(lockFd_, text, static_cast<size_t>(n), 0) != n) {
    (void)::ftruncate(lockFd_, 0);
  }
}

void PreferenceStore::Fail(std::string_view what) const {
  const int code = db_ ? sqlite3_errcode(db_) : SQLITE_NOMEM;
  const std::string detail = db_ ? sqlite3_errmsg(db_) : "out of memory";
  std::string problem;
  if (code == SQLITE_NOTADB) {
    problem = "is not an SQLite database";
  } else if (code == SQLITE_CORRUPT) {
    problem = "is a damaged database";
  } else {
    problem = std::string(what);
  }
  throw PrefsError(Describe(path_, problem + " (" + detail + ")"));
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& path) {
  namespace fs = std::filesystem;
  if (path.empty()) throw PrefsError("preference store: no file name given");

  std::error_code ec;
  const bool exists = fs::exists(path, ec);
  if (ec) throw PrefsError(Describe(path, "cannot be checked (" + ec.message() + ")"));
  if (exists && fs::is_directory(path, ec)) throw PrefsError(Describe(path, "is a folder, not a file"));
  int flags = SQLITE_OPEN_READWRITE;
  if (!exists) {
    // Only a missing file may be created; an existing one is never replaced.
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) throw PrefsError(Describe(path, "its folder cannot be created (" + ec.message() + ")"));
    flags |= SQLITE_OPEN_CREATE;
  }
  // The store owns the lock and, from the open on, the handle: every throw below releases both.
  std::unique_ptr<PreferenceStore> store(new PreferenceStore(nullptr, path));
  store->Lock();
  // Before SQLite sees the files: it would apply a journal to whatever file
  // it finds. A missing file has no journal of its own either.
  Identity file;
  // Missing now, under the lock, it is this open that creates the file.
  const bool created = !StatIdentity(path.c_str(), file.device, file.inode);
  if (created) file = Identity{};
  store->CheckJournalBelongs(file);
  UseRecycledSqliteMemory();
  const int rc = sqlite3_open_v2(path.c_str(), &store->db_, flags, nullptr);
  if (rc != SQLITE_OK) store->Fail("cannot be opened");
  if (sqlite3_db_readonly(store->db_, "main") == 1) throw PrefsError(Describe(path, "is read-only"));
  if (!StatIdentity(path.c_str(), file.device, file.inode)) throw PrefsError(Describe(path, "vanished while it was opened"));
  store->RecordIdentity(file);
  store->Start(created);
  return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
  UseRecycledSqliteMemory();
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::unique_ptr<PreferenceStore> store(new PreferenceStore(db, ":memory:"));
  if (rc != SQLITE_OK) store->Fail("cannot be opened");
  store->Start(true);
  return store;
}

void PreferenceStore::Start(bool created) {
  sqlite3_busy_timeout(db_, 5000);  // the game and the prefs command may share the file

  bool ok = false;
  // A file this open created is empty, with no header that could be
  // damaged: the reads and the check could find nothing (on a phone's first
  // visit their SQL was a part of the start).
  bool empty = created;
  if (!created) {
    // Everything up to the journal switch only reads, so a foreign or damaged
    // file is left exactly as it was.
    const long long appId = QueryInt(db_, "PRAGMA application_id", &ok);
    if (!ok) Fail("cannot be read");
    const long long version = QueryInt(db_, "PRAGMA user_version", &ok);
    if (!ok) Fail("cannot be read");
    const long long objects = QueryInt(db_, "SELECT count(*) FROM sqlite_schema", &ok);
    if (!ok) Fail("cannot be read");

    // An empty database holds nothing to lose: it is a new file, or one whose
    // first set-up was cut short.
    empty = appId == 0 && version == 0 && objects == 0;
    if (!empty) {
      if (appId != kApplicationId) {
        throw PrefsError(Describe(path_, "is an SQLite database but not a Tracklayer preference store"));
      }
      if (version != kSchemaVersion) {
        throw PrefsError(Describe(path_, "has store version " + std::to_string(version) +
                                             ", this build reads version " + std::to_string(kSchemaVersion)));
      }
    }
    // Reads every page, so a truncated or overwritten file is caught here and
    // not halfway through a game; an "empty" one too, since a damaged header
    // can read as empty and the set-up would then write into the damage. One
    // problem is enough for the message. The full check, not the quick one:
    // only it finds an index that disagrees with its table (a key the index
    // lost), and the store is a handful of rows.
    std::string check = QueryText(db_, "PRAGMA integrity_check(1)", &ok);
    if (!ok) Fail("cannot be checked");
    std::replace(check.begin(), check.end(), '\n', ' ');
    if (check != "ok") throw PrefsError(Describe(path_, "is a damaged database (" + check + ")"));
  }

  const std::string mode = QueryText(db_, "PRAGMA journal_mode = WAL", &ok);
  if (!ok) Fail("cannot switch to a WAL journal");
  if (mode != "wal" && mode != "memory") {
    throw PrefsError(Describe(path_, "cannot use a WAL journal (journal mode stays '" + mode + "')"));
  }
  // In WAL mode NORMAL writes every commit to the WAL before it returns and
  // syncs only at checkpoints: a returned write survives the process being
  // killed (the operating system still holds it), only a power cut may lose
  // the last commits. FULL would put a disk sync into every frame that saves.
  if (sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
    Fail("cannot set synchronous mode");
  }

  if (empty) {
    // One transaction, so a cut-short set-up leaves an empty database again.
    // The count is repeated under the write lock in case another process set
    // the file up in the meantime (one this open created was behind the
    // store's lock from before it existed).
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) Fail("cannot be set up");
    const long long nowObjects = created ? 0 : QueryInt(db_, "SELECT count(*) FROM sqlite_schema", &ok);
    if (!created && !ok) Fail("cannot be set up");
    if (nowObjects == 0 && sqlite3_exec(db_, kSetUp, nullptr, nullptr, nullptr) != SQLITE_OK) {
      Fail("cannot be set up");
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) Fail("cannot be set up");
    if (path_ != ":memory:") SyncStoreFiles();
  }

  Prepare();
}

void PreferenceStore::Prepare() {
  struct Slot {
    sqlite3_stmt** stmt;
    const char* sql;
  } slots[] = {
      {&find_, "SELECT type, value FROM prefs WHERE key = ?1"},
      {&set_,
       "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
       " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM prefs"},
      {&list_, "SELECT key, type, value FROM prefs ORDER BY key"},
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
  };
  for (const Slot& slot : slots) {
    if (sqlite3_prepare_v3(db_, slot.sql, -1, SQLITE_PREPARE_PERSISTENT, slot.stmt, nullptr) != SQLITE_OK) {
      // The marker said ours but the table does not fit: treat as damage.
      Fail("is a damaged store (unexpected table layout)");
    }
  }
}

bool PreferenceStore::Find(std::string_view key) const {
  BindText(find_, 1, key);
  const int rc = sqlite3_step(find_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Fail("cannot read '" + std::string(key) + "'");
}

const PreferenceStore::Change* PreferenceStore::Unsaved(std::string_view key) const {
  if (unsaved_.empty()) return nullptr;
  const auto it = unsaved_.find(key);
  return it == unsaved_.end() ? nullptr : &it->second;
}

void PreferenceStore::Step(sqlite3_stmt* stmt, const char* what) {
  StmtUse use(stmt);
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_DONE || rc == SQLITE_ROW) return;
  batchFailed_ = true;
  batchError_ = std::string(what) + " (" + sqlite3_errmsg(db_) + ")";
}

void PreferenceStore::Run(sqlite3_stmt* stmt) {
  if (batchFailed_) {
    sqlite3_clear_bindings(stmt);
    return;
  }
  Step(stmt, "cannot be written");
}

PreferenceStore::Change& PreferenceStore::Stage(std::string_view key) {
  if (stagedCount_ == staged_.size()) staged_.emplace_back();
  Change& change = staged_[stagedCount_++];
  change.entry.key.assign(key.data(), key.size());  // reuses the element's buffer
  change.erase = false;
  change.all = false;
  return change;
}

void PreferenceStore::Begin() {
  if (depth_++ > 0) return;
  stagedCount_ = 0;
  batchFailed_ = false;
  writingUnsaved_ = false;
  if (path_ != ":memory:") {
    // A file replaced under the game (a backup restored by mv) is no longer
    // ours: its journal and ours must not mix.
    Identity now;
    if (!StatIdentity(path_.c_str(), now.device, now.inode) || !(now == identity_)) {
      batchFailed_ = true;
      batchError_ = "was replaced or removed while the game ran; nothing more is written to it";
      return;
    }
  }
  Step(begin_, "cannot start a write");
  if (!batchFailed_) WriteUnsavedInto();
}

void PreferenceStore::WriteUnsavedInto() {
  if (!HasUnsaved()) return;
  writingUnsaved_ = true;
  if (clearAll_) Run(deleteAll_);
  for (const auto& [key, change] : unsaved_) {
    BindText(change.erase ? delete_ : set_, 1, key);
    if (change.erase) {
      Run(delete_);
      continue;
    }
    BindText(set_, 2, PrefTypeName(change.entry.type));
    switch (change.entry.type) {
      case PrefType::Int: sqlite3_bind_int(set_, 3, change.entry.intValue); break;
      case PrefType::Float: sqlite3_bind_double(set_, 3, static_cast<double>(change.entry.floatValue)); break;
      case PrefType::String: BindText(set_, 3, change.entry.stringValue); break;
    }
    Run(set_);
  }
}

void PreferenceStore::KeepFailedChanges() {
  for (size_t i = 0; i < stagedCount_; ++i) {
    const Change& change = staged_[i];
    if (change.all) {
      unsaved_.clear();
      clearAll_ = true;
    } else {
      unsaved_.insert_or_assign(change.entry.key, change);
    }
  }
}

void PreferenceStore::End(bool commit) {
  if (--depth_ > 0) {
    // An inner batch left by an exception spoils the whole.
    if (!commit && !batchFailed_) {
      batchFailed_ = true;
      batchError_ = "abandoned";
    }
    return;
  }
  // Left by an exception (never throws: a destructor calls it so).
  const bool abandoned = !commit;
  if (commit && !batchFailed_) Step(commit_, "cannot be written");
  if (!batchFailed_ && !abandoned) {
    if (writingUnsaved_) {
      unsaved_.clear();
      clearAll_ = false;
    }
    if (failing_ && keepUnsaved_) {
      log::Error(Describe(path_, "saved again; nothing is left unsaved"));
    }
    failing_ = false;
    if (path_ != ":memory:") SyncStoreFiles();
    return;
  }
  // A failed statement may have ended the transaction already, or not.
  if (sqlite3_get_autocommit(db_) == 0) {
    sqlite3_step(rollback_);
    sqlite3_reset(rollback_);
  }
  // Left by an exception: the action did not finish, so it is not kept.
  if (abandoned) return;
  ++writeFailures_;
  lastWriteError_ = Describe(path_, batchError_);
  if (!keepUnsaved_) {
    failing_ = true;
    throw PrefsError(lastWriteError_);
  }
  KeepFailedChanges();
  // Once per run of failures: every coin would repeat it.
  if (!failing_) {
    log::Error(lastWriteError_ + "; the values stay in memory and are saved with the next write that succeeds");
  }
  failing_ = true;
}

bool PreferenceStore::SaveUnsaved() {
  if (!HasUnsaved()) return true;
  Batch batch(*this);
  batch.Commit();
  return !HasUnsaved();
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  if (const Change* change = Unsaved(key)) {
    return !change->erase && change->entry.type == PrefType::Int ? change->entry.intValue : defaultValue;
  }
  if (clearAll_) return defaultValue;
  StmtUse use(find_);
  if (!Find(key) || !ColumnIs(find_, 0, PrefType::Int)) return defaultValue;
  return sqlite3_column_int(find_, 1);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  if (const Change* change = Unsaved(key)) {
    return !change->erase && change->entry.type == PrefType::Float ? change->entry.floatValue : defaultValue;
  }
  if (clearAll_) return defaultValue;
  StmtUse use(find_);
  if (!Find(key) || !ColumnIs(find_, 0, PrefType::Float)) return defaultValue;
  return static_cast<float>(sqlite3_column_double(find_, 1));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  if (const Change* change = Unsaved(key)) {
    return !change->erase && change->entry.type == PrefType::String ? change->entry.stringValue
                                                                    : std::string(defaultValue);
  }
  if (clearAll_) return std::string(defaultValue);
  StmtUse use(find_);
  if (!Find(key) || !ColumnIs(find_, 0, PrefType::String)) return std::string(defaultValue);
  return std::string(ColumnText(find_, 1));
}

bool PreferenceStore::HasKey(std::string_view key) const {
  if (const Change* change = Unsaved(key)) return !change->erase;
  if (clearAll_) return false;
  StmtUse use(find_);
  return Find(key);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  Batch batch(*this);
  Change& change = Stage(key);
  change.entry.type = PrefType::Int;
  change.entry.intValue = value;
  BindText(set_, 1, key);
  BindText(set_, 2, PrefTypeName(PrefType::Int));
  sqlite3_bind_int(set_, 3, value);
  Run(set_);
  batch.Commit();
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    throw std::invalid_argument("preference '" + std::string(key) + "': float value must be finite");
  }
  Batch batch(*this);
  Change& change = Stage(key);
  change.entry.type = PrefType::Float;
  change.entry.floatValue = value;
  BindText(set_, 1, key);
  BindText(set_, 2, PrefTypeName(PrefType::Float));
  sqlite3_bind_double(set_, 3, static_cast<double>(value));
  Run(set_);
  batch.Commit();
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  Batch batch(*this);
  Change& change = Stage(key);
  change.entry.type = PrefType::String;
  change.entry.stringValue.assign(value.data(), value.size());
  BindText(set_, 1, key);
  BindText(set_, 2, PrefTypeName(PrefType::String));
  BindText(set_, 3, value);
  Run(set_);
  batch.Commit();
}

bool PreferenceStore::DeleteKey(std::string_view key) {
  const bool had = HasKey(key);
  Batch batch(*this);
  Stage(key).erase = true;
  BindText(delete_, 1, key);
  Run(delete_);
  batch.Commit();
  return had;
}

void PreferenceStore::DeleteAll() {
  Batch batch(*this);
  Stage({}).all = true;
  Run(deleteAll_);
  batch.Commit();
}

void PreferenceStore::ReadEntry(sqlite3_stmt* stmt, int typeColumn, PrefEntry& entry) {
  const int valueColumn = typeColumn + 1;
  if (ColumnIs(stmt, typeColumn, PrefType::Int)) {
    entry.type = PrefType::Int;
    entry.intValue = sqlite3_column_int(stmt, valueColumn);
  } else if (ColumnIs(stmt, typeColumn, PrefType::Float)) {
    entry.type = PrefType::Float;
    entry.floatValue = static_cast<float>(sqlite3_column_double(stmt, valueColumn));
  } else {
    entry.type = PrefType::String;
    entry.stringValue = std::string(ColumnText(stmt, valueColumn));
  }
}

std::optional<PrefEntry> PreferenceStore::GetEntry(std::string_view key) const {
  if (const Change* change = Unsaved(key)) {
    if (change->erase) return std::nullopt;
    return change->entry;
  }
  if (clearAll_) return std::nullopt;
  StmtUse use(find_);
  if (!Find(key)) return std::nullopt;
  PrefEntry entry;
  entry.key = std::string(key);
  ReadEntry(find_, 0, entry);
  return entry;
}

std::vector<PrefEntry> PreferenceStore::Entries() const {
  std::vector<PrefEntry> entries;
  if (!clearAll_) {
    StmtUse use(list_);
    int rc;
    while ((rc = sqlite3_step(list_)) == SQLITE_ROW) {
      PrefEntry& entry = entries.emplace_back();
      entry.key = std::string(ColumnText(list_, 0));
      ReadEntry(list_, 1, entry);
    }
    if (rc != SQLITE_DONE) Fail("cannot be listed");
  }
  if (unsaved_.empty()) return entries;
  // What waits in memory wins over what the file holds.
  std::map<std::string, PrefEntry, std::less<>> merged;
  for (PrefEntry& entry : entries) merged.emplace(entry.key, std::move(entry));
  for (const auto& [key, change] : unsaved_) {
    if (change.erase) merged.erase(key);
    else merged.insert_or_assign(key, change.entry);
  }
  entries.clear();
  for (auto& [key, entry] : merged) entries.push_back(std::move(entry));
  return entries;
}

}  // namespace eng
