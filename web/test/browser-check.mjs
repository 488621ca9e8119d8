// Plays the browser build in Debian's chromium (headless, software WebGL 2)
// and checks what a player on a phone would see:
//   the page loads without console errors and the canvas shows a picture,
//   a touch starts the run and a drag steers it (the rail gauge drops),
//   the coin balance survives a reload (the store lives in IndexedDB),
//   the static server refuses writes and paths outside its folder;
// and what makes it a phone app:
//   the manifest and its icons load, the first visit's bytes over the wire
//   and its first frame on a throttled phone profile (printed, kept, with
//   where the time went), the levels after the first loaded after it, and
//   a player with saves starting with them all,
//   the HUD lies inside simulated safe-area insets,
//   a run keeps the screen awake (Screen Wake Lock), the menus do not,
//   vibration (a stand-in navigator.vibrate) follows the coins and a fall,
//   and stops with the vibration switch off,
//   hiding the page stops frames and sound and saves; showing it resumes,
//   after one visit the page starts with the server gone (service worker),
//   a new build's files replace the old ones whole,
//   a drag turns the same at device pixel ratio 1 and 3,
//   later files that fail to download on a first visit come on a later try,
//   and a level change meanwhile waits for them behind the load screen.
// Prints one JSON report (with the frame times of the running level) and
// exits 1 naming the first failed check.
//
//   node browser-check.mjs --root REPO [--out DIR] [--chromium PATH]

import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const args = Object.fromEntries(process.argv.slice(2).reduce((acc, a, i, all) => {
  if (a.startsWith('--')) acc.push([a.slice(2), all[i + 1]]);
  return acc;
}, []));
const root = path.resolve(args.root ?? '../..');
const out = path.resolve(args.out ?? path.join(root, 'build', 'web-test'));
const chromium = args.chromium ?? '/usr/bin/chromium';
// The phone profile of the first visit: a 9 Mbit/s line with 150 ms of
// latency and a CPU four times slower than this one.
const PHONE = { latency: 150, downloadThroughput: 9e6 / 8, uploadThroughput: 2e6 / 8, cpuSlowdown: 4 };
const MAX_WIRE_BYTES = 3e6;
const LEVEL_COUNT = 30;  // the main scene's list
// The phone's Failure pattern: the Java bridge's waveform less its leading
// delay, which is none.
const FAILURE_PATTERN = JSON.stringify([40, 20, 40, 20, 80, 20, 20]);
fs.mkdirSync(out, { recursive: true });

const report = { checks: [] };
const consoleErrors = [];
const consoleWarnings = [];
let server, browser, userDir, webCopy, serverPort = 0;
let offline = false;  // while the server is stopped on purpose

function check(name, ok, detail) {
  report.checks.push({ name, ok: !!ok, ...(detail !== undefined ? { detail } : {}) });
  if (!ok) throw new Error(`${name}${detail !== undefined ? ': ' + JSON.stringify(detail) : ''}`);
}

