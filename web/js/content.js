// The game's content in packages by need: what the title opens first, then
// the map, then each screen's art and each stage's pictures and voices in
// the order a child plays, with whatever the game says it needs right now
// put first in line. Every package is checked (size and digest) before it is
// unpacked, and unpacked in slices so no frame stalls.

/**
 * @typedef {{name: string, file: string, bytes: number, sha256: string, first: boolean, title: boolean, onDemand?: boolean,
 *   langs?: string[], files: [string, number, number][]}} Package
 * @typedef {{packages: Package[], scenes: Object<string, string[]>, playing?: Object<string, string[]>, wasm: {file: string, bytes: number, sha256: string},
 *   game: {file: string}}} ContentIndex
 */

const TRIES = 3;
// Two downloads at once of what is waited for keep one phone link busy
// through each round trip; more only split it.
const AT_ONCE = 2;
// Unpacking gives the browser its frame back after this long.
const SLICE_MS = 6;
// The line's rate is what came over it in this last while; nothing at all in
// the last STALL_MS and it counts as stalled.
const RATE_MS = 1500;
const STALL_MS = 1000;
// A package asked for that has not begun to arrive after a few of the
// line's round trips (and at least this long) is held up somewhere: when it
// comes is not known. (Taken for held up too soon, a screen only waits.)
const UNANSWERED_MS = 250;

/**
 * A response whose status is not 200, or a body of the wrong size or digest,
 * is an error: the caller tries again.
 * @param {string} url
 * @param {RequestInit} [init]
 */
export async function fetchOk(url, init) {
  const res = await fetch(url, init);
  if (!res.ok) throw new Error(url + ": HTTP " + res.status);
  return res;
}

/**
 * The index of the packages, checked for the shape the page relies on.
 * @returns {Promise<ContentIndex>}
 */
export async function fetchIndex() {
  const res = await fetchOk("packages/packages.json", { cache: "no-cache" });
  /** @type {ContentIndex} */
  const index = await res.json();
  const good =
    index && Array.isArray(index.packages) && index.packages.length > 0 && index.wasm && index.game &&
    index.packages.every((p) => typeof p.file === "string" && Number.isFinite(p.bytes) && Array.isArray(p.files));
  if (!good) throw new Error("packages/packages.json: not a list of packages");
  if (!index.packages[0].first) throw new Error("packages/packages.json: the title's package is not first");
  return index;
}

/**
 * The index as a player of this language fetches it. The title's art of the
 * player's script (a package with "langs") comes with the first package and
 * the title waits for it; another script's comes in the background right
 * behind that script's interface face, for a change of language in the
 * settings. The interface face of the player's script comes first, and its
 * cut for a first round before it (the traditional ones are listed there):
 * the other script's only draw a few fixed words.
 * @param {ContentIndex} index
 * @param {string} lang tw, cn or jp
 * @returns {ContentIndex}
 */
export function forLanguage(index, lang) {
  const packages = index.packages.map((p) => ({ ...p }));
  const at = (n) => packages.findIndex((p) => p.name === n);
  if (lang === "cn")
    for (const cut of ["", "-round"]) {
      const [tc, sc] = [at("face-tc" + cut), at("face-sc" + cut)];
      if (tc >= 0 && sc > tc) [packages[tc], packages[sc]] = [packages[sc], packages[tc]];
    }
  const others = packages.filter((p) => p.langs && !p.langs.includes(lang));
  for (const p of others) {
    p.first = false;
    p.title = false;
  }
  const rest = packages.filter((p) => !others.includes(p));
  const faces = ["face-tc", "face-sc"].map((n) => rest.findIndex((p) => p.name === n));
  // Behind the later of the two faces (the other script's), or else behind the map.
  const behind = Math.max(...faces) >= 0 ? Math.max(...faces) : rest.findIndex((p) => p.name === "map");
  rest.splice(behind + 1, 0, ...others);
  return { ...index, packages: rest };
}

/** @param {BufferSource} bytes */
async function sha256Hex(bytes) {
  if (!(globalThis.crypto && crypto.subtle)) return null; // not a secure context: the size check still holds
  const d = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(d, (b) => b.toString(16).padStart(2, "0")).join("");
}

/**
 * The body of a response, counting bytes as they arrive.
 * @param {Response} res
 * @param {(got: number) => void} onBytes
 */
async function readAll(res, onBytes) {
  if (!res.body || !res.body.getReader) {
    const buf = new Uint8Array(await res.arrayBuffer());
    onBytes(buf.length);
    return buf;
  }
  const reader = res.body.getReader();
  const chunks = [];
  let got = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    chunks.push(value);
    got += value.length;
    onBytes(got);
  }
  const buf = new Uint8Array(got);
  let at = 0;
  for (const c of chunks) {
    buf.set(c, at);
    at += c.length;
  }
  return buf;
}

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

