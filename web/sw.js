// Keeps the game in the browser: the page, its code and its data are cached when the game
// is first loaded, and served from there afterwards, so that a second visit plays
// offline. The cache is named after the build's content, filled in when the site is made,
// so a new build is cached afresh and the old one dropped.
"use strict";

const CACHE = "brenol-@BRENOL_SITE_VERSION@";
const FILES = ["./", @BRENOL_SITE_FILES@];

self.addEventListener("install", (event) => {
  // Revalidated with the server, so that a copy in the HTTP cache from another build is not
  // taken for this one's.
  const requests = FILES.map((file) => new Request(file, { cache: "no-cache" }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(
        names.filter((name) => name.startsWith("brenol-") && name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// A build's files all come from one cache, never some from the network and some from an
// older build's copy; what the cache does not hold goes to the network.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") {
    return;
  }
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(event.request, { ignoreSearch: true }))
      .then((cached) => cached || fetch(event.request)));
});