// Polls `fn` in the page until it returns something truthy; bounded.
async function waitFor(page, what, fn, arg, timeoutMs) {
  const started = Date.now();
  for (;;) {
    const v = await page.evaluate(fn, arg);
    if (v) return v;
    if (Date.now() - started > timeoutMs) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

const status = (page) => page.evaluate(() => window.tracklayer.status());

// Serves a copy of build/web (a later check puts a new build in it), on the
// same port each time so the page's origin (its service worker, its saves)
// stays the same across a restart.
function startServer() {
  return new Promise((resolve, reject) => {
    server = spawn('python3', [path.join(root, 'scripts', 'serve-web.py'), '--port', String(serverPort),
                               '--folder', webCopy], { stdio: ['ignore', 'pipe', 'pipe'],
                                                       env: { ...process.env, SERVE_WEB_QUIET: '1' } });
    let text = '';
    const timer = setTimeout(() => reject(new Error('the static server did not start: ' + text)), 15000);
    const onData = (d) => {
      text += d;
      const m = text.match(/http:\/\/[^ ]+\//);
      if (m) { clearTimeout(timer); serverPort = Number(new URL(m[0]).port); resolve(m[0]); }
    };
    server.stdout.on('data', onData);
    server.stderr.on('data', (d) => { text += d; });
    server.on('exit', (code) => reject(new Error(`the static server exited (${code}): ${text}`)));
  });
}

function stopServer() {
  return new Promise((resolve) => {
    if (!server || server.exitCode !== null) { resolve(); return; }
    server.removeAllListeners('exit');
    server.on('exit', () => resolve());
    server.kill();
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function checkServer(url) {
  const put = await fetch(url + 'tracklayer.html', { method: 'PUT', body: 'x' });
  check('the server refuses writes', put.status === 405, put.status);
  const outside = await fetch(url + '..%2f..%2fCMakeLists.txt');
  check('the server stays in its folder', outside.status === 404, outside.status);
  const wasm = await fetch(url + 'tracklayer.wasm', { method: 'HEAD' });
  check('the server sends wasm as application/wasm',
        wasm.headers.get('content-type') === 'application/wasm', wasm.headers.get('content-type'));
  const nul = await fetch(url + 'index.html%00.txt');
  check('the server answers a path with a NUL byte', nul.status === 400, nul.status);
  const br = await fetch(url + 'tracklayer.wasm', { method: 'HEAD', headers: { 'Accept-Encoding': 'br, gzip' } });
  check('the server sends the compressed wasm', ['br', 'gzip'].includes(br.headers.get('content-encoding')) &&
        br.headers.get('content-type') === 'application/wasm',
        { encoding: br.headers.get('content-encoding'), type: br.headers.get('content-type') });
}

// The manifest names the app, its display and its icons, and each icon is
// a PNG of the size it claims.
async function checkManifest(page, url) {
  const linked = await page.evaluate(() => document.querySelector('link[rel=manifest]')?.getAttribute('href'));
  check('the page links its manifest', linked === 'manifest.webmanifest', linked);
  const manifest = await (await fetch(url + linked)).json();
  check('the manifest makes a portrait full-screen app',
        manifest.name === 'Tracklayer' && ['fullscreen', 'standalone'].includes(manifest.display) &&
        manifest.orientation === 'portrait' && !!manifest.theme_color && !!manifest.background_color &&
        manifest.start_url === './', manifest);
  const icons = await page.evaluate(async (list) => Promise.all(list.map(async (icon) => {
    const img = new Image();
    img.src = icon.src;
    try { await img.decode(); } catch (e) { return { ...icon, error: String(e) }; }
    return { ...icon, width: img.naturalWidth, height: img.naturalHeight };
  })), manifest.icons);
  const want = ['192x192 any', '512x512 any', '192x192 maskable', '512x512 maskable'];
  const have = icons.filter((i) => `${i.width}x${i.height}` === i.sizes).map((i) => `${i.sizes} ${i.purpose}`);
  check('the manifest\'s icons load at their sizes', want.every((w) => have.includes(w)), icons);
}

// Stand-ins the page finds before its own scripts run: a vibrator and a
// wake lock that record their calls.
function standIns() {
  window.__vibrations = [];
  navigator.vibrate = function (pattern) { window.__vibrations.push(pattern); return true; };
  window.__wakeLocks = { requested: 0, released: 0 };
  Object.defineProperty(navigator, 'wakeLock', { configurable: true, value: {
    request: async function () {
      window.__wakeLocks.requested++;
      const listeners = [];
      const lock = { released: false, type: 'screen',
                     addEventListener: (name, fn) => { if (name === 'release') listeners.push(fn); },
                     release: async () => {
                       if (lock.released) return;
                       lock.released = true;
                       window.__wakeLocks.released++;
                       for (const fn of listeners) fn();
                     } };
      // The browser drops the lock when the page is hidden.
      document.addEventListener('visibilitychange', () => { if (document.hidden) lock.release(); });
      return lock;
    } } });
}

// The elements drawn on the screen canvas, in CSS pixels from the top-left.
async function hudRects(page) {
  return page.evaluate(() => {
    const r = window.tracklayer.uiRects();
    const c = document.getElementById('canvas');
    const k = c.clientWidth / c.width;
    const h = c.height;
    return {
      safeArea: Object.fromEntries(Object.entries(r.safeArea).map(([side, v]) => [side, v * k])),
      elements: r.elements.map((e) => ({ name: e.name, parent: e.parent, left: e.x * k, top: (h - e.y - e.h) * k,
                                         right: (e.x + e.w) * k, bottom: (h - e.y) * k,
                                         full: e.w >= c.width - 0.5 && e.h >= c.height - 0.5 })),
      width: c.clientWidth, height: c.clientHeight,
    };
  });
}

// Safe-area insets as a phone with a notch reports them: every element
// the page shows (full-screen panels aside) lies inside; without them the
// top bar sits closer to the edge than the inset.
async function checkSafeArea(page, cdp) {
  const insets = { top: 48, bottom: 34, left: 0, right: 0 };
  const plain = await hudRects(page);
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
  const inset = await waitFor(page, 'the game to take the insets', (top) => {
    const a = window.tracklayer.uiRects().safeArea;
    return a && a.top > 0 && Math.abs(a.top * document.getElementById('canvas').clientHeight /
                                      document.getElementById('canvas').height - top) < 1;
  }, insets.top, 5000).then(() => sleep(100)).then(() => hudRects(page));
  const outside = inset.elements.filter((e) => !e.full &&
    (e.top < insets.top - 0.5 || e.bottom > inset.height - insets.bottom + 0.5 ||
     e.left < insets.left - 0.5 || e.right > inset.width - insets.right + 0.5));
  check('the HUD lies inside the safe area', inset.elements.length > 3 && outside.length === 0,
        { insets, outside });
  const nearTop = plain.elements.filter((e) => !e.full && e.top < insets.top).map((e) => e.name);
  check('without insets the top bar sits nearer the edge', nearTop.length > 0, nearTop);
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 0, bottom: 0, left: 0, right: 0 } });
  await waitFor(page, 'the insets to go', () => window.tracklayer.uiRects().safeArea.top === 0, null, 5000);
  report.safeArea = { insets, topBarWithout: nearTop };
}

// Counts the colours of the canvas as the page shows it (a screenshot, so
// the WebGL buffer need not be preserved).
async function screenshotColours(page, file) {
  const canvas = await page.$('#canvas');
  const png = await canvas.screenshot({ encoding: 'base64' });
  fs.writeFileSync(file, Buffer.from(png, 'base64'));
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    for (let i = 0; i < d.length; i += 4 * 7) colours.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
    return colours.size;
  }, png);
}

async function frameTimes(page, ms) {
  return page.evaluate((duration) => new Promise((resolve) => {
    // Between animation frames (what the player sees), and the game's own
    // work in each (logic and draw calls; the rest is the browser and vsync).
    const times = [];
    const work = [];
    let last = performance.now();
    const end = last + duration;
    const stats = (list) => {
      list.sort((a, b) => a - b);
      const at = (q) => +list[Math.min(list.length - 1, Math.floor(q * list.length))].toFixed(2);
      return { medianMs: at(0.5), p95Ms: at(0.95) };
    };
    function tick(now) {
      times.push(now - last);
      work.push(window.tracklayer.frameMs());
      last = now;
      if (now < end) requestAnimationFrame(tick);
      else resolve({ frames: times.length, ...stats(times), work: stats(work) });
    }
    requestAnimationFrame((now) => { last = now; requestAnimationFrame(tick); });
  }), ms);
}

async function drag(page, fromX, toX) {
  const step = Math.sign(toX - fromX) * 5;
  await page.touchscreen.touchStart(fromX, 300);
  for (let x = fromX + step; step > 0 ? x <= toX : x >= toX; x += step) {
    await page.touchscreen.touchMove(x, 300);
    await new Promise((r) => setTimeout(r, 30));
  }
  await new Promise((r) => setTimeout(r, 300));
  await page.touchscreen.touchEnd();
}

// Hiding the page (the window minimised, as when the phone switches apps
// or locks): no game frames, the sound suspended, the saves copied, the
// wake lock gone; shown again, the run goes on.
async function checkHidden(page, cdp) {
  const { windowId } = await cdp.send('Browser.getWindowForTarget');
  const before = await page.evaluate(() => ({ s: window.tracklayer.status(), q: window.tracklayer.saves(),
                                              audio: window.tracklayer.audioState() }));
  await cdp.send('Browser.setWindowBounds', { windowId, bounds: { windowState: 'minimized' } });
  await waitFor(page, 'the page to be hidden', () => document.hidden, null, 5000);
  await sleep(300);
  const a = await page.evaluate(() => window.tracklayer.status().frames);
  await sleep(1000);
  const hidden = await page.evaluate(() => ({ frames: window.tracklayer.status().frames, audio: window.tracklayer.audioState(),
                                              q: window.tracklayer.saves(), locked: window.tracklayer.wakeLocked() }));
  await cdp.send('Browser.setWindowBounds', { windowId, bounds: { windowState: 'normal' } });
  await waitFor(page, 'the page to be shown', () => !document.hidden, null, 5000);
  const shown = await waitFor(page, 'the run to go on', (f) => {
    const s = window.tracklayer.status();
    return s.frames > f + 10 ? { s, audio: window.tracklayer.audioState() } : null;
  }, hidden.frames, 10000);
  report.hidden = { before: before.s.frames, hidden: [a, hidden.frames], after: shown.s.frames };
  check('a hidden page runs no frames', hidden.frames === a, { frames: [a, hidden.frames] });
  check('a hidden page is silent', before.audio !== 'running' || hidden.audio === 'suspended',
        { before: before.audio, hidden: hidden.audio });
  check('hiding the page saves', hidden.q.done > before.q.done && !hidden.q.failed, { before: before.q, hidden: hidden.q });
  check('a hidden page lets the screen sleep', !hidden.locked);
  check('shown again, the run goes on with its sound', shown.s.state === 'Playing' &&
        shown.s.money >= before.s.money && (before.audio !== 'running' || shown.audio === 'running'),
        { state: shown.s.state, audio: shown.audio });
}

// A run of level 2 (its template comes from the later levels' pack),
// steered into its pond: with the vibration switch on the phone plays its
// Failure pattern, with it off nothing.
const POND = { x: 7.6, z: 38.9 };  // level 2's Water_0
async function checkFallBuzz(page, on) {
  const script = await page.evaluateOnNewDocument(() => { window.tracklayerArguments = ['--level', '2']; });
  await page.reload({ waitUntil: 'load', timeout: 60000 });
  await page.removeScriptToEvaluateOnNewDocument(script.identifier);
  const ready = await waitFor(page, 'level 2', () => {
    const s = window.tracklayer && window.tracklayer.status();
    return s && s.state === 'Ready' ? s : null;
  }, null, 60000);
  await page.evaluate((v) => window.tracklayer.setVibration(v), on);
  const before = await page.evaluate(() => window.__vibrations.length);
  await page.touchscreen.touchStart(180, 260);
  await page.touchscreen.touchEnd();
  let s = await waitFor(page, 'the run on level 2', () => {
    const st = window.tracklayer.status();
    return st.state === 'Playing' ? st : null;
  }, null, 10000);
  // Steered by a held drag toward the pond, a few pixels at a time.
  let x = 180;
  await page.touchscreen.touchStart(x, 300);
  const path = [];
  for (let i = 0; i < 300 && s.state === 'Playing'; ++i) {
    s = await page.evaluate(() => window.tracklayer.status());
    if (i % 10 === 0) path.push([Math.round(x), Math.round(s.playerYaw), +s.player[0].toFixed(1), +s.player[2].toFixed(1)]);
    const want = Math.atan2(POND.x - s.player[0], POND.z - s.player[2]) * 180 / Math.PI;
    let off = want - s.playerYaw;
    off = ((off + 540) % 360) - 180;
    x = Math.round(Math.max(5, Math.min(355, x + Math.max(-4, Math.min(4, off / 4)))));
    await page.touchscreen.touchMove(x, 300);
    await sleep(50);
  }
  await page.touchscreen.touchEnd();
  const fell = await waitFor(page, 'the fall', () => {
    const st = window.tracklayer.status();
    return st.state === 'Playing' ? null : st;
  }, null, 10000).catch(() => page.evaluate(() => window.tracklayer.status()));
  const calls = await page.evaluate((from) => window.__vibrations.slice(from).map((p) => JSON.stringify(p)), before);
  const splash = (fell.moments || []).some((m) => m.kind === 'failed');
  const name = on ? 'a fall vibrates with the phone\'s Failure pattern' : 'a fall does not vibrate with the switch off';
  check(name, ready.template === 'Level_02' && fell.state === 'Failed' &&
        (on ? calls.includes(FAILURE_PATTERN) : calls.length === 0),
        { template: ready.template, state: fell.state, player: fell.player, splash, calls: calls.slice(0, 10), path });
  await page.evaluate(() => window.tracklayer.setVibration(true));
}

// After one visit the service worker holds the build: with the server
// gone, a reload still reaches the game.
async function checkOffline(page, url) {
  const cached = await waitFor(page, 'the service worker to hold the build', async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    const names = (await caches.keys()).filter((n) => n.startsWith('tracklayer-'));
    return reg && reg.active && reg.active.state === 'activated' && names.length === 1 ? names : null;
  }, null, 30000);
  await waitFor(page, 'a moment without writes', () => {
    const q = window.tracklayer.saves();
    return !q.running && !q.pending;
  }, null, 10000);
  offline = true;
  await stopServer();
  const down = await fetch(url).then(() => 'up', () => 'down');
  await page.reload({ waitUntil: 'load', timeout: 60000 });
  const s = await waitFor(page, 'the game to start offline', () => {
    const st = window.tracklayer && window.tracklayer.status();
    return st && st.state === 'Ready' ? st : null;
  }, null, 60000);
  check('after one visit the game starts with the network off', down === 'down' && s.state === 'Ready',
        { server: down, cache: cached });
  await startServer();
  offline = false;
  report.offline = { cache: cached[0], firstFrameMs: Math.round(await page.evaluate(() => window.tracklayer.firstFrameMs())) };
  return cached[0];
}

