// Plays the browser build in Debian's chromium (headless, software WebGL 2)
// and checks what a player on a phone would see:
//   the page loads without console errors and the canvas shows a picture,
//   a touch starts the run and a drag steers it (the rail gauge drops),
//   the coin balance survives a reload (the store lives in IndexedDB),
//   the static server refuses writes and paths outside its folder.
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
fs.mkdirSync(out, { recursive: true });

const report = { checks: [] };
const consoleErrors = [];
const consoleWarnings = [];
let server, browser, userDir;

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

function startServer() {
  return new Promise((resolve, reject) => {
    server = spawn('python3', [path.join(root, 'scripts', 'serve-web.py'), '--port', '0',
                               '--folder', path.join(root, 'build', 'web')], { stdio: ['ignore', 'pipe', 'pipe'] });
    let text = '';
    const timer = setTimeout(() => reject(new Error('the static server did not start: ' + text)), 15000);
    const onData = (d) => {
      text += d;
      const m = text.match(/http:\/\/[^ ]+\//);
      if (m) { clearTimeout(timer); resolve(m[0]); }
    };
    server.stdout.on('data', onData);
    server.stderr.on('data', (d) => { text += d; });
    server.on('exit', (code) => reject(new Error(`the static server exited (${code}): ${text}`)));
  });
}

async function checkServer(url) {
  const put = await fetch(url + 'tracklayer.html', { method: 'PUT', body: 'x' });
  check('the server refuses writes', put.status === 405, put.status);
  const outside = await fetch(url + '..%2f..%2fCMakeLists.txt');
  check('the server stays in its folder', outside.status === 404, outside.status);
  const wasm = await fetch(url + 'tracklayer.wasm', { method: 'HEAD' });
  check('the server sends wasm as application/wasm',
        wasm.headers.get('content-type') === 'application/wasm', wasm.headers.get('content-type'));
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

async function main() {
  const t0 = Date.now();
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
  page.on('requestfailed', (r) => consoleErrors.push('request failed: ' + r.url()));

  await page.goto(url, { waitUntil: 'load', timeout: 60000 });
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
  // Browsers hold sound back until a gesture; the tap lets it play. (Headless
  // chromium may let it play before, so only the state after is checked.)
  const audioAfter = await waitFor(page, 'sound to start', () => {
    const a = window.tracklayer.audioState();
    return a === 'running' ? a : null;
  }, null, 5000).catch(() => page.evaluate(() => window.tracklayer.audioState()));
  check('sound plays after the first touch', audioAfter === 'running', { before: audioBefore, after: audioAfter });

  // Drag right: the character turns right (yaw grows) and lays rails.
  await drag(page, 180, 210);
  const steered = await waitFor(page, 'rails to be laid', (start) => {
    const s = window.tracklayer.status();
    return s && s.railCount < start ? s : null;
  }, before.railCount, 20000);
  check('a drag steers the character', steered.playerYaw > 5, { yaw: steered.playerYaw });
  check('the rail gauge drops as rails are laid', steered.railCount < before.railCount,
        { before: before.railCount, after: steered.railCount });
  // Back to straight ahead, along the goods of the first level.
  await drag(page, 210, 180);
  report.frameTime = await frameTimes(page, 3000);
  await screenshotColours(page, path.join(out, 'playing.png'));

  // Goods picked up pay when they land: wait for coins (bounded), then reload
  // at a moment when no write waits to reach IndexedDB.
  await waitFor(page, 'coins', () => {
    const s = window.tracklayer.status();
    return s && s.money > 0;
  }, null, 30000);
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
  check('a reload keeps the coin balance', after.money === kept.money && kept.money > 0,
        { before: kept.money, after: after.money });
  check('no console errors while playing', consoleErrors.length === 0, consoleErrors);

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
}
fs.writeFileSync(path.join(out, 'report.json'), JSON.stringify(report, null, 2) + '\n');
console.log(JSON.stringify(report, null, 2));
process.exit(code);