/**
 * A file whole and as listed: a short or damaged one is fetched again, a
 * bounded number of times.
 * @param {string} url
 * @param {number} bytes
 * @param {string} digest
 * @param {(got: number) => void} onBytes
 */
export async function fetchChecked(url, bytes, digest, onBytes) {
  let last;
  for (let i = 0; i < TRIES; i++) {
    try {
      onBytes(0);
      const buf = await readAll(await fetchOk(url), (got) => onBytes(Math.min(got, bytes)));
      if (buf.length !== bytes) throw new Error(url + ": " + buf.length + " bytes, not " + bytes);
      const d = await sha256Hex(buf);
      if (d && d !== digest) throw new Error(url + ": damaged (checksum)");
      return buf;
    } catch (e) {
      last = e;
      console.warn("pimo: " + e.message + (i + 1 < TRIES ? ", trying again" : ""));
      await pause(300 * (i + 1));
    }
  }
  throw last;
}

/**
 * The WebAssembly compiled as it arrives, with the bytes counted for the
 * loading bar. A damaged download fails to compile and is fetched again.
 * @param {ContentIndex["wasm"]} wasm
 * @param {WebAssembly.Imports} imports
 * @param {(got: number) => void} onBytes
 * @param {Promise<Response>} [early] the first try's response, asked for before the game's script ran
 */
export async function instantiateWasm(wasm, imports, onBytes, early) {
  let last;
  for (let i = 0; i < TRIES; i++) {
    try {
      onBytes(0);
      const res = await (i === 0 && early ? early : fetchOk(wasm.file));
      let got = 0;
      const counted = res.body.pipeThrough(
        new TransformStream({
          transform(chunk, out) {
            got += chunk.length;
            onBytes(Math.min(got, wasm.bytes));
            out.enqueue(chunk);
          },
        }),
      );
      const body = new Response(counted, { headers: { "Content-Type": "application/wasm" } });
      if (WebAssembly.instantiateStreaming) return await WebAssembly.instantiateStreaming(body, imports);
      return await WebAssembly.instantiate(await body.arrayBuffer(), imports);
    } catch (e) {
      last = e;
      console.warn("pimo: " + wasm.file + ": " + e.message + (i + 1 < TRIES ? ", trying again" : ""));
      await pause(300 * (i + 1));
    }
  }
  throw last;
}

const stem = (path) => path.replace(/\.[^./]*$/, "");

/**
 * The packages of one index, fetched in need order and unpacked into the
 * game's file system once it has one.
 */
export class Content {
  /**
   * @param {ContentIndex} index
   * @param {{onProgress?: () => void, onFailed?: (e: Error) => void, onAllIn?: () => void}} [hooks]
   */
  constructor(index, hooks = {}) {
    this.index = index;
    this.hooks = hooks;
    /** @type {Map<string, {p: Package, got: number, state: "waiting"|"fetching"|"fetched"|"in", buf?: Uint8Array}>} */
    this.state = new Map(index.packages.map((p) => [p.name, { p, got: 0, state: "waiting" }]));
    /** @type {Map<string, string>} a file's path without its extension, to its package */
    this.owner = new Map();
    for (const p of index.packages) for (const [path] of p.files) this.owner.set(stem(path), p.name);
    /** @type {string[]} package names still to fetch, the next first (those fetched only when asked for aside) */
    this.queue = index.packages.filter((p) => !p.onDemand).map((p) => p.name);
    this.running = 0;
    /** whether the background may start (the WebAssembly is in) */
    this.behind = false;
    this.fs = null;
    this.unpacking = Promise.resolve();
    this.failed = null;
    /** @type {Map<string, {names: string[], later: Set<string>}>} the packages a need was missing when first asked, by its text (and those of them that come behind the rest) */
    this.asked = new Map();
    this.titleNames = index.packages.filter((p) => p.title && !p.first).map((p) => p.name);
    /** @type {number | undefined} when the title had all it waits for (performance.now()) */
    this.titleIn = undefined;
    /** @type {Record<string, [number, number]>} when each package started and was in (performance.now()): for the bench */
    this.times = {};
    /** The part the game reads: Module.pimoContent. */
    this.api = {
      progress: this.titleNames.length ? 0 : 1,
      everything: false,
      /** how many packages are unpacked: the game looks again at what it still waits to show when it moves */
      arrived: 0,
      /** @param {string} json */
      need: (json) => this.need(json),
      /** Seconds until what a screen plays on is in (see eta). @param {string} json */
      eta: (json) => this.eta(json),
      /** A file still on its way (asking does not put it first). @param {string} path */
      arriving: (path) => {
        const n = this.owner.get(stem(path));
        return !!n && this.state.get(n)?.state !== "in";
      },
    };
    /** @type {Map<string, (() => void)[]>} */
    this.waiters = new Map();
    /** @type {Set<string>} what the title or the game waits for: while any of it is still to come, nothing else starts */
    this.urgent = new Set(index.packages.filter((p) => p.title).map((p) => p.name));
    /** @type {[number, number][]} bytes that came over the line lately, with when (performance.now()) */
    this.recent = [];
    /** @type {number[]} how long the last packages took to begin arriving (ms) */
    this.answered = [];
  }

