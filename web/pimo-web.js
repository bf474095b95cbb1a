// The page around the game: loads the WebAssembly and the content packages
// with a real progress bar, keeps the data folder in IndexedDB, turns the
// page's life (hidden, shown, back, first touch) into what the game expects,
// and exposes the script driver as pimo.command(LINE).
//
// URL flags: ?driver=1 (the driver's stepped time: only pimo.command moves
// the game on), lang=tw|cn|jp, seed=N, sw=0 (no service worker).
"use strict";

(function () {
  const params = new URLSearchParams(location.search);
  const driver = params.get("driver") === "1";
  const $ = (sel) => document.querySelector(sel);
  const loading = $("#loading");
  const fill = $("#loading .fill");
  const why = $("#loading .why");
  const retry = $("#loading button");

  // --- Words for the player, in their language --------------------------------
  function language() {
    const l = params.get("lang");
    if (l === "tw" || l === "cn" || l === "jp") return l;
    for (const n of navigator.languages || [navigator.language || "en"]) {
      const s = n.toLowerCase();
      if (/^zh-(hans|cn|sg)/.test(s)) return "cn";
      if (s.startsWith("zh")) return "tw";
      if (s.startsWith("ja")) return "jp";
      if (s.startsWith("en")) return "en";
    }
    return "en";
  }
  const lang = language();
  const WORDS = {
    rotate: {
      tw: "請把手機或平板轉成橫的，Pimo 在等你喔！", cn: "请把手机或平板转成横的，Pimo 在等你哦！",
      jp: "スマホやタブレットを横にしてね。Pimo が待っているよ！", en: "Please turn your device sideways: Pimo is waiting!",
    },
    failed: {
      tw: "下載遊戲內容時出了問題，請檢查網路再試一次。", cn: "下载游戏内容时出了问题，请检查网络再试一次。",
      jp: "ゲームのデータを読み込めませんでした。ネットワークを確かめて、もう一度ためしてね。",
      en: "The game could not be downloaded. Check the connection and try again.",
    },
    again: { tw: "再試一次", cn: "再试一次", jp: "もう一度", en: "Try again" },
    twice: {
      tw: "Pimo Words 已經在另一個分頁開著了，請回到那個分頁繼續玩。",
      cn: "Pimo Words 已经在另一个标签页打开了，请回到那个标签页继续玩。",
      jp: "Pimo Words はほかのタブで開いています。そちらで遊んでね。",
      en: "Pimo Words is already open in another tab. Please go back to that tab.",
    },
    storage: {
      tw: "這台裝置無法保存遊戲進度（可能是無痕模式或空間不足），可以繼續玩，但關掉後進度不會保留。",
      cn: "这台设备无法保存游戏进度（可能是无痕模式或空间不足），可以继续玩，但关掉后进度不会保留。",
      jp: "この端末には進み具合を保存できません（プライベートモードか空き容量の不足）。遊べますが、閉じると記録は残りません。",
      en: "Progress cannot be kept on this device (private browsing, or no space left). You can play on, but progress is lost when the page closes.",
    },
  };
  const say = (key) => WORDS[key][lang] || WORDS[key].en;
  $("#rotate p").textContent = say("rotate");

  // --- Notices -------------------------------------------------------------------
  const notice = $("#notice");
  let storageToldOnce = false;
  function tellStorageLost(reason) {
    pimo.storage.ok = false;
    pimo.storage.reason = String(reason);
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

  // --- The script driver and the page's state, for tests and tools -----------------
  const pimo = (window.pimo = {
    driver,
    ready: null, // resolves when the game has drawn its first frame
    started: false, // main has been called: pimo.command works
    running: false, // the first frame is drawn
    failed: "", // why the game could not start, if it could not
    storage: { ok: true, reason: "", syncs: 0, pendingSync: false },
    progress: 0, // 0..1 of the bytes the page loads before the game starts
    loadedBytes: 0,
    timings: {},
    command(line) {
      if (!pimo.started) return JSON.stringify({ error: "the game has not started" });
      return Module.ccall("pimo_command", "string", ["string"], [String(line)]);
    },
    sync: () => syncData(),
    audioState: () => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"),
  });
  let readyResolve;
  pimo.ready = new Promise((r) => (readyResolve = r));
  const mark = (name) => (pimo.timings[name] = performance.now());

  // --- Downloads with progress, checks and retries ---------------------------------
  const TRIES = 3;
  let totalBytes = 0;
  const received = new Map();
  let streamed = []; // packages that arrive after the game has started
  function showProgress() {
    let got = 0;
    for (const v of received.values()) got += v;
    pimo.loadedBytes = got;
    pimo.progress = totalBytes ? Math.min(1, got / totalBytes) : 0;
    fill.style.width = (pimo.progress * 100).toFixed(1) + "%";
    if (streamed.length && Module.pimoContent && Module.pimoContent.progress < 1) {
      // The title's loading bar reads this; it reaches 1 only once all is unpacked.
      const total = streamed.reduce((n, p) => n + p.bytes, 0);
      const have = streamed.reduce((n, p) => n + (received.get(p.name) || 0), 0);
      Module.pimoContent.progress = Math.min(0.99, have / total);
    }
  }

  async function fetchBytes(url, key, expected) {
    const res = await fetch(url, { cache: "no-cache" });
    if (!res.ok) throw new Error(url + ": HTTP " + res.status);
    const size = expected || Number(res.headers.get("Content-Length")) || 0;
    if (!res.body || !res.body.getReader) {
      const buf = new Uint8Array(await res.arrayBuffer());
      received.set(key, buf.length);
      showProgress();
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
      received.set(key, size ? Math.min(got, size) : got);
      showProgress();
    }
    const buf = new Uint8Array(got);
    let at = 0;
    for (const c of chunks) {
      buf.set(c, at);
      at += c.length;
    }
    return buf;
  }

  async function sha256Hex(bytes) {
    if (!(window.crypto && crypto.subtle)) return null; // not a secure context: the size check still holds
    const d = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
    return Array.from(d, (b) => b.toString(16).padStart(2, "0")).join("");
  }

  // A package is used only whole and as listed; a short or damaged one is
  // fetched again, a bounded number of times.
  async function fetchChecked(url, key, bytes, digest) {
    let last;
    for (let i = 0; i < TRIES; i++) {
      try {
        received.set(key, 0);
        const buf = await fetchBytes(url, key, bytes);
        if (bytes && buf.length !== bytes) throw new Error(url + ": " + buf.length + " bytes, not " + bytes);
        if (digest) {
          const d = await sha256Hex(buf);
          if (d && d !== digest) throw new Error(url + ": damaged (checksum)");
        }
        return buf;
      } catch (e) {
        last = e;
        console.warn("pimo: " + e.message + (i + 1 < TRIES ? ", trying again" : ""));
        await new Promise((r) => setTimeout(r, 300 * (i + 1)));
      }
    }
    throw last;
  }

  function unpack(pkg, buf) {
    for (const [path, offset, size] of pkg.files) {
      const full = "/Resources/" + path;
      FS.mkdirTree(full.substring(0, full.lastIndexOf("/")));
      FS.writeFile(full, buf.subarray(offset, offset + size), { canOwn: false });
    }
  }

  // --- The data folder in IndexedDB ---------------------------------------------------
  // Every change under /data is written to IndexedDB right after the frame that
  // made it, in one transaction: a save the game finished is stored whole, and
  // one it had not finished is not there at all.
  let FS;
  let syncing = false;
  let again = false;
  let syncScheduled = false;
  function syncData() {
    return new Promise((resolve) => {
      if (!pimo.storage.ok) return resolve(false);
      if (syncing) {
        again = true;
        pimo.storage.waiters = (pimo.storage.waiters || []).concat(resolve);
        return;
      }
      syncing = true;
      pimo.storage.pendingSync = true;
      FS.syncfs(false, (err) => {
        syncing = false;
        pimo.storage.syncs++;
        if (err) tellStorageLost(err && (err.message || err.name || err.errno || err));
        const waiters = pimo.storage.waiters || [];
        pimo.storage.waiters = [];
        if (again) {
          again = false;
          syncData().then((ok) => waiters.forEach((w) => w(ok)));
        } else {
          pimo.storage.pendingSync = false;
          waiters.forEach((w) => w(!err));
        }
        resolve(!err);
      });
    });
  }
  function dataChanged() {
    if (syncScheduled || !pimo.storage.ok) return;
    syncScheduled = true;
    pimo.storage.pendingSync = true;
    setTimeout(() => {
      syncScheduled = false;
      syncData();
    }, 0);
  }
  // An exported progress file (the settings panel's export) and a picture of
  // the parents' page also go to the player as a download: a file inside the
  // page's storage helps nobody. The picture then leaves the storage.
  function offerDownload(path) {
    try {
      // This emscripten leaves files the game made without permission bits,
      // which its own reads do not mind but FS.readFile does.
      FS.chmod(path, 0o644);
      const bytes = FS.readFile(path);
      const png = path.endsWith(".png");
      const url = URL.createObjectURL(new Blob([bytes], { type: png ? "image/png" : "application/json" }));
      const a = document.createElement("a");
      a.href = url;
      a.download = path.substring(path.lastIndexOf("/") + 1);
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(url), 60000);
      pimo.downloads = (pimo.downloads || []).concat(a.download);
      if (png) FS.unlink(path);
    } catch (e) {
      console.warn("pimo: could not offer " + path + ": " + e.message);
    }
  }
  function watchDataFolder() {
    const under = (p) => typeof p === "string" && (p === "/data" || p.startsWith("/data/"));
    const exported = (p) =>
      /^\/data\/(profiles\/\d+\/)?pimo-progress-(?!chosen)[^/]*\.json$/.test(p) || /^\/data\/pimo-parents-[^/]*\.png$/.test(p);
    const close = FS.close;
    FS.close = function (stream) {
      const wrote = stream && under(stream.path) && (stream.flags & 3) !== 0;
      const path = stream && stream.path;
      const r = close.apply(this, arguments);
      if (wrote) dataChanged();
      if (wrote && exported(path)) setTimeout(() => offerDownload(path), 0);
      return r;
    };
    const rename = FS.rename;
    FS.rename = function (from, to) {
      const r = rename.apply(this, arguments);
      if (exported(to)) setTimeout(() => offerDownload(to), 0);
      return r;
    };
    for (const name of ["rename", "unlink", "rmdir", "mkdir", "symlink"]) {
      const f = FS[name];
      FS[name] = function (a, b) {
        const r = f.apply(this, arguments);
        if (under(a) || under(b)) dataChanged();
        return r;
      };
    }
  }

  function mountData() {
    return new Promise((resolve) => {
      FS.mkdir("/data");
      let idb = false;
      try {
        if (typeof indexedDB === "undefined" || !indexedDB) throw new Error("IndexedDB is not available");
        FS.mount(IDBFS, {}, "/data");
        idb = true;
      } catch (e) {
        tellStorageLost(e.message || e);
        return resolve();
      }
      let done = false;
      const finish = () => {
        if (done) return;
        done = true;
        resolve();
      };
      // A browser that never answers (some private modes) must not hold the game up.
      const timer = setTimeout(() => {
        if (!done) tellStorageLost("IndexedDB did not answer");
        finish();
      }, 5000);
      FS.syncfs(true, (err) => {
        clearTimeout(timer);
        if (err && idb) tellStorageLost(err.message || err.name || err);
        finish();
      });
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    });
  }

  // --- Page life -------------------------------------------------------------------------
  function call(name) {
    if (pimo.started) Module.ccall(name, null, [], []);
  }
  function audio() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }
  let hidden = false;
  function pageHidden() {
    if (hidden) return;
    hidden = true;
    call("pimo_page_hidden");
    syncData();
    const a = audio();
    if (a && a.state === "running") a.suspend();
  }
  function pageShown() {
    if (!hidden) return;
    hidden = false;
    if (unlocked) {
      const a = audio();
      if (a && a.state === "suspended") a.resume();
    }
    call("pimo_page_shown");
  }
  document.addEventListener("visibilitychange", () => (document.hidden ? pageHidden() : pageShown()));
  window.addEventListener("pagehide", pageHidden);
  window.addEventListener("pageshow", () => !document.hidden && pageShown());

  // Sound may start only after a touch: the first one (on the title) starts it.
  let unlocked = false;
  function unlockAudio() {
    const a = audio();
    if (!a) return;
    if (a.state !== "running") a.resume().catch(() => {});
    unlocked = true;
    for (const t of ["pointerdown", "touchend", "mousedown", "keydown"]) window.removeEventListener(t, unlockAudio, true);
  }
  for (const t of ["pointerdown", "touchend", "mousedown", "keydown"]) window.addEventListener(t, unlockAudio, true);

  // No scrolling, zooming, selecting or context menu over the game.
  const stop = (e) => e.preventDefault();
  document.addEventListener("touchmove", stop, { passive: false });
  document.addEventListener("gesturestart", stop, { passive: false });
  document.addEventListener("dblclick", stop, { passive: false });
  document.addEventListener("contextmenu", stop);
  document.addEventListener("selectstart", stop);
  document.addEventListener("wheel", (e) => e.ctrlKey && e.preventDefault(), { passive: false });

  // Importing progress: the desktop game reads the newest progress file in
  // its data folder; here the player chooses one. A touch on the settings
  // panel's import button opens the browser's file chooser instead of
  // reaching the game; the chosen file goes into the data folder and the
  // game is then tapped there, so it checks and imports it as it always does.
  const chooser = document.createElement("input");
  chooser.type = "file";
  chooser.accept = ".json,application/json";
  chooser.style.display = "none";
  document.body.appendChild(chooser);
  const IMPORT = "Set.Import";
  let importPress = false;
  function onImport(x, y) {
    if (!pimo.running) return false;
    const r = Module.canvas.getBoundingClientRect();
    return !!Module.ccall("pimo_touch_hits", "number", ["string", "number", "number"], [IMPORT, (x - r.left) / r.width, (y - r.top) / r.height]);
  }
  function pointOf(e) {
    const t = e.changedTouches ? e.changedTouches[0] : e;
    return [t.clientX, t.clientY];
  }
  function importDown(e) {
    if (e.button > 0 || !onImport(...pointOf(e))) return;
    importPress = true;
    e.stopPropagation();
    e.preventDefault();
  }
  function importUp(e) {
    if (!importPress) return;
    importPress = false;
    e.stopPropagation();
    e.preventDefault();
    chooser.value = "";
    chooser.click();
  }
  window.addEventListener("touchstart", importDown, { capture: true, passive: false });
  window.addEventListener("mousedown", importDown, true);
  window.addEventListener("touchend", importUp, { capture: true, passive: false });
  window.addEventListener("mouseup", importUp, true);
  chooser.addEventListener("change", async () => {
    const file = chooser.files && chooser.files[0];
    if (!file) return;
    // The game refuses anything over 16 MiB; a bigger file is not worth reading.
    const bytes = new Uint8Array(await file.slice(0, 16 * 1048576 + 1).arrayBuffer());
    const home = Module.ccall("pimo_data_home", "string", [], []).replace(/\/+$/, "");
    // Under its own name when it looks like an export, so the game's question names the file the player chose.
    const name = /^pimo-progress-[\w.-]{1,80}\.json$/.test(file.name) ? file.name : "pimo-progress-chosen.json";
    FS.writeFile(home + "/" + name, bytes);
    pimo.command("tap " + IMPORT);
  });

  // The browser's back is the game's back key: one history entry stays ahead.
  // When the game itself would close (back on the title), the page goes
  // back past that entry to wherever the player came from.
  history.replaceState({ pimo: "base" }, "");
  history.pushState({ pimo: "game" }, "");
  let leaving = false;
  window.addEventListener("popstate", () => {
    if (leaving) return;
    call("pimo_back");
    history.pushState({ pimo: "game" }, "");
  });
  function leave() {
    pimo.left = (pimo.left || 0) + 1;
    syncData();
    leaving = true;
    history.go(-2);
    // Still here after a moment: nothing to go back to. The game plays on.
    setTimeout(() => {
      leaving = false;
      if (history.state && history.state.pimo === "base") history.pushState({ pimo: "game" }, "");
    }, 500);
  }

  // --- Start ----------------------------------------------------------------------------
  // One package after another, each unpacked whole as soon as it is in.
  async function streamRest() {
    for (const p of streamed) unpack(p, await fetchChecked("packages/" + p.file, p.name, p.bytes, p.sha256));
    Module.pimoContent.progress = 1;
    mark("all-content");
  }

  function fail(e) {
    pimo.failed = String(e && e.message ? e.message : e);
    console.error("pimo: could not load the game: " + pimo.failed);
    why.textContent = say("failed");
    retry.textContent = say("again");
    retry.hidden = false;
    loading.hidden = false; // also over a game that is waiting for the rest
  }
  retry.addEventListener("click", () => location.reload());

  const runtimeReady = new Promise((resolve) => {
    window.Module = {
      canvas: document.getElementById("canvas"),
      noInitialRun: true,
      print: (t) => console.log(t),
      printErr: (t) => console.log("pimo: " + t),
      onRuntimeInitialized: resolve,
      pimoLeave: () => leave(),
      onAbort: (what) => console.error("pimo: aborted: " + what),
    };
  });

  // One game per data folder, as on the desktop: a second tab (or window)
  // of the same site would save its own copy of the progress over the
  // first one's. The lock is held for the page's whole life and let go by
  // the browser when the page goes.
  function holdDataLock() {
    if (!navigator.locks) return Promise.resolve(true); // too old to have two tabs fight over it
    return new Promise((resolve) => {
      navigator.locks
        .request("pimo-data-folder", { ifAvailable: true }, (lock) => {
          resolve(!!lock);
          return lock ? new Promise(() => {}) : undefined;
        })
        .catch(() => resolve(true));
    });
  }
  // Waits for the other tab to let the data folder go (closed, reloaded
  // elsewhere, or killed) and holds it from then on.
  function waitDataLock() {
    return new Promise((resolve) => {
      navigator.locks
        .request("pimo-data-folder", () => {
          resolve();
          return new Promise(() => {});
        })
        .catch(() => resolve());
    });
  }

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
    const index = await (await fetch("packages/packages.json", { cache: "no-cache" })).json();
    // The WebAssembly and what the title needs at once; the game starts when
    // they are in, and the rest streams behind the title's loading bar.
    const first = index.packages.filter((p) => p.first);
    streamed = index.packages.filter((p) => !p.first);
    totalBytes = index.wasm.bytes + first.reduce((n, p) => n + p.bytes, 0);
    const wasm = fetchChecked(index.wasm.file, "wasm", index.wasm.bytes, index.wasm.sha256);
    const packs = first.map((p) => fetchChecked("packages/" + p.file, p.name, p.bytes, p.sha256));
    Module.wasmBinary = await wasm;
    mark("wasm");
    const script = document.createElement("script");
    script.src = "pimo.js";
    script.onerror = () => fail(new Error("pimo.js did not load"));
    document.body.appendChild(script);
    await runtimeReady;
    FS = Module.FS;
    mark("runtime");
    await mountData();
    watchDataFolder();
    const bufs = await Promise.all(packs);
    first.forEach((p, i) => unpack(p, bufs[i]));
    mark("content");
    Module.pimoContent = { progress: streamed.length ? 0 : 1 };
    streamRest().catch(fail);
    const args = ["--data-dir", "/data", "--resources", "/Resources"];
    if (params.get("lang")) args.push("--lang", params.get("lang"));
    if (params.get("seed")) args.push("--seed", params.get("seed"));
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
    if (a && !unlocked && a.state === "running") a.suspend();
    loading.hidden = true;
    pimo.running = true;
    readyResolve();
  }
  start().catch(fail);

  if ("serviceWorker" in navigator && params.get("sw") !== "0" && location.protocol !== "file:") {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("sw.js").catch((e) => console.warn("pimo: no offline play: " + e.message));
    });
  }
})();
