// The page's worker: keeps the page and the program, so that a page once
// opened plays with the network off. Each of their requests goes to the
// network first and refreshes the copy kept, so a new build is played as
// soon as it is served; the copy answers only when the network does not.
"use strict";

const KEPT = "zorbelmantiko";
const FILES = ["./", "index.html", "zorbelmantiko.js", "manifest.webmanifest",
               "icons/icon-192.png", "icons/icon-512.png", "icons/icon-maskable-512.png"];
const KEPT_URLS = new Set(FILES.map((f) => new URL(f, self.registration.scope).href));

// "no-cache": the copies come from the server, not from the browser's cache.
// Each file on its own: one the server lacks leaves the others kept.
async function keepAll() {
  const cache = await caches.open(KEPT);
  await Promise.all(FILES.map(async (f) => {
    try {
      const response = await fetch(new Request(f, { cache: "no-cache" }));
      if (response.ok) await cache.put(f, response);
    } catch (e) {
      // Kept at the next visit that reaches the server.
    }
  }));
}

self.addEventListener("install", (event) => {
  event.waitUntil(keepAll().then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  url.search = "";
  if (request.method !== "GET" || !KEPT_URLS.has(url.href)) return;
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
