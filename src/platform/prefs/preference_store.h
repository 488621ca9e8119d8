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
// One store is used from one thread; it is not synchronised.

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

private:
  PreferenceStore(sqlite3* db, std::string path);
  // Checks the file, sets the journal up, creates the table in an empty file.
  void Start();
  void Prepare();
  [[noreturn]] void Fail(std::string_view what) const;
  // Runs the lookup statement for `key`; true when a row is ready to read.
  bool Find(std::string_view key) const;
  // Reads the entry at the current row of `stmt`, type and value from the given columns.
  static void ReadEntry(sqlite3_stmt* stmt, int typeColumn, PrefEntry& entry);
  void Write(sqlite3_stmt* stmt);

  sqlite3* db_ = nullptr;
  std::string path_;  // for messages; ":memory:" for in-memory stores
  sqlite3_stmt* find_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* list_ = nullptr;
};

}  // namespace eng
