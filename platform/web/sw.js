// The page's worker: keeps the page and the program, so that a page once
// opened plays with the network off. Each request goes to the network first
// and refreshes the copy kept, so a new build is played as soon as it is
// served; the copy answers only when the network does not.
"use strict";

const KEPT = "zorbelmantiko";
const FILES = ["./", "index.html", "zorbelmantiko.js", "manifest.webmanifest",
               "icons/icon-192.png", "icons/icon-512.png", "icons/icon-maskable-512.png"];

self.addEventListener("install", (event) => {
  // "no-cache": the copies come from the server, not from the browser's cache.
  event.waitUntil(caches.open(KEPT)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(KEPT);
    try {
      // A page's own request cannot take other options; its address can.
      const fresh = request.mode === "navigate" ? request.url : request;
      const response = await fetch(fresh, { cache: "no-cache" });
      if (response.ok) await cache.put(request, response.clone());
      return response;
    } catch (e) {
      const kept = await cache.match(request, { ignoreSearch: true, ignoreVary: true });
      if (kept) return kept;
      throw e;
    }
  })());
});