// A new build on the server (the page's html changed, the worker's list
// with it): after a visit it replaces the old cache whole, and the next
// start runs its files.
async function checkNewBuild(page, oldCache) {
  const marker = `<!-- new build ${Date.now()} -->`;
  for (const f of ['index.html', 'tracklayer.html']) {
    const file = path.join(webCopy, f);
    fs.writeFileSync(file, fs.readFileSync(file, 'utf8').replace('</body>', marker + '\n</body>'));
  }
  await new Promise((resolve, reject) => {
    const p = spawn('python3', [path.join(root, 'scripts', 'pack-web.py'), 'finish', '--web', webCopy,
                                '--icon', path.join(root, 'packaging', 'tracklayer.svg')], { stdio: 'inherit' });
    p.on('exit', (code) => (code === 0 ? resolve() : reject(new Error('pack-web.py finish failed'))));
  });
  await page.reload({ waitUntil: 'load', timeout: 60000 });
  const swapped = await waitFor(page, 'the new build to take over', async (old) => {
    const names = (await caches.keys()).filter((n) => n.startsWith('tracklayer-'));
    return names.length === 1 && names[0] !== old ? names : null;
  }, oldCache, 30000).catch(async (e) => {
    const state = await page.evaluate(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      return { caches: await caches.keys(), worker: Module.serviceWorker,
               installing: reg?.installing?.state, waiting: reg?.waiting?.state, active: reg?.active?.state };
    });
    throw new Error(`${e.message}: ${JSON.stringify(state)}`);
  });
  await page.reload({ waitUntil: 'load', timeout: 60000 });
  await waitFor(page, 'the new build to be ready', () => {
    const s = window.tracklayer && window.tracklayer.status();
    return s && s.state === 'Ready';
  }, null, 60000);
  const html = await page.evaluate(() => document.documentElement.outerHTML);
  const served = await page.evaluate(async () => {
    const cache = await caches.open((await caches.keys()).find((n) => n.startsWith('tracklayer-')));
    return (await (await cache.match(new URL('index.html', location.href).href)).text());
  });
  check('a new build replaces the old one whole', html.includes(marker) && served.includes(marker) &&
        swapped.length === 1, { old: oldCache, now: swapped, pageHasIt: html.includes(marker),
                                cacheHasIt: served.includes(marker) });
  report.newBuild = { old: oldCache, now: swapped[0] };
}

