// The offline copy. The page fills the cache itself, from what it has
// already downloaded (web/pre.js), so no file is fetched twice; this worker
// answers the build's own files (named with its stamp, ?v=, so the cache
// never mixes two builds) from the cache, and the page itself and the files
// beside it (the privacy policy, the manifest, icons) from the network first,
// so a new release is seen at once, and from the cache when offline. The
// page drops other builds' files once it runs.
const CACHE = 'quizzlewick';
const BUILD = '@QW_BUILD_ID@';

self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

// The game's own page: the folder's address or index.html under it.
function isGamePage(url) {
  const scope = new URL('./', self.location);
  return url.pathname === scope.pathname || url.pathname === scope.pathname + 'index.html';
}

// From the network while there is one, kept under `key` for when there is none.
function networkFirst(req, key) {
  return fetch(req).then((res) => {
    if (res.ok) {
      const copy = res.clone();
      caches.open(CACHE).then((c) => c.put(key, copy));
    }
    return res;
  }).catch(() => caches.open(CACHE).then((c) => c.match(key)).then((hit) => hit || Response.error()));
}

self.addEventListener('fetch', (event) => {
  const req = event.request;
  const url = new URL(req.url);
  if (req.method !== 'GET' || url.origin !== self.location.origin) return;
  if (isGamePage(url)) {
    // The page's address keeps no query in the cache (?play= and the
    // settings are the tests' and the player's, the page is the same); a
    // test's page is not the player's.
    if (url.searchParams.has('play')) return;
    event.respondWith(networkFirst(req, new URL('./', self.location).href));
    return;
  }
  if (url.searchParams.has('v')) {
    // A build's own file never changes: the cache answers, else the network.
    event.respondWith(caches.open(CACHE).then((c) => c.match(req).then((hit) => hit || fetch(req).then((res) => {
      if (res.ok) c.put(req, res.clone());
      return res;
    }))));
    return;
  }
  // Anything else (the privacy policy, an icon, the manifest) is kept as it
  // passes, under its own address, and may change with a release.
  event.respondWith(networkFirst(req, req));
});

self.addEventListener('message', (event) => {
  if (event.data === 'build') event.source.postMessage({ build: BUILD });
});
