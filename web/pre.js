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
    // A player with saves may be on any level: the game waits for them all.
    // A first visit plays the first level, which is in the game's own data.
    const saved = !err && FS.readdir('/libsdl').length > 2;  // more than . and ..
    if (saved) Module.loadLaterLevels(function () { removeRunDependency('tracklayer-saves'); });
    else removeRunDependency('tracklayer-saves');
  });
});

// The levels after the first come in a pack of their own
// (tracklayer-levels.pack, see scripts/pack-web.py): a first line of JSON,
// [[path under /assets, bytes], ...], then the files one after another.
// Fetched once the first picture is up (the game reads a level when it is
// first played), or before the game starts for a player with saves.
// `state` is what the page and its tests watch: none, loading, loaded or
// failed (then `error` says why; a level not there fails when played).
Module.laterLevels = { state: 'none', error: '', waiting: [] };
Module.loadLaterLevels = function (done) {
  const l = Module.laterLevels;
  if (done) l.waiting.push(done);
  if (l.state === 'loading') return;
  if (l.state === 'loaded' || l.state === 'failed') {
    const waiting = l.waiting;
    l.waiting = [];
    waiting.forEach(function (f) { f(); });
    return;
  }
  l.state = 'loading';
  fetch('tracklayer-levels.pack', { credentials: 'same-origin' }).then(function (response) {
    if (!response.ok) throw new Error('HTTP ' + response.status);
    return response.arrayBuffer();
  }).then(function (buffer) {
    const bytes = new Uint8Array(buffer);
    const end = bytes.indexOf(10);
    if (end < 0) throw new Error('no list of files');
    const files = JSON.parse(new TextDecoder().decode(bytes.subarray(0, end)));
    let at = end + 1;
    // (No destructuring: emscripten's optimiser here reads older JavaScript.)
    for (let i = 0; i < files.length; ++i) {
      const path = files[i][0], size = files[i][1];
      if (at + size > bytes.length) throw new Error(path + ' is cut short');
      FS.writeFile('/assets/' + path, bytes.subarray(at, at + size));
      at += size;
    }
    l.state = 'loaded';
  }).catch(function (e) {
    l.state = 'failed';
    l.error = String(e);
    Module.printErr('the levels after the first cannot be loaded: ' + e);
  }).finally(function () { Module.loadLaterLevels(); });
};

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