// The same drag, as a fraction of the page's width, at device pixel ratio
// 1 and 3: the same turn.
async function checkDensity(page, turnAt1) {
  await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await page.reload({ waitUntil: 'load', timeout: 60000 });
  const ready = await waitFor(page, 'the game at ratio 3', () => {
    const s = window.tracklayer && window.tracklayer.status();
    return s && s.state === 'Ready' ? s : null;
  }, null, 60000);
  // This run plays with the vibration switch off: its coins (straight
  // ahead, along the first goods) must not buzz.
  await page.evaluate(() => window.tracklayer.setVibration(false));
  const quiet = await page.evaluate(() => window.__vibrations.length);
  await page.touchscreen.touchStart(180, 260);
  await page.touchscreen.touchEnd();
  await waitFor(page, 'the run at ratio 3', () => window.tracklayer.status().state === 'Playing', null, 10000);
  const paid = await waitFor(page, 'coins with the switch off', (m) => {
    const st = window.tracklayer.status();
    return st && st.money > m ? st : null;
  }, ready.money, 30000);
  const calls = await page.evaluate(() => window.__vibrations.length);
  check('vibration stops with the switch off', calls === quiet, { money: [ready.money, paid.money], calls: [quiet, calls] });
  await page.evaluate(() => window.tracklayer.setVibration(true));
  const start = paid.playerYaw;
  await drag(page, 180, 190);
  const s = await page.evaluate(() => window.tracklayer.status());
  const turnAt3 = s.playerYaw - start;
  const canvas = await page.evaluate(() => document.getElementById('canvas').width);
  report.density = { turnAtRatio1: turnAt1, turnAtRatio3: turnAt3, canvasWidthAtRatio3: canvas };
  console.error(`web check: a drag of 1/36 of the width turns ${turnAt1.toFixed(1)} degrees at ratio 1, ` +
                `${turnAt3.toFixed(1)} at ratio 3 (${canvas} pixels wide)`);
  // A drag is measured in the layout's reference pixels (dx * 1080 / screen
  // width), so the same share of the page turns the same at any density; the
  // drag is timed by the page, so the margin allows for that, far below the
  // threefold turn of raw device pixels.
  check('a drag turns the same at pixel ratio 1 and 3',
        Math.abs(turnAt1) > 3 && Math.abs(turnAt3 - turnAt1) <= 0.35 * Math.abs(turnAt1), report.density);

  await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
}

