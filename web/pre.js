// Runs before the game's main(): the save folder on IndexedDB, and the queue
// that copies it there after every committed write.
//
// SDL's per-user data folder in the browser is /libsdl/<org>/<app>/, so the
// store's default path needs no change: /libsdl is mounted on IDBFS and read
// back from IndexedDB before main() starts. That begins as soon as this
// script has run (its file system is up then), beside the download of the
// game's code rather than after it: opening the database, which a first
// visit creates, was a good part of a throttled phone's start.
Promise.resolve().then(function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('tracklayer-saves');
  FS.syncfs(true, function (err) {
    if (err) Module.printErr('saved games cannot be read from this browser\'s storage: ' + err);
    // A player with saves may be on any level: the game waits for them all.
    // A first visit plays the first level, which is in the game's own data,
    // and its sounds start as they come (the mixer asks tracklayerFilesComing).
    const saved = !err && FS.readdir('/libsdl').length > 2;  // more than . and ..
    if (saved) Module.loadLaterFiles(function () { removeRunDependency('tracklayer-saves'); });
    else {
      Module.tracklayerFilesComing = true;
      removeRunDependency('tracklayer-saves');
    }
  });
});

// The levels after the first and the sound clips come in a pack of their own
// (tracklayer-later.pack, see scripts/pack-web.py): a first line of JSON,
// [[path under /assets, bytes], ...], then the files one after another.
// Fetched once the first picture is up (the game reads a level when it is
// first played, and starts a clip once it is in), or before the game starts
// for a player with saves. A failed fetch is tried again, 1 s later, then 2,
// 4, ... up to 30 s apart, for as long as the page lives: a phone that lost
// its network on a first visit gets the files once it is back.
// `state` is what the page and its tests watch: none, loading, loaded or
// failed (the last try failed, `error` says why, and another is due; those
// who waited go on without the files, as the game tells a level that is
// not there yet from a broken one).
Module.laterFiles = { state: 'none', error: '', tries: 0, waiting: [], timer: 0 };
Module.loadLaterFiles = function (done) {
  const l = Module.laterFiles;
  if (done) l.waiting.push(done);
  if (l.state === 'loaded' || l.state === 'failed') {
    const waiting = l.waiting;
    l.waiting = [];
    waiting.forEach(function (f) { f(); });
  }
  if (l.state !== 'none' && l.state !== 'retry') return;
  l.state = 'loading';
  l.tries++;
  fetch('tracklayer-later.pack', { credentials: 'same-origin' }).then(function (response) {
    if (!response.ok) throw new Error('HTTP ' + response.status);
    return response.arrayBuffer();
  }).then(function (buffer) {
    const bytes = new Uint8Array(buffer);
    const end = bytes.indexOf(10);
    if (end < 0) throw new Error('no list of files');
    const files = JSON.parse(new TextDecoder().decode(bytes.subarray(0, end)));
    // Checked whole before any is written: a pack cut short leaves no file half there.
    // (No destructuring: emscripten's optimiser here reads older JavaScript.)
    let at = end + 1;
    for (let i = 0; i < files.length; ++i) at += files[i][1];
    if (at > bytes.length) throw new Error('the pack is cut short');
    at = end + 1;
    for (let i = 0; i < files.length; ++i) {
      const path = '/assets/' + files[i][0], size = files[i][1];
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes.subarray(at, at + size));
      at += size;
    }
    l.state = 'loaded';
    l.error = '';
    Module.tracklayerFilesComing = false;
    // The game loads what it could not (a clip, a level it waits for); before
    // it runs it has asked for nothing.
    if (Module.calledRun && Module._tracklayer_files_arrived) Module._tracklayer_files_arrived();
  }).catch(function (e) {
    l.state = 'failed';
    l.error = String(e);
    Module.tracklayerFilesComing = true;
    const wait = Math.min(30000, 1000 * Math.pow(2, Math.min(l.tries - 1, 5)));
    Module.printErr('the levels after the first and the sounds cannot be loaded (' + e + '): trying again in ' +
                    wait / 1000 + ' s');
    l.timer = setTimeout(Module.loadLaterFilesNow, wait);
  }).finally(function () { Module.loadLaterFiles(); });
};
// The game wants the files now (a level change waits for them): a try due
// later is made at once.
Module.loadLaterFilesNow = function () {
  const l = Module.laterFiles;
  if (l.state !== 'failed') return;
  clearTimeout(l.timer);
  l.timer = 0;
  l.state = 'retry';
  Module.loadLaterFiles();
};

// One copy at a time: a call while one runs asks for one more afterwards, so
// the last commit always reaches IndexedDB. `pending` and `running` are what
// the page (and the tests) can watch.
Module.saveSync = { running: false, pending: false, done: 0, failed: 0 };
Module.tracklayerSyncFiles = function () {
  const s = Module.saveSync;
  // Before the first frame only the start itself writes (a new store's
  // empty table: nothing a player could lose), and walking the files for
  // the copy was a part of a throttled start: that copy waits for the
  // first picture (the page's onFirstFrame asks again).
  if (s.running || !Module.firstFrameAt) { s.pending = true; return; }
  s.running = true;
  FS.syncfs(false, function (err) {
    s.running = false;
    if (err) { s.failed++; Module.printErr('the game cannot be saved in this browser: ' + err); }
    else s.done++;
    if (s.pending) { s.pending = false; Module.tracklayerSyncFiles(); }
  });
};
