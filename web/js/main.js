// The page around the game: starts the WebAssembly and the content packages
// with a real progress bar, keeps the data folder in IndexedDB, turns the
// page's life (hidden, shown, back, first touch) into what the game expects,
// and exposes the script driver as pimo.command(LINE).
//
// URL flags: ?driver=1 (the driver's stepped time: only pimo.command moves
// the game on), lang=tw|cn|jp, seed=N, sw=0 (no service worker).
import { keepLanguage, language, sayer } from "./words.js";
import { Content, fetchIndex, fetchOk, forLanguage, instantiateWasm } from "./content.js";
import { DataFolder, DataLock } from "./storage.js";
import { backIsBackKey, followPageLife } from "./life.js";
import { chooseImports, offerDownload } from "./transfer.js";
import { typeOnScreen } from "./typing.js";
import { fillOffline, startWorker, updateIfWaiting } from "./offline.js";

const params = new URLSearchParams(location.search);
const driver = params.get("driver") === "1";
/** @param {string} sel @returns {HTMLElement} */
const $ = (sel) => /** @type {HTMLElement} */ (document.querySelector(sel));
const loading = $("#loading");
const fill = $("#loading .fill");
const why = $("#loading .why");
const retry = /** @type {HTMLButtonElement} */ ($("#loading button"));
let say = sayer(language(params));
const sayWords = () => {
  $("#rotate p").textContent = say("rotate");
  if (storageTold) notice.querySelector("span").textContent = say(storageTold);
  if (pimo.failed === "already open") why.textContent = say("twice");
  if (pimo.handedOver) why.textContent = say("handed");
};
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
  storage: { ok: true, reason: "", syncs: 0, restored: 0, pendingSync: false },
  handedOver: false, // another tab took the data folder while this one was hidden
  upright: false, // the turn prompt is up
  insets: { top: 0, right: 0, bottom: 0, left: 0 }, // the screen's safe area, CSS px from each edge
  insetUnits: [0, 0, 0, 0], // the same in the game's units inside the canvas: left, top, right, bottom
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
/** @type {string} what the storage notice says, once it is up */
let storageTold = "";
/** @param {string} reason @param {"full"|"refused"|"gone"} kind */
function tellStorageLost(reason, kind) {
  console.warn("pimo: progress is kept in memory only: " + reason);
  if (storageTold) return;
  storageTold = kind === "refused" ? "storage" : kind;
  if (pimo.running) learnLanguage();
  notice.querySelector("span").textContent = say(storageTold);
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
sayWords();

// --- One tab at a time ---------------------------------------------------------
const lock = new DataLock();
const hold = (on) => pimo.started && Module.ccall("pimo_hold", null, ["number"], [on ? 1 : 0]);
// Hidden: once what the game saved is stored, the folder is free for another
// tab (a hidden tab may be frozen by the browser at any moment after).
async function hidden() {
  await pimo.sync();
  // Before the game runs there is nothing to save, and the folder stays ours.
  if (!pimo.running || !data) return;
  for (let k = 0; k < 200 && !data.settled(); ++k) await new Promise((r) => setTimeout(r, 10));
  if (document.hidden) lock.letGo();
}
// Shown again: the folder is ours again, unless another tab took it
// meanwhile; then that tab plays, and this one waits for it to go and starts
// afresh from what it saved.
async function shown() {
  if (!pimo.running || pimo.handedOver) return;
  if (await lock.take()) {
    if (data && data.dirty) data.sync();
    return;
  }
  pimo.handedOver = true;
  hold(true);
  console.warn("pimo: another tab has the game now");
  why.textContent = say("handed");
  fill.parentElement.hidden = true;
  loading.hidden = false;
  await lock.take({ wait: true });
  location.reload();
}
document.addEventListener("freeze", () => lock.letGo());

// --- Held upright ----------------------------------------------------------------
// A phone held upright is asked to turn: the game is made for its width. The
// round pauses under the prompt as its pause button does, and nothing moves
// on meanwhile. A tablet's split view or a small window that is narrower
// than tall is no phone: it plays, in the screen class nearest its shape.
const rotate = $("#rotate");
let upright = false;
const isPhone = () => Math.min(screen.width, screen.height) < 500 && matchMedia("(pointer: coarse)").matches;
function turned() {
  const now = innerHeight > innerWidth && isPhone();
  if (now === upright) return;
  upright = now;
  if (upright && pimo.running) learnLanguage(); // the settings panel may have changed it
  rotate.classList.toggle("up", upright);
  pimo.upright = upright;
  if (pimo.running) hold(upright || pimo.handedOver);
}
// The game's art fills the whole screen, under a phone's notch and home bar
// too; its buttons and words keep to the screen's safe area, which the game
// is told in its own units (the canvas is 720 high). Its screens are 4:3 at
// their narrowest: a window narrower than that shows them whole, in a band
// across its middle (the page's sky colour above and below). Done before the
// game sees the resize, so that it lays out for what it gets.
const canvas = $("#canvas");
const safe = document.createElement("div");
safe.style.cssText =
  "position:fixed;visibility:hidden;pointer-events:none;padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)";
document.body.appendChild(safe);
/** @type {number[]} the insets the game was last told, canvas units: left, top, right, bottom */
let toldInsets = [];
function fitCanvas() {
  const css = getComputedStyle(safe);
  const inset = (side) => parseFloat(css.getPropertyValue("padding-" + side)) || 0;
  const [top, right, bottom, left] = ["top", "right", "bottom", "left"].map(inset);
  const w = Math.max(1, innerWidth);
  const band = w / Math.max(1, innerHeight) < 4 / 3 ? Math.round((w * 3) / 4) : 0;
  const bandTop = band ? Math.floor((innerHeight - band) / 2) : 0;
  canvas.style.top = band ? bandTop + "px" : "";
  canvas.style.height = band ? band + "px" : "";
  canvas.classList.add("placed");
  pimo.insets = { top, right, bottom, left };
  // What of each inset reaches into the canvas, in the game's units.
  const h = band || Math.max(1, innerHeight);
  const unit = 720 / h;
  const into = (px, gap) => Math.max(0, px - gap) * unit;
  const units = [into(left, 0), into(top, bandTop), into(right, 0), into(bottom, band ? innerHeight - bandTop - band : 0)];
  pimo.insetUnits = units;
  tellInsets();
}
function tellInsets() {
  if (!pimo.started || pimo.insetUnits.join() === toldInsets.join()) return;
  toldInsets = pimo.insetUnits;
  Module.ccall("pimo_set_insets", null, ["number", "number", "number", "number"], pimo.insetUnits);
}
const resized = () => (fitCanvas(), turned());
window.addEventListener("resize", resized);
window.addEventListener("orientationchange", resized);
resized();

// --- Page life -------------------------------------------------------------------
const call = (name) => pimo.started && Module.ccall(name, null, [], []);
const audio = () => Module && Module.SDL2 && Module.SDL2.audioContext;
const life = followPageLife({
  call,
  audio,
  sync: hidden,
  // Back from the background on the title: a newer version that arrived
  // meanwhile takes over now, where no round is lost.
  onShown: () => {
    shown();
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
// A chosen file the page writes into the data folder is stored like any other change.
chooseImports(pimo, () => Module, () => data && data.changed());
typeOnScreen(pimo, () => Module);

// --- Start ----------------------------------------------------------------------
async function start() {
  mark("start");
  if (!(await lock.take())) {
    pimo.failed = "already open";
    console.warn("pimo: already open in another tab of this site");
    why.textContent = say("twice");
    retry.textContent = say("again");
    retry.hidden = false;
    loading.hidden = false;
    // This tab starts by itself once the other one is closed.
    await lock.take({ wait: true });
    pimo.failed = undefined;
    why.textContent = "";
    retry.hidden = true;
  }
  // A newer version waiting from an earlier visit takes over before this one
  // fetches anything: the page reloads into it.
  if (withWorker && navigator.serviceWorker?.controller && (await updateIfWaiting())) return;
  const reloading = withWorker ? startWorker() : Promise.resolve(false);
  // The title's art and the interface face of the player's script first.
  const index = forLanguage(await fetchIndex(), language(params));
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
  data.mayWrite = () => lock.held && !pimo.handedOver;
  Module.pimoStoreSettled = () => data.settled();
  await data.mount();
  // The game says when it changed the data folder and which file it made for the player.
  // A language chosen in the settings is kept at once: the next visit fetches that script's title first.
  let relearn = 0;
  Module.pimoFolderChanged = () => {
    data.changed();
    if (pimo.running && !relearn) relearn = setTimeout(() => ((relearn = 0), learnLanguage()), 0);
  };
  Module.pimoMadeForPlayer = (/** @type {string} */ path) =>
    setTimeout(() => {
      offerDownload(Module.FS, path, (name) => pimo.downloads.push(name));
      data.changed(); // a picture leaves the folder once offered
    }, 0);
  content.mount(Module.FS);
  await content.whenIn(first.map((p) => p.name));
  mark("content");
  if (await reloading) return;
  const args = ["--data-dir", "/data", "--resources", "/Resources"];
  if (params.get("lang")) args.push("--lang", String(params.get("lang")));
  if (params.get("seed")) args.push("--seed", String(params.get("seed")));
  if (driver) args.push("--web-driver");
  // The page's CSS pixels and the finger on the glass: a phone's layout
  // (larger controls, a finger wide) goes by them.
  args.push("--pixel-ratio", String(Math.min(8, Math.max(0.5, devicePixelRatio || 1))));
  if (matchMedia("(pointer: coarse)").matches) args.push("--touch");
  args.push("--insets", pimo.insetUnits.map((v) => v.toFixed(2)).join(","));
  toldInsets = pimo.insetUnits;
  pimo.started = true;
  try {
    Module.callMain(args);
  } catch (e) {
    if (e !== "unwind" && !(e && e.name === "ExitStatus")) throw e;
  }
  mark("first-frame");
  // The rest takes the line once the title is drawn. Until then the phone is
  // busy starting the game: the map would come a third of a second sooner on
  // the slowest link, but on a quick one a fifth of a megabyte more would
  // cross before the title can take a touch.
  content.titleWaitsNoMore();
  Module.ccall("pimo_types_on_screen", null, ["number"], [matchMedia("(pointer: coarse)").matches ? 1 : 0]);
  // As every phone's browser does it, here too: no sound before the first
  // touch, whatever this browser would allow. The mixer waits meanwhile, so
  // nothing is lost or reordered.
  const a = audio();
  if (a && !life.unlocked() && a.state === "running") a.suspend();
  loading.hidden = true;
  pimo.running = true;
  learnLanguage();
  if (upright) hold(true);
  else turned();
  readyResolve();
}
// The game's language, for the page's words from now on and on later visits
// (the settings panel can change it: asked again whenever the page is shown).
function learnLanguage() {
  try {
    // Not chosen yet (the title has not opened): the first-start choice stands.
    const chosen = JSON.parse(pimo.command("pref UserLan")).value;
    const lang = chosen === null || chosen === undefined ? undefined : keepLanguage(Number(chosen));
    if (lang) say = sayer(lang);
    sayWords();
  } catch (e) {
    console.warn("pimo: the game's language is not known: " + /** @type {Error} */ (e).message);
  }
}
document.addEventListener("visibilitychange", () => pimo.running && learnLanguage());

start().catch(fail);
