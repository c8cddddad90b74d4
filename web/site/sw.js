// Keeps every file of the game, so that after the first visit it starts with no connection at all.
// The build writes its own version below: a new build is a new cache, and the old one is dropped.
'use strict';
const version = '__LARK_BUILD__';
const files = ['./', 'index.html', 'page.js', 'larkmeadow.js', 'larkmeadow.wasm', 'larkmeadow.data',
  'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];
const cacheName = 'larkmeadow-' + version;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('larkmeadow-') && n !== cacheName)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The kept copy first (the game's own files change only with a new build); anything else from the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(event.request)));
});
