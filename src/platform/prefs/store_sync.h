#pragma once
// Makes a committed write durable beyond the process. On the desktop SQLite's
// own sync does that and this is nothing. In the browser the file system is
// in memory, mirrored to IndexedDB: each call starts copying the changed
// files there (the page queues calls that come while a copy runs).

namespace eng {

void SyncStoreFiles();

}  // namespace eng
