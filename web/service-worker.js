// The page's service worker: keeps one release of the game in the browser's
// cache storage so that the next visit starts without a network.
//
// - Installing copies this release's files (its page, manifest, program, script
//   and icons; web/release.py writes the list) into the cache "corvelle-BUILD",
//   then takes over at once; activating drops the caches of older releases.
// - The page is asked of the network first (a new release is played as soon as
//   it is deployed), and taken from the cache when the network fails or keeps
//   it waiting for more than a few seconds.
// - Every other file is taken from the cache when it is there: their names
//   change with their content, so a cached copy is never stale.
// The player's progress lives in IndexedDB, which none of this touches.
'use strict';
const BUILD = '{{build}}';
const FILES = ['{{files}}'];
const CACHE = 'corvelle-' + BUILD;
const PAGE_WAIT_MS = 4000;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    // The hashed files may come from the browser's HTTP cache (the page just
    // downloaded them); the page and manifest are asked of the server again.
    cache.addAll(FILES.map((f) => new Request(f, { cache: /\.[0-9a-f]{12}\./.test(f) ? 'default' : 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('corvelle-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

function cachedPage() {
  return caches.open(CACHE).then((cache) => cache.match('./'));
}

function pageFromNetworkOrCache(request) {
  return new Promise((resolve, reject) => {
    let settled = false;
    const fallBack = (error) => cachedPage().then((cached) => {
      if (settled) return;
      if (cached) { settled = true; resolve(cached); } else if (error) { settled = true; reject(error); }
    });
    const timer = setTimeout(() => fallBack(null), PAGE_WAIT_MS);
    fetch(request).then((response) => {
      clearTimeout(timer);
      if (settled) return;
      if (response.ok) { settled = true; resolve(response); } else fallBack(null).then(() => {
        if (!settled) { settled = true; resolve(response); }
      });
    }, (error) => { clearTimeout(timer); fallBack(error); });
  });
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(pageFromNetworkOrCache(request));
    return;
  }
  event.respondWith(caches.match(request).then((cached) => cached || fetch(request)));
});
