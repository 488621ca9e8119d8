// The preference store under faults from outside: a disk that refuses
// writes, a second store on the same file, a file replaced while a store has
// it open, several keys that must commit together.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "log_capture.h"
#include "failing_vfs.h"
#include "platform/core/log.h"
#include "platform/prefs/preference_store.h"
#include "temp_dir.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Reads in binary so stores can be compared byte for byte. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(StoreFullDisk, AFailedWriteStaysInMemoryIsLoggedOnceAndSavedByTheNextWrite) {
  TempDir dir("tl_guard");
  const std::string path = dir.File("prefs.sqlite3");
  FailingVfs vfs;
  LogCapture log;
  {
    auto store = PreferenceStore::Open(path);
    // With this on, a refused write is held in memory instead of thrown; the test without it below
    // shows the throw.
    store->SetKeepUnsaved(true);
    store->SetString("Data", "450");
    // Saved while the disk still works, so the later delete has a row in the file that it fails to
    // remove.
    store->SetInt("Gone", 1);

    vfs.full = true;
    store->SetString("Data", "900");
    store->SetInt("SpeedGrade", 2);
    store->DeleteKey("Gone");
    // Two sets and one delete were refused, and each counts by itself, although they share a
    // single log line.
    EXPECT_EQ(store->WriteFailureCount(), 3);
    EXPECT_TRUE(store->Failing());
    EXPECT_TRUE(store->HasUnsaved());
    EXPECT_NE(store->LastWriteError().find("full"), std::string::npos) << store->LastWriteError();
    ASSERT_EQ(log.errors.size(), 1u) << "one line for the whole run of failures";
    EXPECT_NE(log.errors[0].find(path), std::string::npos) << log.errors[0];
    // Reads give what the game holds, not what the file holds.
    EXPECT_EQ(store->GetString("Data"), "900");
    EXPECT_EQ(store->GetInt("SpeedGrade", 1), 2);
    EXPECT_FALSE(store->HasKey("Gone"));
    // The list has to merge the file with what is held: Data once, SpeedGrade though the file
    // lacks it, and Gone left out though the file still has it.
    std::vector<std::string> keys;
    for (const PrefEntry& e : store->Entries()) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Data", "SpeedGrade"}));

    vfs.full = false;  // space freed
    // A write to an unrelated key is enough to carry the three held changes into the file.
    store->SetInt("LevelNum", 3);
    EXPECT_FALSE(store->Failing());
    EXPECT_FALSE(store->HasUnsaved());
    EXPECT_EQ(log.errors.size(), 2u) << "and one when it saves again";
  }
  // The first store had to go out of scope before this, as a file in use by one store is refused
  // to a second.
  auto reopened = PreferenceStore::Open(path);
  EXPECT_EQ(reopened->GetString("Data"), "900");
  EXPECT_EQ(reopened->GetInt("SpeedGrade", 1), 2);
  EXPECT_EQ(reopened->GetInt("LevelNum", 0), 3);
  EXPECT_FALSE(reopened->HasKey("Gone"));
}

TEST(StoreFullDisk, WhatIsUnsavedAtCloseIsTriedOnceMore) {
  TempDir dir("tl_guard");
  const std::string path = dir.File("prefs.sqlite3");
  FailingVfs vfs;
  LogCapture log;
  {
    auto store = PreferenceStore::Open(path);
    store->SetKeepUnsaved(true);
    vfs.full = true;
    store->SetInt("Money", 5);
    // No write follows once there is room again, so only the close at the end of this block can
    // save Money.
    vfs.full = false;
  }
  EXPECT_EQ(PreferenceStore::Open(path)->GetInt("Money", 0), 5);
}

