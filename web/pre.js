// Runs before the game's main(): the save folder on IndexedDB, and the queue
// that copies it there after every committed write.
//
// SDL's per-user data folder in the browser is /libsdl/<org>/<app>/, so the
// store's default path needs no change: /libsdl is mounted on IDBFS and read
// back from IndexedDB before main() starts.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('tracklayer-saves');
  FS.syncfs(true, function (err) {
    if (err) Module.printErr('saved games cannot be read from this browser\'s storage: ' + err);
    removeRunDependency('tracklayer-saves');
  });
});

// One copy at a time: a call while one runs asks for one more afterwards, so
// the last commit always reaches IndexedDB. `pending` and `running` are what
// the page (and the tests) can watch.
Module.saveSync = { running: false, pending: false, done: 0, failed: 0 };
Module.tracklayerSyncFiles = function () {
  const s = Module.saveSync;
  if (s.running) { s.pending = true; return; }
  s.running = true;
  FS.syncfs(false, function (err) {
    s.running = false;
    if (err) { s.failed++; Module.printErr('the game cannot be saved in this browser: ' + err); }
    else s.done++;
    if (s.pending) { s.pending = false; Module.tracklayerSyncFiles(); }
  });
};