  /** Starts the downloads; packages are unpacked once `mount` has a file system. */
  start() {
    this.pump();
  }

  /**
   * What the title waits for outside the packages (the WebAssembly, its
   * first frame) is done: the rest may take the line from now on.
   */
  titleWaitsNoMore() {
    this.behind = true;
    this.pump();
  }

  /** @param {{mkdirTree: Function, writeFile: Function}} fs */
  mount(fs) {
    this.fs = fs;
    for (const s of this.state.values()) if (s.state === "fetched") this.unpackLater(s);
  }

  /**
   * Resolves once these packages are unpacked.
   * @param {string[]} names
   */
  whenIn(names) {
    return Promise.all(
      names.map(
        (n) =>
          new Promise((resolve) => {
            if (this.state.get(n)?.state === "in" || !this.state.has(n)) return resolve(undefined);
            this.waiters.set(n, (this.waiters.get(n) || []).concat(() => resolve(undefined)));
          }),
      ),
    );
  }

  allIn() {
    for (const s of this.state.values()) if (s.state !== "in" && !(s.p.onDemand && s.state === "waiting")) return false;
    return true;
  }

  /** Bytes in of these packages, 0..1. @param {string[]} names */
  fraction(names) {
    let have = 0;
    let total = 0;
    for (const n of names) {
      const s = this.state.get(n);
      if (!s) continue;
      total += s.p.bytes;
      // Fetched but not yet unpacked counts as nearly in: the game may not open it yet.
      have += s.state === "in" ? s.p.bytes : Math.min(s.got, s.p.bytes) * 0.99;
    }
    return total ? have / total : 1;
  }

  /**
   * What the game asks for: {"files": [PATH...], "scene": NAME}. Answers how
   * much of it is in and puts what is missing first in line.
   * @param {string} json
   */
  need(json) {
    let asked = this.asked.get(json);
    if (!asked) {
      const ask = this.parseAsk(json);
      if (!ask) return 1;
      const set = new Set(this.index.scenes?.[ask.scene] || []);
      // With "play": also what its screen plays on once its opening is over.
      const later = new Set(ask.play ? this.index.playing?.[ask.scene] || [] : []);
      for (const n of later) set.add(n);
      for (const f of ask.files || []) {
        const n = this.owner.get(stem(f));
        if (n) set.add(n);
      }
      // How far it is counts from what was missing when first asked: what
      // was in already does not make a stage that has not begun look nearly there.
      asked = { names: [...set].filter((n) => this.state.get(n)?.state !== "in"), later };
      this.asked.set(json, asked);
    }
    const { names, later } = asked;
    const missing = names.filter((n) => this.state.get(n)?.state !== "in");
    if (!missing.length) return 1;
    // What the screen plays on comes behind what it opens with, rather than
    // share the line with it.
    const now = missing.filter((n) => !later.has(n));
    this.first(now.length ? now : missing);
    return this.fraction(names);
  }


  /** @param {string} json @returns {{files?: string[], scene?: string, play?: boolean} | null} */
  parseAsk(json) {
    try {
      const ask = JSON.parse(json);
      return ask && typeof ask === "object" ? ask : null;
    } catch {
      return null;
    }
  }

  /**
   * How many seconds what a screen plays on ({"files", "scene"}: the files'
   * packages and those the scene's screen plays on, not the scene's own)
   * will take to arrive: the bytes still to come over the line's recent
   * rate. Infinite while the line is stalled or has no rate yet, 0 once in.
   * @param {string} json
   */
  eta(json) {
    const ask = this.parseAsk(json);
    if (!ask) return 0;
    const own = new Set(this.index.scenes?.[ask.scene] || []);
    const names = new Set(this.index.playing?.[ask.scene] || []);
    for (const f of ask.files || []) {
      const n = this.owner.get(stem(f));
      if (n) names.add(n);
    }
    let left = 0;
    let coming = false;
    const now = performance.now();
    // A few round trips, from the quickest answer of the last packages (one
    // held up somewhere does not make the next look on time).
    const quickest = this.answered.length ? Math.min(...this.answered) : 0;
    const unanswered = Math.max(UNANSWERED_MS, 3 * quickest);
    for (const n of names) {
      const s = this.state.get(n);
      if (own.has(n) || !s || s.state === "in") continue;
      coming = true;
      // Asked for a while ago and not a byte of it yet: when it comes is not known.
      if (s.state === "fetching" && s.got === 0 && now - this.times[n][0] > unanswered) return Infinity;
      if (s.state !== "fetched") left += s.p.bytes - Math.min(s.got, s.p.bytes);
    }
    if (!coming) return 0;
    const rate = this.rate();
    if (!(rate > 0)) return Infinity;
    return left / rate;
  }

