// The offline copy. The page fills the cache itself, from what it has
// already downloaded (web/pre.js), so no file is fetched twice; this worker
// answers from the cache, the page's own address from the network first
// (so a new release is seen at once) and from the cache when offline. Every
// file but the page is named with its build's stamp (?v=), so the cache
// never mixes two builds; the page drops other builds' files once it runs.
const CACHE = 'quizzlewick';
const BUILD = '@QW_BUILD_ID@';

self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

function isPage(req, url) {
  return req.mode === 'navigate' || url.pathname.endsWith('/') || url.pathname.endsWith('/index.html');
}

self.addEventListener('fetch', (event) => {
  const req = event.request;
  const url = new URL(req.url);
  if (req.method !== 'GET' || url.origin !== self.location.origin) return;
  if (isPage(req, url)) {
    // The page's address keeps no query in the cache (?play= and the
    // settings are the tests' and the player's, the page is the same).
    const key = new URL('./', self.location).href;
    event.respondWith(fetch(req).then((res) => {
      if (res.ok && !url.searchParams.has('play')) {
        const copy = res.clone();
        caches.open(CACHE).then((c) => c.put(key, copy));
      }
      return res;
    }).catch(() => caches.open(CACHE).then((c) => c.match(key)).then((hit) => hit || Response.error())));
    return;
  }
  // Anything else the browser asks for later (an icon) is kept as it passes.
  event.respondWith(caches.open(CACHE).then((c) => c.match(req).then((hit) => hit || fetch(req).then((res) => {
    if (res.ok) c.put(req, res.clone());
    return res;
  }))));
});

self.addEventListener('message', (event) => {
  if (event.data === 'build') event.source.postMessage({ build: BUILD });
});
