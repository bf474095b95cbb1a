// Progress files in and out of the page: an exported file goes to the player
// as a download, and importing opens the browser's file chooser.

/**
 * An exported progress file (the settings panel's export) and a picture of
 * the parents' page also go to the player as a download: a file inside the
 * page's storage helps nobody. The picture then leaves the storage.
 * @param {any} FS
 * @param {string} path
 * @param {(name: string) => void} onOffered
 */
export function offerDownload(FS, path, onOffered) {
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
    onOffered(a.download);
    if (png) FS.unlink(path);
  } catch (e) {
    console.warn("pimo: could not offer " + path + ": " + e.message);
  }
}

const IMPORT = "Set.Import";

/**
 * Importing progress: the desktop game reads the newest progress file in its
 * data folder; here the player chooses one. A touch on the settings panel's
 * import button opens the browser's file chooser instead of reaching the
 * game; the chosen file goes into the data folder and the game is then
 * tapped there, so it checks and imports it as it always does.
 * @param {{running: boolean, command: (line: string) => string}} pimo
 * @param {() => any} module the emscripten module, once it runs
 * @param {(path: string) => void} onImported the path a chosen file is written to, before it is
 */
export function chooseImports(pimo, module, onImported) {
  const chooser = document.createElement("input");
  chooser.type = "file";
  chooser.accept = ".json,application/json";
  chooser.style.display = "none";
  document.body.appendChild(chooser);
  let press = false;
  const onImport = (x, y) => {
    if (!pimo.running) return false;
    const M = module();
    const r = M.canvas.getBoundingClientRect();
    return !!M.ccall("pimo_touch_hits", "number", ["string", "number", "number"], [IMPORT, (x - r.left) / r.width, (y - r.top) / r.height]);
  };
  const pointOf = (e) => {
    const t = e.changedTouches ? e.changedTouches[0] : e;
    return [t.clientX, t.clientY];
  };
  const down = (e) => {
    if (e.button > 0) return;
    const [x, y] = pointOf(e);
    if (!onImport(x, y)) return;
    press = true;
    e.stopPropagation();
    e.preventDefault();
  };
  const up = (e) => {
    if (!press) return;
    press = false;
    e.stopPropagation();
    e.preventDefault();
    chooser.value = "";
    chooser.click();
  };
  window.addEventListener("touchstart", down, { capture: true, passive: false });
  window.addEventListener("mousedown", down, true);
  window.addEventListener("touchend", up, { capture: true, passive: false });
  window.addEventListener("mouseup", up, true);
  chooser.addEventListener("change", async () => {
    const file = chooser.files && chooser.files[0];
    if (!file) return;
    // The game refuses anything over 16 MiB; a bigger file is not worth reading.
    const bytes = new Uint8Array(await file.slice(0, 16 * 1048576 + 1).arrayBuffer());
    const M = module();
    const home = M.ccall("pimo_data_home", "string", [], []).replace(/\/+$/, "");
    // Under its own name when it looks like an export, so the game's question names the file the player chose.
    const name = /^pimo-progress-[\w.-]{1,80}\.json$/.test(file.name) ? file.name : "pimo-progress-chosen.json";
    onImported(home + "/" + name);
    M.FS.writeFile(home + "/" + name, bytes);
    pimo.command("tap " + IMPORT);
  });
}
