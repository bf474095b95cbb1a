// The page around the game: starts the WebAssembly and the content packages
// with a real progress bar, keeps the data folder in IndexedDB, turns the
// page's life (hidden, shown, back, first touch) into what the game expects,
// and exposes the script driver as pimo.command(LINE).
//
// URL flags: ?driver=1 (the driver's stepped time: only pimo.command moves
// the game on), lang=tw|cn|jp, seed=N, sw=0 (no service worker).
import { language, sayer } from "./words.js";
import { Content, fetchIndex, fetchOk, instantiateWasm } from "./content.js";
import { DataFolder, holdDataLock, waitDataLock } from "./storage.js";
import { backIsBackKey, followPageLife } from "./life.js";
import { chooseImports, offerDownload } from "./transfer.js";
import { fillOffline, startWorker, updateIfWaiting } from "./offline.js";

const params = new URLSearchParams(location.search);
const driver = params.get("driver") === "1";
/** @param {string} sel @returns {HTMLElement} */
const $ = (sel) => /** @type {HTMLElement} */ (document.querySelector(sel));
const loading = $("#loading");
const fill = $("#loading .fill");
const why = $("#loading .why");
const retry = /** @type {HTMLButtonElement} */ ($("#loading button"));
const say = sayer(language(params));
$("#rotate p").textContent = say("rotate");
const withWorker = params.get("sw") !== "0";

/** @type {any} the emscripten module */
let Module;
/** @type {DataFolder | undefined} */
let data;

