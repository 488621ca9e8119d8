#include "platform/prefs/store_sync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

void SyncStoreFiles() {
#ifdef __EMSCRIPTEN__
  // The page's script owns the mount and the queue (web/shell.html).
  EM_ASM({
    if (Module.tracklayerSyncFiles) Module.tracklayerSyncFiles();
  });
#endif
}

}  // namespace eng
