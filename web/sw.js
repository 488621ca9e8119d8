// The service worker: keeps one build's files in a cache of its own, so the
// game starts without a network after one visit.
//
// scripts/pack-web.py writes the build id and the file list (each with its
// SHA-256) into the copy in build/web. A new build is a new worker: it fills
// a new cache, checking every file against its hash, so a server caught
// half-way through a copy (or a proxy with an old file) fails the install
// and the old build stays whole. It takes over when no page runs the old
// build, or when a running page, all of whose files are loaded, asks for it;
// then the old cache is deleted. A page never mixes two builds' files.

const BUILD = '@BUILD_ID@';
const FILES = '@FILES@';
const PREFIX = 'tracklayer-';
const CACHE = PREFIX + BUILD;

const scope = () => new URL(self.registration.scope);
const keyOf = (path) => new URL(path, scope()).href;

async function hex(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

async function fill() {
  await caches.delete(CACHE);  // what an earlier, failed install left
  const cache = await caches.open(CACHE);
  try {
    await Promise.all(FILES.map(async (file) => {
      // Revalidated: the browser's copy when the server still has it.
      const response = await fetch(keyOf(file.path), { cache: 'no-cache' });
      if (!response.ok) throw new Error(`${file.path}: HTTP ${response.status}`);
      const body = await response.arrayBuffer();
      if ((await hex(body)) !== file.sha256) throw new Error(`${file.path} is not the file of build ${BUILD}`);
      // Stored decoded: the type stays (application/wasm streams), the
      // transfer's encoding does not.
      const type = response.headers.get('Content-Type') || 'application/octet-stream';
      await cache.put(keyOf(file.path), new Response(body, { headers: { 'Content-Type': type } }));
    }));
  } catch (e) {
    await caches.delete(CACHE);
    throw e;
  }
}

self.addEventListener('install', (event) => event.waitUntil(fill()));

self.addEventListener('activate', (event) => event.waitUntil((async () => {
  for (const name of await caches.keys())
    if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
  await self.clients.claim();
})()));

// A page whose files are all loaded lets a waiting build take over.
self.addEventListener('message', (event) => {
  if (event.data && event.data.type === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const base = scope();
  if (url.origin !== base.origin || !url.pathname.startsWith(base.pathname)) return;
  let path = url.pathname.slice(base.pathname.length);
  if (path === '') path = 'index.html';
  if (!FILES.some((file) => file.path === path)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    return (await cache.match(keyOf(path))) || fetch(request);
  })());
});
