// The offline copy: the page's files are cached when the service worker
// installs and served from the cache from then on, so the game starts with
// no network after the first visit. The build stamps its own id below, so a
// new build replaces the old copy.
const BUILD = '@QW_BUILD_ID@';
const CACHE = 'quizzlewick-' + BUILD;
const FILES = ['./', 'index.html', 'quizzlewick.js', 'quizzlewick.wasm', 'quizzlewick.data',
               'manifest.webmanifest', 'icon-192.png', 'icon-512.png', 'privacy.html'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('quizzlewick-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  // The page itself ignores its query (?play= is for the tests, never cached).
  event.respondWith(caches.open(CACHE).then((c) =>
    c.match(req, { ignoreSearch: new URL(req.url).pathname.endsWith('/') || req.mode === 'navigate' })
      .then((hit) => hit || fetch(req))));
});
