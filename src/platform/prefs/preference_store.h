#pragma once
// The key-value preference store: integers, floats and strings under string
// keys, kept in one SQLite file that outlives the process.
//
// File layout: one table
//   prefs(key TEXT PRIMARY KEY, type TEXT 'int'|'float'|'string', value)
// with CHECK constraints that keep `value` of the SQL type named by `type`
// (ints within 32 bits). The header carries PRAGMA application_id = 'TLPF' and
// PRAGMA user_version = schema version, so a foreign SQLite file is told
// apart from ours. WAL journal with synchronous=NORMAL: every setter commits
// to the WAL before it returns, so a write that has returned survives the
// process being killed right after; the disk is synced at checkpoints only,
// so a power cut may lose the last writes, never the file.
//
// Type rule: a key holds one value of one type. A setter replaces both the
// value and the type. A getter for another type than the stored one treats
// the key as absent and returns the caller's default (HasKey stays true).
//
// Failures of the file itself (cannot open, not SQLite, damaged, foreign
// schema, write refused) throw PrefsError naming the file. A damaged or
// foreign file is never rewritten; only a missing file, or one holding an
// empty database (e.g. left by a crash during the very first open), is set up.
//
// One process at a time: an opened file store holds an exclusive lock on its
// "-lock" file beside it for as long as it lives, and a second open, in this
// or another process, is refused ("the save is in use by another
// Tracklayer"). Two writers each holding their own balance in memory would
// overwrite each other's credits. The lock file also names the store file the
// journal was written against, so a journal left beside a file that was since
// replaced (a backup restored by mv) is refused instead of applied to it; and
// a running store writes nothing once its path names another file.
//
// Writes commit one by one, or together inside a Batch. A commit that fails
// (a full disk, a replaced file) throws PrefsError, unless the store keeps
// unsaved values (SetKeepUnsaved): then the failure is logged once, counted,
// and the values stay in memory (reads see them) and go into the next
// commit, so a write after space is freed saves them all.
//
// One store is used from one thread; it is not synchronised.

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class PrefsError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

enum class PrefType { Int, Float, String };

// "int", "float" or "string": the names used in the file and on the command line.
const char* PrefTypeName(PrefType type);

// One entry for listings; only the field named by `type` is meaningful.
struct PrefEntry {
  std::string key;
  PrefType type = PrefType::Int;
  int intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
};

class PreferenceStore {
public:
  // Opens the store at `path`, creating the file and its parent folders when
  // missing. Throws PrefsError when the file cannot be used.
  static std::unique_ptr<PreferenceStore> Open(const std::string& path);
  // A store that lives only as long as the object (tests, tools).
  static std::unique_ptr<PreferenceStore> OpenInMemory();

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  void SetInt(std::string_view key, int value);
  // NaN and infinities are refused (std::invalid_argument): SQLite would store
  // NaN as NULL and JSON dumps have no form for either.
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  // Returns whether the key was there.
  bool DeleteKey(std::string_view key);
  void DeleteAll();
  // The entry with its type, or nothing when absent.
  std::optional<PrefEntry> GetEntry(std::string_view key) const;
  // All entries, sorted by key.
  std::vector<PrefEntry> Entries() const;

  const std::string& Path() const { return path_; }

  // Writes made while a Batch is open commit together when it commits: a
  // kill at any point leaves all of them or none. Batches nest; the outermost
  // commits. A batch left without Commit (an exception) rolls back, and in
  // the keep-unsaved mode its values are kept as unsaved.
  class Batch {
  public:
    explicit Batch(PreferenceStore& store) : store_(&store) { store_->Begin(); }
    ~Batch() {
      if (store_) store_->End(false);
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    void Commit() {
      PreferenceStore* store = store_;
      store_ = nullptr;
      store->End(true);
    }

  private:
    PreferenceStore* store_;
  };

  // Failed commits keep their values in memory instead of throwing.
  void SetKeepUnsaved(bool keep) { keepUnsaved_ = keep; }
  // Commits that failed since the store was opened.
  int WriteFailureCount() const { return writeFailures_; }
  // Whether the last commit failed; the reason it gave.
  bool Failing() const { return failing_; }
  const std::string& LastWriteError() const { return lastWriteError_; }
  // Whether values wait in memory for a commit that succeeds.
  bool HasUnsaved() const { return clearAll_ || !unsaved_.empty(); }
  // Commits what waits in memory; true when nothing is left unsaved.
  bool SaveUnsaved();

private:
  // A change of one key (or, with `all`, the removal of every key) as a
  // commit makes it; kept as unsaved when the commit fails.
  struct Change {
    PrefEntry entry;
    bool erase = false;
    bool all = false;
  };
  struct Identity {
    unsigned long long device = 0, inode = 0;
    bool operator==(const Identity&) const = default;
  };

  void Begin();
  void End(bool commit);
  // Records a change of the open batch and runs its statement.
  Change& Stage(std::string_view key);
  void Run(sqlite3_stmt* stmt);
  void Step(sqlite3_stmt* stmt, const char* what);
  void WriteUnsavedInto();
  void KeepFailedChanges();
  const Change* Unsaved(std::string_view key) const;
  // Takes the "-lock" file, or throws when another store holds it.
  void Lock();
  // Refuses a journal that was written against another file than `path_`.
  void CheckJournalBelongs(const Identity& file) const;
  void RecordIdentity(const Identity& file);

  PreferenceStore(sqlite3* db, std::string path);
  // Checks the file, sets the journal up, creates the table in an empty file.
  // `created`: this open made the file (an in-memory store too), so it is empty.
  void Start(bool created);
  void Prepare();
  [[noreturn]] void Fail(std::string_view what) const;
  // Runs the lookup statement for `key`; true when a row is ready to read.
  bool Find(std::string_view key) const;
  // Reads the entry at the current row of `stmt`, type and value from the given columns.
  static void ReadEntry(sqlite3_stmt* stmt, int typeColumn, PrefEntry& entry);

  sqlite3* db_ = nullptr;
  std::string path_;  // for messages; ":memory:" for in-memory stores
  sqlite3_stmt* find_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* list_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;

  int lockFd_ = -1;
  Identity identity_;  // the file the store opened; writes stop once the path names another
  bool keepUnsaved_ = false;
  int depth_ = 0;            // open batches
  bool batchFailed_ = false;  // a statement of the open batch failed: it rolls back
  std::string batchError_;
  // The changes of the open batch; the elements (and their strings) are reused.
  std::vector<Change> staged_;
  size_t stagedCount_ = 0;
  std::map<std::string, Change, std::less<>> unsaved_;
  bool clearAll_ = false;  // an erase of every key waits, before unsaved_
  bool writingUnsaved_ = false;
  int writeFailures_ = 0;
  bool failing_ = false;
  std::string lastWriteError_;
};

}  // namespace eng