  /** Bytes a second over the line lately; 0 when it has been quiet. */
  rate() {
    const now = performance.now();
    this.recent = this.recent.filter(([at]) => now - at <= RATE_MS);
    if (!this.recent.length || now - this.recent[this.recent.length - 1][0] > STALL_MS) return 0;
    const bytes = this.recent.reduce((sum, [, b]) => sum + b, 0);
    // Over the time the line has been busy, within the window.
    const span = Math.max(now - this.recent[0][0], 250);
    return (bytes * 1000) / span;
  }

  /** Puts these packages at the front of the line. @param {string[]} names */
  first(names) {
    for (const n of names) this.urgent.add(n);
    // One fetched only when asked for joins the line now.
    for (const n of names)
      if (this.state.get(n)?.state === "waiting" && !this.queue.includes(n)) this.queue.push(n);
    const front = names.filter((n) => this.queue.includes(n));
    if (front.length && !front.every((n, i) => this.queue[i] === n))
      this.queue = front.concat(this.queue.filter((n) => !front.includes(n)));
    // Started now, even while something slow from the background is still on the line.
    this.pump();
  }

  /** Whether something waited for is still to be fetched or on its way. */
  waitedFor() {
    for (const n of this.urgent) {
      const st = this.state.get(n)?.state;
      if (st === "waiting" || st === "fetching") return true;
    }
    return false;
  }

  pump() {
    while (this.running < AT_ONCE && this.queue.length && !this.failed) {
      // The link is the phone's one line: what is waited for gets all of
      // it, and the rest comes one package at a time, so that whatever the
      // game asks for next never shares the line with more than one other.
      if (!this.urgent.has(this.queue[0]) && (this.waitedFor() || this.running > 0 || !this.behind)) return;
      const name = /** @type {string} */ (this.queue.shift());
      const s = /** @type {NonNullable<ReturnType<typeof this.state.get>>} */ (this.state.get(name));
      s.state = "fetching";
      this.times[name] = [performance.now(), NaN];
      this.running++;
      fetchChecked("packages/" + s.p.file, s.p.bytes, s.p.sha256, (got) => {
        if (got > s.got) {
          const now = performance.now();
          if (s.got === 0) this.answered = this.answered.slice(-4).concat(now - this.times[name][0]);
          while (this.recent.length && now - this.recent[0][0] > RATE_MS) this.recent.shift();
          this.recent.push([now, got - s.got]);
        }
        s.got = got;
        this.changed();
      })
        .then((buf) => {
          s.buf = buf;
          s.state = "fetched";
          if (this.fs) this.unpackLater(s);
        })
        .catch((e) => {
          this.failed = e;
          this.hooks.onFailed?.(e);
        })
        .finally(() => {
          this.running--;
          this.pump();
        });
    }
  }

  changed() {
    this.api.progress = this.fraction(this.titleNames);
    if (this.titleIn === undefined && [...this.state.values()].every((s) => !s.p.title || s.state === "in"))
      this.titleIn = performance.now(); // what the title waits for is in: for the tests and the bench
    this.hooks.onProgress?.();
  }

  /** One package after another, each in slices of a few milliseconds. */
  unpackLater(s) {
    this.unpacking = this.unpacking.then(async () => {
      const fs = /** @type {any} */ (this.fs);
      const buf = /** @type {Uint8Array} */ (s.buf);
      let t0 = performance.now();
      for (const [path, offset, size] of s.p.files) {
        const full = "/Resources/" + path;
        fs.mkdirTree(full.substring(0, full.lastIndexOf("/")));
        fs.writeFile(full, buf.subarray(offset, offset + size), { canOwn: false });
        if (performance.now() - t0 > SLICE_MS && !s.p.first) {
          await pause(0);
          t0 = performance.now();
        }
      }
      s.buf = undefined;
      s.state = "in";
      this.api.arrived++;
      if (this.times[s.p.name]) this.times[s.p.name][1] = performance.now();
      this.changed();
      for (const w of this.waiters.get(s.p.name) || []) w();
      this.waiters.delete(s.p.name);
      if (this.allIn()) this.hooks.onAllIn?.();
    });
  }
}