TEST(StoreFullDisk, WithoutKeepingAFailedWriteThrowsNamingTheFile) {
  TempDir dir("tl_guard");
  const std::string path = dir.File("prefs.sqlite3");
  FailingVfs vfs;
  // Keeping unsaved writes is not switched on here, so the caller has to handle the failure.
  auto store = PreferenceStore::Open(path);
  store->SetInt("k", 1);
  vfs.full = true;
  try {
    store->SetInt("k", 2);
    FAIL() << "no error";
  } catch (const PrefsError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("full"), std::string::npos) << e.what();
  }
  vfs.full = false;
  // The refused 2 is held nowhere: reads still give the 1 that was saved.
  EXPECT_EQ(store->GetInt("k", 0), 1);
  EXPECT_FALSE(store->HasUnsaved());
}

TEST(StoreBatch, SeveralKeysAreOneCommitAndAFailureKeepsNone) {
  TempDir dir("tl_guard");
  const std::string path = dir.File("prefs.sqlite3");
  FailingVfs vfs;
  {
    auto store = PreferenceStore::Open(path);
    store->SetString("Data", "450");
    // Counted from here, so the commits made by opening the store and the first write do not
    // matter.
    const int before = vfs.commits;
    {
      PreferenceStore::Batch outer(*store);
      store->SetString("Data", "50");
      {
        PreferenceStore::Batch inner(*store);
        store->SetInt("SpeedGrade", 2);
        // Committing a nested batch only hands its writes to the outer one; the next check sees no
        // new commit.
        inner.Commit();
      }
      EXPECT_EQ(vfs.commits, before) << "nothing reaches the log before the batch commits";
      outer.Commit();
    }
    // Two keys changed in two nested batches, yet the count rises by exactly one.
    EXPECT_EQ(vfs.commits, before + 1);

    // The disk refuses the commit: the file keeps both old values.
    PreferenceStore::Batch batch(*store);
    store->SetString("Data", "0");
    store->SetInt("SpeedGrade", 3);
    vfs.full = true;
    // The batch is declared after the store, so it is destroyed first, when the block ends, and
    // both refused values go with it. The reopened file shows 50 and 2 from the batch before.
    EXPECT_THROW(batch.Commit(), PrefsError);
    vfs.full = false;
  }
  auto store = PreferenceStore::Open(path);
  EXPECT_EQ(store->GetString("Data"), "50");
  EXPECT_EQ(store->GetInt("SpeedGrade", 1), 2);
}