// The first visit on the phone profile: the first frame's time from the
// page's start, and the bytes that came over the wire (compressed).
async function firstVisit(page, cdp, url) {
  let bytes = 0;
  let done = false;  // only the first visit's bytes count
  const files = {};
  const urls = new Map();
  cdp.on('Network.responseReceived', (e) => urls.set(e.requestId, e.response.url));
  cdp.on('Network.loadingFinished', (e) => {
    const name = (urls.get(e.requestId) || '?').replace(url, '') || 'index.html';
    // The page's own data: images are no download.
    if (done || name.startsWith('data:')) return;
    bytes += e.encodedDataLength;
    files[name] = (files[name] || 0) + e.encodedDataLength;
  });
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: PHONE.latency,
    downloadThroughput: PHONE.downloadThroughput, uploadThroughput: PHONE.uploadThroughput });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: PHONE.cpuSlowdown });
  await page.goto(url, { waitUntil: 'load', timeout: 120000 });
  const firstFrameMs = await waitFor(page, 'the first frame', () => window.tracklayer.firstFrameMs(), null, 120000);
  done = true;
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1,
                                                         uploadThroughput: -1 });
  // Where the time went: when each file was in, and the start's own marks.
  const timeline = await page.evaluate(() => Object.fromEntries([
    ...performance.getEntriesByType('navigation').map((e) => ['page', Math.round(e.responseEnd)]),
    ...performance.getEntriesByType('resource').map((e) => [e.name.replace(location.href, '') || 'index.html',
                                                            Math.round(e.responseEnd)]),
    ...performance.getEntriesByType('mark').map((e) => [e.name.replace('tracklayer-', ''), Math.round(e.startTime)]),
  ].sort((a, b) => a[1] - b[1])));
  report.firstVisit = { profile: PHONE, firstFrameMs: Math.round(firstFrameMs), wireBytes: bytes, files, timeline };
  console.error(`web check: first frame on the phone profile at ${Math.round(firstFrameMs)} ms ` +
                `(${bytes} bytes over the wire); ${JSON.stringify(timeline)}`);
  check('the first visit downloads at most 3 MB', bytes > 0 && bytes <= MAX_WIRE_BYTES, { bytes, files });
  // The first picture waits on the first level only; the others follow it.
  const levels = await waitFor(page, 'the later levels', () => {
    const state = window.tracklayer.laterFiles();
    return state === 'none' || state === 'loading' ? null : { state, files: FS.readdir('/assets/levels').filter((f) => f.endsWith('.json')) };
  }, null, 60000);
  const packIn = await page.evaluate(() => {
    const e = performance.getEntriesByType('resource').find((r) => r.name.endsWith('/tracklayer-later.pack'));
    return e ? e.responseEnd : null;
  });
  report.firstVisit.laterLevelsMs = packIn === null ? null : Math.round(packIn);
  check('the first frame does not wait on the later levels', levels.state === 'loaded' && packIn !== null &&
        packIn > firstFrameMs && levels.files.length === LEVEL_COUNT,
        { state: levels.state, files: levels.files.length, packIn, firstFrameMs });
}

