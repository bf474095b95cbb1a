// Keeps the game for offline play. It keeps what the page fetches as it
// passes (nothing is fetched twice), and the page has it fill in the rest
// one file at a time once a round has started. Its cache is named after the
// build (site.py writes the name and the file list with each file's
// digest): a new build installs beside the old one, takes over what did not
// change from it, fetches only the rest, and takes over at the next start of
// the game.
"use strict";
const BUILD = /*@BUILD@*/ { cache: "pimo-dev", files: [] };
const CACHE = BUILD.cache;
const scope = self.registration.scope;
const key = (f) => new URL(f, scope).href;
const DIGESTS = new Map(BUILD.files.map(([f, d]) => [key(f), d]));
const PAGE = key("./");

async function digestOf(res) {
  const d = new Uint8Array(await crypto.subtle.digest("SHA-256", await res.arrayBuffer()));
  return Array.from(d, (b) => b.toString(16).padStart(2, "0")).join("");
}

const matches = (digest, wanted) => digest.startsWith(wanted);

self.addEventListener("install", (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      const older = (await caches.keys()).filter((k) => k.startsWith("pimo-") && k !== CACHE);
      const missing = [];
      for (const [k, digest] of DIGESTS) {
        if (await cache.match(k)) continue;
        let found = false;
        for (const name of older) {
          const hit = await (await caches.open(name)).match(k);
          if (hit && matches(await digestOf(hit.clone()), digest)) {
            await cache.put(k, hit);
            found = true;
            break;
          }
        }
        if (!found) missing.push(k);
      }
      if (!self.registration.active) {
        // The first visit: nothing to replace, and the page fetching now
        // should pass through here to be kept.
        self.skipWaiting();
        return;
      }
      // An update: what the new version needs to start, so it starts
      // offline too; changed packages come when the game needs them.
      for (const k of missing) {
        if (k.endsWith(".pkg")) continue;
        const res = await fetch(k, { cache: "no-cache" });
        if (res.ok) await cache.put(k, res);
      }
    })(),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("pimo-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener("message", (event) => {
  const msg = event.data || {};
  const reply = (v) => event.ports[0] && event.ports[0].postMessage(v);
  if (msg.type === "take-over") {
    self.skipWaiting();
    return reply({ ok: true });
  }
  if (msg.type === "missing") {
    event.waitUntil(
      caches.open(CACHE).then(async (cache) => {
        const out = [];
        for (const k of DIGESTS.keys()) if (!(await cache.match(k))) out.push(k);
        reply({ missing: out, cache: CACHE });
      }),
    );
    return;
  }
  if (msg.type === "fill" && DIGESTS.has(msg.key)) {
    // One file per message: no single event runs long enough for the
    // browser to cut it off, and a piece cut off by the page going is
    // simply asked for again on the next visit. What the page fetched
    // before this worker took it is in the browser's own cache: taken from
    // there, not from the network again.
    const from = msg.key === PAGE && msg.url ? msg.url : msg.key;
    event.waitUntil(
      (async () => {
        try {
          const cache = await caches.open(CACHE);
          if (!(await cache.match(msg.key))) {
            const res = await fetch(from, { cache: "force-cache" });
            if (!res.ok) throw new Error("HTTP " + res.status);
            await cache.put(msg.key, res);
          }
          reply({ ok: true });
        } catch (e) {
          reply({ ok: false, error: String(e && e.message) });
        }
      })(),
    );
  }
});

self.addEventListener("fetch", (event) => {
  const req = event.request;
  if (req.method !== "GET") return;
  const url = new URL(req.url);
  if (url.origin !== location.origin) return;
  // The page's own flags (?driver=1, ?lang=cn) do not make another page.
  const k = req.mode === "navigate" ? PAGE : url.origin + url.pathname;
  if (!DIGESTS.has(k)) return;
  event.respondWith(
    caches.open(CACHE).then(async (cache) => {
      const hit = await cache.match(k);
      if (hit) return hit;
      const res = await fetch(req);
      if (res.status === 200 && res.type === "basic") {
        const copy = res.clone();
        event.waitUntil(cache.put(k, copy).catch(() => {}));
      }
      return res;
    }),
  );
});