TEST(StoreBatch, ABatchLeftByAnExceptionWritesNothing) {
  auto store = PreferenceStore::OpenInMemory();
  // Switched on to tell the two cases apart: an abandoned batch must not be held for later as a
  // failed write would be.
  store->SetKeepUnsaved(true);
  store->SetInt("Money", 450);
  try {
    PreferenceStore::Batch batch(*store);
    store->SetInt("Money", 50);
    // Unwinding destroys the batch without a Commit, which puts Money back to 450.
    throw std::runtime_error("cut short");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(store->GetInt("Money", 0), 450);
  EXPECT_EQ(store->WriteFailureCount(), 0);
  EXPECT_FALSE(store->HasUnsaved());
}

TEST(StoreLock, ASecondStoreOnTheFileIsRefusedAndTheFileLeftAlone) {
  TempDir dir("tl_guard");
  const std::string path = dir.File("prefs.sqlite3");
  auto first = PreferenceStore::Open(path);
  first->SetInt("Money", 450);
  // Taken while the first store is open, so the check after the refused open shows that the
  // attempt left the file as it was.
  const std::string bytes = ReadBytes(path);
  try {
    PreferenceStore::Open(path);
    FAIL() << "opened twice";
  } catch (const PrefsError& e) {
    EXPECT_NE(std::string(e.what()).find("the save is in use by another Tracklayer"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadBytes(path), bytes);
  first->SetInt("Money", 900);
  // The store holds the file for as long as it lives, so it must be closed before the next open
  // can succeed.
  first.reset();
  EXPECT_EQ(PreferenceStore::Open(path)->GetInt("Money", 0), 900) << "free again once the first is closed";
}

// A store replaced by `mv` while a store holds it (a backup restored, a sync
// tool): the running one stops writing, and a journal it leaves is refused
// by the next open, which writes nothing.
TEST(StoreReplaced, TheReplacementIsNeverWrittenByTheOldJournal) {
  struct Case {
    const char* name;
    bool killed;  // the holder dies without closing, so its journal stays
  };
  for (const Case c : {Case{"closed", false}, Case{"killed", true}}) {
    SCOPED_TRACE(c.name);
    TempDir dir("tl_guard");
    const std::string path = dir.File("prefs.sqlite3");
    const std::string backup = dir.File("backup.sqlite3");
    // The temporary store closes at the end of this statement, so the bytes read next are those of
    // a finished file. Its 7 is a value the replaced store never writes last.
    PreferenceStore::Open(backup)->SetInt("Money", 7);
    const std::string backupBytes = ReadBytes(backup);

    // The child sends one status byte through this pipe, since its own memory is not visible to
    // the parent.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      LogCapture quiet;
      // The byte tells how far the child got: 'f' for an exception, 'x' if the write was not both
      // refused and kept in memory, 'w' if it was, and 'c' if the store was then closed as well.
      char status = 'f';
      try {
        auto store = PreferenceStore::Open(path);
        store->SetKeepUnsaved(true);
        for (int i = 0; i < 50; ++i) store->SetInt("Money", i);
        // The rename swaps the file under the path while the child's store still has the old one
        // open.
        fs::rename(backup, path);
        store->SetInt("Money", 1000);  // into a file no longer its own: refused
        status = store->Failing() && store->GetInt("Money", 0) == 1000 ? 'w' : 'x';
        if (!c.killed) {
          store.reset();
          status = status == 'w' ? 'c' : status;
        }
      } catch (...) {
      }
      // _exit ends the child without running the exit handlers it inherited from the test program.
      if (write(ready[1], &status, 1) != 1) _exit(3);
      if (!c.killed) _exit(0);
      for (;;) pause();
    }
    // With its own write end closed, the parent reads end of file if the child dies without
    // reporting, instead of waiting forever.
    close(ready[1]);
    char status = 0;
    const ssize_t got = read(ready[0], &status, 1);
    close(ready[0]);
    // This child sleeps in pause() and never ends by itself, so it must be killed before waitpid.
    if (c.killed) kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_EQ(got, 1);
    ASSERT_EQ(status, c.killed ? 'w' : 'c');

    // SQLite does not fold a journal into a file that moved, so it stays
    // beside the replacement either way.
    ASSERT_TRUE(fs::exists(path + "-wal"));
    try {
      PreferenceStore::Open(path);
      FAIL() << "the old journal was taken";
    } catch (const PrefsError& e) {
      EXPECT_NE(std::string(e.what()).find("journal"), std::string::npos) << e.what();
    }
    // The refused open must not have changed the replacement either.
    EXPECT_EQ(ReadBytes(path), backupBytes);
    // Moved away as the message says, the replacement opens as it was.
    fs::remove(path + "-wal");
    fs::remove(path + "-shm");
    EXPECT_EQ(PreferenceStore::Open(path)->GetInt("Money", 0), 7);
  }
}

TEST(StoreReplaced, AJournalWithoutItsFileIsRefused) {
  TempDir dir("tl_guard");
  const std::string path = dir.File("prefs.sqlite3");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    try {
      PreferenceStore* store = PreferenceStore::Open(path).release();  // never closed: the journal stays
      store->SetInt("Money", 3);
    } catch (...) {
      _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A zero exit code means the child's write went through, so the journal checked next belongs to
  // a real store.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(fs::exists(path + "-wal"));
  // Removes the main file only; its journal stays behind on its own.
  fs::remove(path);
  EXPECT_THROW(PreferenceStore::Open(path), PrefsError);
  EXPECT_FALSE(fs::exists(path)) << "nothing is created beside a stray journal";
}