// A first visit whose later files fail to download (the network gone for a
// moment): the page fetches them again, a second later and then two, and
// once they are in, the game has every level and every sound. A fresh
// browser profile: no service worker, no saves.
async function checkLaterFilesRetry(url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => {
      // The two refused fetches are logged by the browser itself.
      if (m.type() === 'error' && !/Failed to load resource/.test(m.text())) errors.push(m.text());
    });
    const cdp = await page.createCDPSession();
    const refuse = 2;
    const asked = [];
    cdp.on('Fetch.requestPaused', (e) => {
      asked.push(Date.now());
      const req = asked.length <= refuse
        ? cdp.send('Fetch.failRequest', { requestId: e.requestId, errorReason: 'InternetDisconnected' })
        : cdp.send('Fetch.continueRequest', { requestId: e.requestId });
      req.catch(() => {});
    });
    await cdp.send('Fetch.enable', { patterns: [{ urlPattern: '*tracklayer-later.pack*', requestStage: 'Request' }] });
    await page.goto(url, { waitUntil: 'load', timeout: 60000 });
    const waiting = await waitFor(page, 'the first failed try', () => window.tracklayer.laterFiles() === 'failed' ?
      { coming: Module.tracklayerFilesComing, shown: document.getElementById('message').textContent } : null, null, 60000);
    const done = await waitFor(page, 'the later files on a later try', () => {
      if (window.tracklayer.laterFiles() !== 'loaded') return null;
      const has = (dir, ext) => FS.readdir(dir).filter((f) => f.endsWith(ext)).length;
      return { tries: window.tracklayer.laterFileTries(), levels: has('/assets/levels', '.json'),
               sounds: has('/assets/audio', '.wav'), coming: Module.tracklayerFilesComing,
               state: window.tracklayer.status().state };
    }, null, 30000);
    const gaps = asked.slice(1).map((t, i) => t - asked[i]);
    report.laterFilesRetry = { refused: refuse, ...done, gapsMs: gaps, whileWaiting: waiting };
    check('later files that fail to download are fetched again', done.tries === refuse + 1 &&
          done.levels === LEVEL_COUNT && done.sounds > 0 && waiting.coming === true && done.coming === false &&
          waiting.shown === '' && gaps.length === refuse && gaps[0] >= 900 && gaps[1] >= 1800 &&
          errors.length === 0, { ...report.laterFilesRetry, errors });
  } finally {
    await context.close().catch(() => {});
  }
}

// The same on a first visit that reaches "Next level" while the later
// files still fail (the game's bot plays level 1, fast-forwarded): the level change waits
// behind the load screen, asks for a try at once, and is made once they
// are in.
async function checkLevelChangeWaits(url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    await page.evaluateOnNewDocument(() => { window.tracklayerArguments = ['--bot', '--speed', '4']; });
    const cdp = await page.createCDPSession();
    let hold = true;
    const asked = [];
    cdp.on('Fetch.requestPaused', (e) => {
      asked.push(Date.now());
      const req = hold
        ? cdp.send('Fetch.failRequest', { requestId: e.requestId, errorReason: 'InternetDisconnected' })
        : cdp.send('Fetch.continueRequest', { requestId: e.requestId });
      req.catch(() => {});
    });
    await cdp.send('Fetch.enable', { patterns: [{ urlPattern: '*tracklayer-later.pack*', requestStage: 'Request' }] });
    await page.goto(url, { waitUntil: 'load', timeout: 60000 });
    const ready = await waitFor(page, 'the bot\'s level 1', () => {
      const s = window.tracklayer.status();
      return s && (s.state === 'Ready' || s.state === 'Playing') ? s.state : null;
    }, null, 60000);
    if (ready === 'Ready') {
      await page.touchscreen.touchStart(180, 260);
      await page.touchscreen.touchEnd();
    }
    const button = await waitFor(page, 'the bot to finish level 1 and "Next level"', () => {
      const s = window.tracklayer.status();
      if (!s || s.state !== 'Finish') return null;
      const c = document.getElementById('canvas');
      const k = c.clientWidth / c.width;
      const b = window.tracklayer.uiRects().elements.find((e) => e.name === 'NextLevelBtn');
      return b ? { x: (b.x + b.w / 2) * k, y: (c.height - b.y - b.h / 2) * k } : null;
    }, null, 150000);
    const before = asked.length;
    await page.touchscreen.touchStart(button.x, button.y);
    await page.touchscreen.touchEnd();
    const waiting = await waitFor(page, 'the level change to wait', () => {
      const shown = getComputedStyle(document.getElementById('loading')).display !== 'none';
      return shown ? { template: window.tracklayer.status().template, state: window.tracklayer.laterFiles(),
                       message: document.getElementById('message').textContent } : null;
    }, null, 10000);
    await sleep(500);
    const askedAtOnce = asked.length > before;
    hold = false;
    await page.evaluate(() => Module.loadLaterFilesNow());
    const changed = await waitFor(page, 'level 2 once the files are in', () => {
      const s = window.tracklayer.status();
      const shown = getComputedStyle(document.getElementById('loading')).display !== 'none';
      return s.template === 'Level_02' && !shown ? { template: s.template, state: s.state, level: s.level } : null;
    }, null, 30000);
    report.levelChangeWaits = { waiting, askedAtOnce, changed };
    check('a level change waits for its level behind the load screen', waiting.template === 'Level_01' &&
          waiting.message === '' && askedAtOnce && changed.template === 'Level_02', report.levelChangeWaits);
  } finally {
    await context.close().catch(() => {});
  }
}

