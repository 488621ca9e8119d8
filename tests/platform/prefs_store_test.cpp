/*
 * Pins down what a preference store promises: typed values, defaults for absent keys, deletion,
 * persistence, refusal of damaged or foreign files, and writes that survive a killed process.
 * Tests that only need values use an in-memory store; those about files work in a temporary folder
 * and close one store before opening the next on the same path. The helpers read, write or alter
 * store files behind the store's back to produce the states it must refuse. The last two tests
 * touch process-wide state, the installed store and XDG_DATA_HOME, and put both back when they are
 * done.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include "platform/prefs/data_folder.h"
#include "platform/prefs/preference_store.h"
#include "platform/prefs/prefs.h"
#include "temp_dir.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

std::string ReadStoreBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream closes at the end of the statement, so the bytes are in the file on return.
// Earlier contents are replaced.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Goes to the file through plain SQLite, without the store's own checks, to make databases the
// store itself would not write.
void RunSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A real store spanning several pages, so that cutting it loses table data.
void WriteLargeStore(const std::string& path) {
  auto store = PreferenceStore::Open(path);
  for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'v'));
}

}  // namespace

TEST(PreferenceStore, ValuesComeBackWithTheirType) {
  auto store = PreferenceStore::OpenInMemory();
  // The length is passed explicitly, as the string would otherwise end at the NUL and hold only
  // "a".
  const std::string withNul("a\0b", 3);
  // A key that would break out of a quoted SQL string, so it only comes back if it is handled
  // purely as data.
  const std::string hostileKey = "x'); DROP TABLE prefs; --";

  store->SetInt("min", INT_MIN);
  store->SetInt("max", INT_MAX);
  store->SetFloat("tenth", 0.1f);
  // The smallest positive float, which would read as 0 if precision were lost on the way.
  store->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
  store->SetFloat("negZero", -0.0f);
  store->SetString("", "empty key");
  store->SetString("empty", "");
  store->SetString("nul", withNul);
  store->SetString(hostileKey, "ünï");

  EXPECT_EQ(store->GetInt("min", 1), INT_MIN);
  EXPECT_EQ(store->GetInt("max", 1), INT_MAX);
  // Compared exactly: a float must come back bit for bit, not just close.
  EXPECT_EQ(store->GetFloat("tenth", 1), 0.1f);
  EXPECT_EQ(store->GetFloat("tiny", 1), std::numeric_limits<float>::denorm_min());
  // -0.0f == 0.0f is true, so only the sign bit can show that the sign was kept.
  EXPECT_TRUE(std::signbit(store->GetFloat("negZero", 1)));
  EXPECT_EQ(store->GetString("", "d"), "empty key");
  // The default differs from the stored value, so an empty string that was saved is told apart
  // from a missing key.
  EXPECT_EQ(store->GetString("empty", "d"), "");
  EXPECT_EQ(store->GetString("nul", "d"), withNul);
  EXPECT_EQ(store->GetString(hostileKey, "d"), "ünï");
  EXPECT_EQ(store->Entries().size(), 9u);
}

TEST(PreferenceStore, AbsentKeyOrOtherTypeGivesTheDefault) {
  auto store = PreferenceStore::OpenInMemory();
  EXPECT_FALSE(store->HasKey("LevelNum"));
  EXPECT_EQ(store->GetInt("LevelNum", 1), 1);
  EXPECT_EQ(store->GetFloat("LevelNum", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("LevelNum", "none"), "none");
  EXPECT_FALSE(store->GetEntry("LevelNum"));

  store->SetInt("LevelNum", 4);
  EXPECT_TRUE(store->HasKey("LevelNum"));
  // Nothing is converted between types: the stored int 4 read as a float gives the default 2.5,
  // not 4.
  EXPECT_EQ(store->GetFloat("LevelNum", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("LevelNum", "none"), "none");

  // A setter of another type replaces value and type: one key, one entry.
  store->SetString("LevelNum", "four");
  EXPECT_EQ(store->GetInt("LevelNum", 1), 1);
  EXPECT_EQ(store->GetString("LevelNum", "none"), "four");
  ASSERT_EQ(store->Entries().size(), 1u);
  EXPECT_EQ(store->Entries()[0].type, PrefType::String);
}

TEST(PreferenceStore, NonFiniteFloatIsRefusedAndOldValueKept) {
  auto store = PreferenceStore::OpenInMemory();
  store->SetFloat("speed", 3.0f);
  // The value is rejected before anything is written, which is why 3.0 is still there afterwards.
  EXPECT_THROW(store->SetFloat("speed", std::nanf("")), std::invalid_argument);
  EXPECT_THROW(store->SetFloat("speed", -std::numeric_limits<float>::infinity()), std::invalid_argument);
  EXPECT_EQ(store->GetFloat("speed", 0), 3.0f);
}

TEST(PreferenceStore, DeleteAndEraseAll) {
  auto store = PreferenceStore::OpenInMemory();
  store->SetString("b", "text");
  store->SetFloat("c", 1.5f);
  store->SetInt("a", 1);

  const std::vector<PrefEntry> entries = store->Entries();
  ASSERT_EQ(entries.size(), 3u);
  // Written as b, c, a but listed as a, b, c: entries are ordered by key, not by when they were
  // set.
  EXPECT_EQ(entries[0].key, "a");
  EXPECT_EQ(entries[0].type, PrefType::Int);
  EXPECT_EQ(entries[0].intValue, 1);
  EXPECT_EQ(entries[1].type, PrefType::String);
  EXPECT_EQ(entries[1].stringValue, "text");
  EXPECT_EQ(entries[2].type, PrefType::Float);
  EXPECT_EQ(entries[2].floatValue, 1.5f);

  EXPECT_TRUE(store->DeleteKey("b"));
  // The result says whether there was a key to delete, so a second delete gives false and is no
  // error.
  EXPECT_FALSE(store->DeleteKey("b"));
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_TRUE(store->HasKey("a"));

  store->DeleteAll();
  EXPECT_TRUE(store->Entries().empty());
  EXPECT_EQ(store->GetInt("a", -1), -1);
  store->SetInt("a", 2);  // still usable after erase-all
  EXPECT_EQ(store->GetInt("a", -1), 2);
}

TEST(PreferenceStore, PersistsAcrossReopenAndCreatesFolders) {
  TempDir dir("tl_prefs");
  // Neither new nor new/sub exists yet; opening the store has to create both.
  const std::string path = dir.File("new/sub/prefs.sqlite3");
  {
    auto store = PreferenceStore::Open(path);
    store->SetInt("SpeedGrade", 3);
    store->SetFloat("turn", 0.25f);
    store->SetString("Data", R"({"coin":10})");
    store->SetInt("gone", 1);
    // Set and then deleted before closing, so the reopen shows that deletions are saved too.
    store->DeleteKey("gone");
  }
  auto store = PreferenceStore::Open(path);
  EXPECT_EQ(store->GetInt("SpeedGrade", 1), 3);
  EXPECT_EQ(store->GetFloat("turn", 0), 0.25f);
  EXPECT_EQ(store->GetString("Data"), R"({"coin":10})");
  EXPECT_FALSE(store->HasKey("gone"));
}

TEST(PreferenceStore, EmptyFileIsSetUpAsNewStore) {
  // What a crash during the very first open leaves behind; nothing to lose.
  TempDir dir("tl_prefs");
  const std::string path = dir.File("prefs.sqlite3");
  WriteBytes(path, "");
  // The temporary store closes at the end of this statement, so the next line has to read the
  // value from the file.
  PreferenceStore::Open(path)->SetInt("k", 5);
  EXPECT_EQ(PreferenceStore::Open(path)->GetInt("k", 0), 5);
}

TEST(PreferenceStore, RefusesFilesThatAreNotAHealthyStoreAndLeavesThemAlone) {
  struct Case {
    const char* name;
    // Writes the bad file at the path. A plain function pointer is enough because the lambdas
    // below capture nothing.
    void (*make)(const std::string& path);
    // A fragment the error must contain, so each file is refused for its own reason and not just
    // refused.
    const char* problem;
  } cases[] = {
      {"random bytes",
       [](const std::string& path) {
         // A fixed seed gives the same bytes on every run.
         std::mt19937 rng(7);
         std::string bytes(5000, '\0');
         for (char& c : bytes) c = static_cast<char>(rng());
         WriteBytes(path, bytes);
       },
       "is not an SQLite database"},
      {"truncated store",
       [](const std::string& path) {
         WriteLargeStore(path);
         // The header at the start of the file stays intact, so it still looks like SQLite; what
         // is missing are the pages at the end.
         fs::resize_file(path, fs::file_size(path) / 2);
       },
       "is a damaged database"},
      {"overwritten page header",
       [](const std::string& path) {
         WriteLargeStore(path);
         std::string bytes = ReadStoreBytes(path);  // page 2 starts at 4096: garble its b-tree header
         std::fill(bytes.begin() + 4096, bytes.begin() + 4096 + 64, '\x55');
         WriteBytes(path, bytes);
       },
       "is a damaged database"},
      {"damaged header that reads as an empty database",
       [](const std::string& path) {
         // Found by fuzzing: application id and version 0 and no schema, but page 1 is broken.
         static const char kBytes[] =
             "\x53\x51\x4c\x69\x74\x65\x20\x66\x6f\x72\x6d\x61\x74\x20\x33\x00"
             "\x10\x00\x02\x02\x00\x40\x20\x20\xff\xff\x00\x02\x00\x00\x00\x03"
             "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x04"
             "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00"
             "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
             "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x32\x00\x02"
             "\x00\x2e\x63\x01\x0d\x0f\xf8\x00\x00\x08\x00\x00\x00\x00\x00\x00"
             "\x00\x00\x00\x00\x00\x00\x00\x03\x15\x61";
         // The length is given because the data contains zero bytes; the minus 1 leaves out the
         // NUL that ends the literal.
         WriteBytes(path, std::string(kBytes, sizeof kBytes - 1));
       },
       "is a damaged database"},
      {"an index that lost a row its table holds",
       [](const std::string& path) {
         // Found by fuzzing: every page sound, so only the full check sees it.
         // The key index (page 3) is put back as it was before the last key.
         PreferenceStore::Open(path)->SetInt("a", 1);
         // The state with only "a" stored, from which the old index page is taken.
         const std::string before = ReadStoreBytes(path);
         PreferenceStore::Open(path)->SetInt("b", 2);
         std::string bytes = ReadStoreBytes(path);
         // Equal sizes mean that adding "b" needed no new page, so the same offsets address the
         // same pages in both copies.
         ASSERT_EQ(bytes.size(), before.size());
         // With pages of 4096 bytes, page 3 runs from 8192 to 12288. Afterwards the table holds a
         // and b, but its index only a.
         std::copy(before.begin() + 8192, before.begin() + 12288, bytes.begin() + 8192);
         WriteBytes(path, bytes);
       },
       "is a damaged database"},
      {"other schema",
       [](const std::string& path) {
         // A perfectly sound database, but with another program's table in it.
         RunSql(path, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
       },
       "not a Tracklayer preference store"},
      {"newer store version",
       [](const std::string& path) {
         PreferenceStore::Open(path)->SetInt("k", 1);
         // Raises the version mark from outside, so the file looks as if a later store had written
         // it.
         RunSql(path, "PRAGMA user_version = 2;");
       },
       "store version 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir("tl_prefs");
    const std::string path = dir.File("prefs.sqlite3");
    c.make(path);
    const std::string before = ReadStoreBytes(path);
    // An empty file would be set up as a new store instead of refused, so a case that wrote
    // nothing must stop here.
    ASSERT_FALSE(before.empty());
    try {
      PreferenceStore::Open(path);
      ADD_FAILURE() << "opened";
    } catch (const PrefsError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
    }
    // Comparing inside EXPECT_TRUE keeps a failure from printing whole binary files.
    EXPECT_TRUE(ReadStoreBytes(path) == before) << "file was changed";
  }
}

TEST(PreferenceStore, FolderOrUncreatablePathIsAnError) {
  TempDir dir("tl_prefs");
  EXPECT_THROW(PreferenceStore::Open(dir.path.string()), PrefsError);
  WriteBytes(dir.File("plain"), "x");
  // "plain" is an ordinary file, so no folder can be made beneath it.
  EXPECT_THROW(PreferenceStore::Open(dir.File("plain/prefs.sqlite3")), PrefsError);
}

TEST(PreferenceStore, WriteSurvivesKillRightAfterItReturns) {
  TempDir dir("tl_prefs");
  const std::string path = dir.File("prefs.sqlite3");
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child keeps its connection open while it dies, so nothing gets the
    // chance to checkpoint or close cleanly.
    close(pipeFds[0]);
    // Stays 'f' unless every write below returned without an exception.
    char status = 'f';
    // Declared outside the try block, since a store local to it would be closed cleanly at its end
    // and nothing would be tested.
    std::unique_ptr<PreferenceStore> store;
    try {
      store = PreferenceStore::Open(path);
      store->SetInt("LevelNum", 7);
      store->SetFloat("turn", 1.25f);
      store->SetString("Data", R"({"coin":42})");
      // Writes the key a second time, so the parent can check that the later value wins after the
      // kill.
      store->SetInt("LevelNum", 8);
      status = 'w';
    } catch (...) {
    }
    // Sent only after the last setter has returned. The parent kills the child on receiving it, so
    // nothing but the returned calls can have saved the data.
    if (write(pipeFds[1], &status, 1) != 1) _exit(3);
    for (;;) pause();
  }
  // Without this the parent would hold a write end itself, and the read below would never end if
  // the child died early.
  close(pipeFds[1]);
  char status = 0;
  const ssize_t got = read(pipeFds[0], &status, 1);
  // The child never ends by itself, so the kill has to come before waitpid. It is sent whatever
  // was read, so a failed child is cleaned up too.
  kill(child, SIGKILL);
  int waitStatus = 0;
  waitpid(child, &waitStatus, 0);
  close(pipeFds[0]);
  ASSERT_EQ(got, 1);
  ASSERT_EQ(status, 'w') << "child could not write";
  // Makes sure the child died from the signal and did not leave by an exit of its own.
  ASSERT_TRUE(WIFSIGNALED(waitStatus) && WTERMSIG(waitStatus) == SIGKILL);

  auto store = PreferenceStore::Open(path);
  EXPECT_EQ(store->GetInt("LevelNum", 0), 8);
  EXPECT_EQ(store->GetFloat("turn", 0), 1.25f);
  EXPECT_EQ(store->GetString("Data"), R"({"coin":42})");
}

TEST(Prefs, InstalledStoreIsReachableAndReplaceable) {
  // Takes out whatever store is installed, so the test starts with none and can put it back at the
  // end.
  std::unique_ptr<PreferenceStore> saved = SetPrefs(nullptr);
  EXPECT_FALSE(HasPrefs());
  EXPECT_THROW(Prefs(), std::logic_error);

  SetPrefs(PreferenceStore::OpenInMemory());
  Prefs().SetInt("sound", 0);
  // Installing a store hands back the previous one, still open and with its values, now owned by
  // the caller.
  std::unique_ptr<PreferenceStore> first = SetPrefs(PreferenceStore::OpenInMemory());
  EXPECT_EQ(first->GetInt("sound", 1), 0);
  // The new store has no "sound" key, so the default 1 comes back and not the 0 saved in the
  // first.
  EXPECT_EQ(Prefs().GetInt("sound", 1), 1);

  SetPrefs(std::move(saved));
}

TEST(Prefs, DefaultPathIsInTheUserDataFolder) {
  TempDir dir("tl_prefs");
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied because the pointer from getenv may no longer be valid after setenv changes the
  // variable.
  const std::string oldValue = old ? old : "";
  setenv("XDG_DATA_HOME", dir.path.c_str(), 1);
  SetProductName("Tracklayer");
  const std::string path = DefaultPreferencePath();
  // A variable that was not set is removed again, as an empty value is not the same as none.
  if (old) {
    setenv("XDG_DATA_HOME", oldValue.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  EXPECT_EQ(path, (dir.path / "Tracklayer" / "Tracklayer" / "prefs.sqlite3").string());
  // Asking for the path also creates the folder, so a store can be opened there right away.
  EXPECT_TRUE(fs::is_directory(dir.path / "Tracklayer" / "Tracklayer"));
}
