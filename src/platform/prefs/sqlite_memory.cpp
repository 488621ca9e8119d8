#include "platform/prefs/sqlite_memory.h"

#include <sqlite3.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace eng {

namespace {

// Each block starts with a header naming its class, so that xSize and xFree
// need nothing else; 16 bytes keep the payload as aligned as malloc's.
constexpr std::size_t kHeader = 16;
constexpr std::size_t kSmallest = 32;  // header included
constexpr int kClasses = 12;           // 32 B to 64 KB
constexpr int kLarge = kClasses;       // straight from the heap

struct Header {
  int cls;
  int size;  // payload bytes of a large block
};
static_assert(sizeof(Header) <= kHeader);

struct FreeSqliteBlock {
  FreeSqliteBlock* next;
};

struct Lists {
  std::mutex mutex;
  std::array<FreeSqliteBlock*, kClasses> free{};
};

Lists& TheLists() {
  static Lists* lists = new Lists();  // never destroyed: SQLite may free during static destruction
  return *lists;
}

std::size_t ClassBytes(int cls) { return kSmallest << cls; }

int ClassOf(std::size_t payload) {
  const std::size_t whole = payload + kHeader;
  for (int c = 0; c < kClasses; ++c) {
    if (whole <= ClassBytes(c)) return c;
  }
  return kLarge;
}

Header* HeaderOf(void* payload) { return reinterpret_cast<Header*>(static_cast<char*>(payload) - kHeader); }

int PayloadSize(void* payload) {
  const Header* h = HeaderOf(payload);
  return h->cls == kLarge ? h->size : static_cast<int>(ClassBytes(h->cls) - kHeader);
}

void* Malloc(int n) {
  if (n <= 0) return nullptr;
  const int cls = ClassOf(static_cast<std::size_t>(n));
  if (cls == kLarge) n = (n + 7) & ~7;  // as Roundup promised
  const auto payload = static_cast<std::size_t>(n);
  void* raw = nullptr;
  if (cls != kLarge) {
    Lists& lists = TheLists();
    std::lock_guard lock(lists.mutex);
    if (FreeSqliteBlock* b = lists.free[cls]) {
      lists.free[cls] = b->next;
      raw = b;
    }
  }
  if (!raw) raw = std::malloc(cls == kLarge ? payload + kHeader : ClassBytes(cls));
  if (!raw) return nullptr;
  auto* h = static_cast<Header*>(raw);
  h->cls = cls;
  h->size = n;
  return static_cast<char*>(raw) + kHeader;
}

void Free(void* payload) {
  if (!payload) return;
  Header* h = HeaderOf(payload);
  const int cls = h->cls;  // read before the list's link overwrites the header
  if (cls == kLarge) {
    std::free(h);
    return;
  }
  Lists& lists = TheLists();
  std::lock_guard lock(lists.mutex);
  auto* b = reinterpret_cast<FreeSqliteBlock*>(h);
  b->next = lists.free[cls];
  lists.free[cls] = b;
}

void* Realloc(void* payload, int n) {
  if (!payload) return Malloc(n);
  if (n <= 0) {
    Free(payload);
    return nullptr;
  }
  const int have = PayloadSize(payload);
  // A block that still fits stays where it is; shrinking never moves either.
  if (n <= have) return payload;
  void* grown = Malloc(n);
  if (!grown) return nullptr;  // SQLite keeps the old block on failure
  std::memcpy(grown, payload, static_cast<std::size_t>(have));
  Free(payload);
  return grown;
}

int Size(void* payload) { return payload ? PayloadSize(payload) : 0; }

// The room SQLite will get for n bytes, so that it can use the whole block.
int Roundup(int n) {
  if (n <= 0) return n;
  const int cls = ClassOf(static_cast<std::size_t>(n));
  return cls == kLarge ? (n + 7) & ~7 : static_cast<int>(ClassBytes(cls) - kHeader);
}

int Init(void*) { return SQLITE_OK; }
void Shutdown(void*) {}

const sqlite3_mem_methods kMethods = {Malloc, Free, Realloc, Size, Roundup, Init, Shutdown, nullptr};

}  // namespace

const sqlite3_mem_methods& RecycledSqliteMemory() { return kMethods; }

void UseRecycledSqliteMemory() {
  static std::once_flag once;
  std::call_once(once, [] {
    // SQLITE_MISUSE once SQLite is initialised (a test's own VFS, say): then it keeps its allocator.
    sqlite3_config(SQLITE_CONFIG_MALLOC, &kMethods);
  });
}

}  // namespace eng