// --- The script driver and the page's state, for tests and tools -----------
const pimo = {
  driver,
  /** @type {Promise<void>} resolves when the game has drawn its first frame */
  ready: Promise.resolve(),
  started: false, // main has been called: pimo.command works
  running: false, // the first frame is drawn
  failed: /** @type {string | undefined} */ (""), // why the game could not start, if it could not
  storage: { ok: true, reason: "", syncs: 0, pendingSync: false },
  progress: 0, // 0..1 of the bytes the page loads before the game starts
  loadedBytes: 0,
  offline: false, // the whole game is kept on this device
  /** @type {Object<string, number>} */
  timings: {},
  /** @type {string[]} */
  downloads: [],
  left: 0,
  /** @type {Content | undefined} */
  content: undefined,
  /** @param {string} line */
  command(line) {
    if (!pimo.started) return JSON.stringify({ error: "the game has not started" });
    return Module.ccall("pimo_command", "string", ["string"], [String(line)]);
  },
  sync: () => (data ? data.sync() : Promise.resolve(false)),
  audioState: () => (Module && Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"),
};
/** @type {() => void} */
let readyResolve = () => {};
pimo.ready = new Promise((r) => (readyResolve = r));
Object.assign(window, { pimo });
const mark = (name) => (pimo.timings[name] = performance.now());

// --- Notices -------------------------------------------------------------------
const notice = $("#notice");
let storageToldOnce = false;
/** @param {string} reason */
function tellStorageLost(reason) {
  console.warn("pimo: progress is kept in memory only: " + reason);
  if (storageToldOnce) return;
  storageToldOnce = true;
  notice.querySelector("span").textContent = say("storage");
  notice.style.display = "block";
  const shownAt = performance.now();
  const away = () => {
    if (performance.now() - shownAt < 1500) return;
    notice.style.display = "none";
    window.removeEventListener("pointerdown", away, true);
  };
  window.addEventListener("pointerdown", away, true);
}

/** @param {unknown} e */
function fail(e) {
  pimo.failed = String(e && /** @type {Error} */ (e).message ? /** @type {Error} */ (e).message : e);
  console.error("pimo: could not load the game: " + pimo.failed);
  why.textContent = say("failed");
  retry.textContent = say("again");
  retry.hidden = false;
  loading.hidden = false; // also over a game that is waiting for the rest
}
retry.addEventListener("click", () => location.reload());

// --- Page life -------------------------------------------------------------------
const call = (name) => pimo.started && Module.ccall(name, null, [], []);
const audio = () => Module && Module.SDL2 && Module.SDL2.audioContext;
const life = followPageLife({
  call,
  audio,
  sync: () => pimo.sync(),
  // Back from the background on the title: a newer version that arrived
  // meanwhile takes over now, where no round is lost.
  onShown: () => {
    if (!pimo.running || !withWorker) return;
    let scene;
    try {
      scene = JSON.parse(pimo.command("scene")).scene;
    } catch {
      return;
    }
    if (scene === "Scene_Title") pimo.sync().then(() => updateIfWaiting());
  },
});
const leave = backIsBackKey(
  () => call("pimo_back"),
  () => {
    pimo.left++;
    pimo.sync();
  },
);
// A chosen file written into the data folder looks like an export; it is
// not handed back to the player as a download.
const imported = new Set();
chooseImports(pimo, () => Module, (path) => imported.add(path));

// --- Start ----------------------------------------------------------------------
async function start() {
  mark("start");
  if (!(await holdDataLock())) {
    pimo.failed = "already open";
    console.warn("pimo: already open in another tab of this site");
    why.textContent = say("twice");
    retry.textContent = say("again");
    retry.hidden = false;
    loading.hidden = false;
    // This tab starts by itself once the other one is closed.
    await waitDataLock();
    pimo.failed = undefined;
    why.textContent = "";
    retry.hidden = true;
  }
  // A newer version waiting from an earlier visit takes over before this one
  // fetches anything: the page reloads into it.
  if (withWorker && navigator.serviceWorker?.controller && (await updateIfWaiting())) return;
  const reloading = withWorker ? startWorker() : Promise.resolve(false);
  const index = await fetchIndex();
  // The WebAssembly and the title's package first; the game starts when they
  // are in, and the rest comes by need behind the title.
  const first = index.packages.filter((p) => p.first);
  let wasmGot = 0;
  const totalBytes = index.wasm.bytes + first.reduce((n, p) => n + p.bytes, 0);
  const content = new Content(index, {
    onProgress: () => showProgress(),
    onFailed: fail,
    onAllIn: () => {
      mark("all-content");
      if (!withWorker) return;
      fillOffline()
        .then((all) => {
          pimo.offline = all;
          content.api.everything = all;
          if (all) mark("offline");
        })
        .catch((e) => console.warn("pimo: not kept for offline play yet: " + e.message));
    },
  });
  pimo.content = content;
  function showProgress() {
    let got = wasmGot;
    for (const p of first) got += content.state.get(p.name)?.got || 0;
    pimo.loadedBytes = got;
    pimo.progress = totalBytes ? Math.min(1, got / totalBytes) : 0;
    fill.style.width = (pimo.progress * 100).toFixed(1) + "%";
  }
  content.start();
  // Fetched at once, compiled as it arrives once the game's script asks.
  const early = fetchOk(index.wasm.file);
  early.catch(() => {});
  const runtimeReady = new Promise((resolve) => {
    Module = window.Module = {
      canvas: document.getElementById("canvas"),
      noInitialRun: true,
      print: (t) => console.log(t),
      printErr: (t) => console.log("pimo: " + t),
      onRuntimeInitialized: resolve,
      pimoLeave: () => leave(),
      pimoContent: content.api,
      onAbort: (what) => console.error("pimo: aborted: " + what),
      instantiateWasm: (imports, receive) => {
        instantiateWasm(index.wasm, imports, (got) => ((wasmGot = got), showProgress()), early)
          .then((r) => {
            mark("wasm");
            receive(r.instance, r.module);
          })
          .catch(fail);
        return {};
      },
    };
  });
  const script = document.createElement("script");
  script.src = index.game.file;
  script.onerror = () => fail(new Error(index.game.file + " did not load"));
  document.body.appendChild(script);
  await runtimeReady;
  mark("runtime");
  data = new DataFolder(Module.FS, Module.IDBFS || window.IDBFS, pimo.storage, tellStorageLost);
  await data.mount();
  data.watch((path) => {
    if (imported.delete(path)) return;
    offerDownload(Module.FS, path, (name) => pimo.downloads.push(name));
  });
  content.mount(Module.FS);
  await content.whenIn(first.map((p) => p.name));
  mark("content");
  if (await reloading) return;
  const args = ["--data-dir", "/data", "--resources", "/Resources"];
  if (params.get("lang")) args.push("--lang", String(params.get("lang")));
  if (params.get("seed")) args.push("--seed", String(params.get("seed")));
  if (driver) args.push("--web-driver");
  pimo.started = true;
  try {
    Module.callMain(args);
  } catch (e) {
    if (e !== "unwind" && !(e && e.name === "ExitStatus")) throw e;
  }
  mark("first-frame");
  // As every phone's browser does it, here too: no sound before the first
  // touch, whatever this browser would allow. The mixer waits meanwhile, so
  // nothing is lost or reordered.
  const a = audio();
  if (a && !life.unlocked() && a.state === "running") a.suspend();
  loading.hidden = true;
  pimo.running = true;
  readyResolve();
}
start().catch(fail);