async function main() {
  const t0 = Date.now();
  webCopy = fs.mkdtempSync(path.join(os.tmpdir(), 'tracklayer-web-'));
  fs.cpSync(path.join(root, 'build', 'web'), webCopy, { recursive: true, preserveTimestamps: true });
  const url = await startServer();
  await checkServer(url);

  userDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tracklayer-chromium-'));
  const flags = ['--headless=new', '--use-angle=swiftshader', '--use-gl=angle', '--enable-unsafe-swiftshader',
                 '--ignore-gpu-blocklist', '--disable-background-networking', '--disable-component-update',
                 '--disable-sync', '--no-first-run', '--no-default-browser-check', '--mute-audio',
                 '--autoplay-policy=user-gesture-required', `--user-data-dir=${userDir}`];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: flags,
                                     protocolTimeout: 60000, timeout: 30000 });
  const page = await browser.newPage();
  // A phone in portrait: touch events, no mouse.
  await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  page.on('console', (m) => {
    if (m.type() === 'error') consoleErrors.push(m.text());
    else if (m.type() === 'warn' || m.type() === 'warning') consoleWarnings.push(m.text());
  });
  page.on('pageerror', (e) => consoleErrors.push(String(e)));
  page.on('requestfailed', (r) => { if (!offline) consoleErrors.push('request failed: ' + r.url()); });
  await page.evaluateOnNewDocument(standIns);
  const cdp = await page.createCDPSession();

  await firstVisit(page, cdp, url);
  await waitFor(page, 'the game to be ready', () => {
    const s = window.tracklayer.status();
    return s && s.state === 'Ready';
  }, null, 60000);
  report.loadMs = Date.now() - t0;
  // A few frames so the first picture is on the canvas.
  await frameTimes(page, 500);
  check('the page loads without console errors', consoleErrors.length === 0, consoleErrors);
  const loadingHidden = await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display === 'none');
  check('the progress bar goes once loaded', loadingHidden);
  const size = await page.evaluate(() => ({ w: document.getElementById('canvas').width, h: document.getElementById('canvas').height }));
  check('the canvas fills the portrait page', size.w === 360 && size.h === 640, size);
  const colours = await screenshotColours(page, path.join(out, 'ready.png'));
  check('the canvas shows a picture', colours >= 16, { colours });
  await checkManifest(page, url);
  await checkSafeArea(page, cdp);
  check('the menus do not keep the screen on', !(await page.evaluate(() => window.tracklayer.wakeLocked())));

  const before = await status(page);
  const audioBefore = await page.evaluate(() => window.tracklayer.audioState());
  // Tap on empty screen (the lower middle is clear of the upgrade cards' row? the
  // middle of the screen is sky and track): the run starts.
  await page.touchscreen.touchStart(180, 260);
  await page.touchscreen.touchEnd();
  const playing = await waitFor(page, 'the run to start', () => {
    const s = window.tracklayer.status();
    return s && s.state === 'Playing' ? s : null;
  }, null, 10000);
  check('a touch starts the run', playing.state === 'Playing');
  const locked = await waitFor(page, 'the wake lock', () => window.tracklayer.wakeLocked(), null, 5000)
    .catch(() => false);
  check('a run keeps the screen on', locked && (await page.evaluate(() => window.__wakeLocks.requested)) > 0);
  // Browsers hold sound back until a gesture; the tap lets it play. (Headless
  // chromium may let it play before, so only the state after is checked.)
  const audioAfter = await waitFor(page, 'sound to start', () => {
    const a = window.tracklayer.audioState();
    return a === 'running' ? a : null;
  }, null, 5000).catch(() => page.evaluate(() => window.tracklayer.audioState()));
  check('sound plays after the first touch', audioAfter === 'running', { before: audioBefore, after: audioAfter });

  // Drag right: the character turns right (yaw grows) and lays rails.
  await drag(page, 180, 190);
  const steered = await waitFor(page, 'rails to be laid', (start) => {
    const s = window.tracklayer.status();
    return s && s.railCount < start ? s : null;
  }, before.railCount, 20000);
  check('a drag steers the character', steered.playerYaw > 5, { yaw: steered.playerYaw });
  check('the rail gauge drops as rails are laid', steered.railCount < before.railCount,
        { before: before.railCount, after: steered.railCount });
  const turnAt1 = steered.playerYaw - before.playerYaw;
  // Back to straight ahead, along the goods of the first level.
  await drag(page, 190, 180);
  report.frameTime = await frameTimes(page, 3000);
  await screenshotColours(page, path.join(out, 'playing.png'));

  // Goods picked up pay when they land: wait for coins (bounded), then reload
  // at a moment when no write waits to reach IndexedDB.
  await waitFor(page, 'coins', () => {
    const s = window.tracklayer.status();
    return s && s.money > 0;
  }, null, 30000);
  // Each coin credit is a light pulse of the phone's length.
  const buzzes = await page.evaluate(() => window.__vibrations.map((p) => JSON.stringify(p)));
  check('coins vibrate with the phone\'s pattern', buzzes.length > 0 && buzzes.every((p) => p === '20'), buzzes.slice(0, 10));

  await checkHidden(page, cdp);


  const kept = await waitFor(page, 'the saves to be written', () => {
    const q = window.tracklayer.saves();
    if (q.running || q.pending) return null;
    const s = window.tracklayer.status();
    setTimeout(() => location.reload(), 0);
    return { money: s.money, syncs: q.done, failed: q.failed };
  }, null, 10000);
  await page.waitForNavigation({ waitUntil: 'load', timeout: 60000 }).catch(() => {});
  const after = await waitFor(page, 'the game to be ready again', () => {
    const s = window.tracklayer && window.tracklayer.status();
    return s && s.state === 'Ready' ? s : null;
  }, null, 60000);
  check('every save reached IndexedDB', kept.failed === 0 && kept.syncs > 0, kept);
  // A player with saves may be on any level: the game started with them all.
  const levelsAtStart = await page.evaluate(() => window.tracklayer.laterFiles());
  check('with saves the game starts with every level', levelsAtStart === 'loaded', levelsAtStart);
  check('a reload keeps the coin balance', after.money === kept.money && kept.money > 0,
        { before: kept.money, after: after.money });
  check('no console errors while playing', consoleErrors.length === 0, consoleErrors);

  const oldCache = await checkOffline(page, url);
  await checkNewBuild(page, oldCache);
  await checkDensity(page, turnAt1);
  await checkFallBuzz(page, true);
  await checkFallBuzz(page, false);
  await checkLaterFilesRetry(url);
  await checkLevelChangeWaits(url);

  // Turning the phone (or resizing the window): the canvas follows the page.
  await page.setViewport({ width: 640, height: 360, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  const turned = await waitFor(page, 'the canvas to follow the page', () => {
    const c = document.getElementById('canvas');
    return c.width === 640 && c.height === 360 ? { w: c.width, h: c.height } : null;
  }, null, 10000).catch(() => page.evaluate(() => ({ w: document.getElementById('canvas').width,
                                                      h: document.getElementById('canvas').height })));
  check('the canvas follows a resized page', turned.w === 640 && turned.h === 360, turned);

  // A store that is not ours is refused with a message on the page, and
  // left exactly as it was.
  const junk = 'this is not a Tracklayer store and must stay as it is';
  await waitFor(page, 'a moment without writes', (text) => {
    const q = window.tracklayer.saves();
    if (q.running || q.pending) return false;
    const dir = '/libsdl/Tracklayer/Tracklayer/';
    for (const f of FS.readdir(dir)) if (f.startsWith('prefs.sqlite3')) FS.unlink(dir + f);
    FS.writeFile(dir + 'prefs.sqlite3', text);
    Module.tracklayerSyncFiles();
    return true;
  }, junk, 10000);
  await waitFor(page, 'the damaged store to be written', () => {
    const q = window.tracklayer.saves();
    if (q.running || q.pending) return false;
    setTimeout(() => location.reload(), 0);
    return true;
  }, null, 10000);
  await page.waitForNavigation({ waitUntil: 'load', timeout: 60000 }).catch(() => {});
  const refusal = await waitFor(page, 'the refusal', () => {
    const m = document.getElementById('message').textContent;
    return m ? m : null;
  }, null, 30000);
  const left = await page.evaluate(() => FS.readFile('/libsdl/Tracklayer/Tracklayer/prefs.sqlite3', { encoding: 'utf8' }));
  check('a damaged store is refused with a message', /not an SQLite database/.test(refusal), refusal.trim());
  check('a refused store is left as it was', left === junk, left.slice(0, 80));
  report.warnings = consoleWarnings.slice(0, 20);
  report.totalMs = Date.now() - t0;
}

let code = 0;
try {
  await main();
} catch (e) {
  report.error = String(e.message || e);
  report.consoleErrors = consoleErrors;
  report.warnings = consoleWarnings.slice(0, 20);
  code = 1;
} finally {
  if (browser) await browser.close().catch(() => {});
  if (server) server.kill();
  if (userDir) fs.rmSync(userDir, { recursive: true, force: true });
  if (webCopy) fs.rmSync(webCopy, { recursive: true, force: true });
}
fs.writeFileSync(path.join(out, 'report.json'), JSON.stringify(report, null, 2) + '\n');
console.log(JSON.stringify(report, null, 2));
process.exit(code);
