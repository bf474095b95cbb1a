// Progress in IndexedDB: a reload at any moment of a save leaves the old or
// the new values, never a damaged file; when the browser refuses storage, or
// it runs full, the game tells the player once and plays on.
import { test } from "node:test";
import assert from "node:assert/strict";
import { useSite } from "./browser.mjs";
import { VIEWPORTS, openGame, waitStarted, cmd, wait, untilScene, untilTitleReady, touch, keepShown, passParentGate, openSettingsFromTitle } from "./pimo.mjs";

const site = useSite();

const viewport = VIEWPORTS[0];
const coins = async (game) => (await cmd(game, "pref Coin")).value ?? 0;
const dataFiles = (game) => game.page.evaluate(() => Module.FS.readdir("/data").filter((n) => n !== "." && n !== ".."));

test("a reload at any moment of a save keeps the old or the new values whole", { timeout: 300000 }, async () => {
  const context = await site.browser.createBrowserContext();
  try {
    const game = await openGame(context, site.server.url, viewport);
    await cmd(game, "setpref Coin 1000");
    assert.equal(await game.page.evaluate(() => pimo.sync()), true);
    // From "before the write reached IndexedDB" to "well after": each reload
    // lands somewhere else in the save and its transaction.
    for (const [i, delay] of [0, 0, 1, 2, 4, 8, 16, 40].entries()) {
      const before = await coins(game);
      const next = 2000 + i;
      await game.page.evaluate(
        (line, ms) => {
          window.pimo.command(line);
          if (ms === 0) location.reload();
          else setTimeout(() => location.reload(), ms);
        },
        `setpref Coin ${next}`,
        delay,
      );
      await game.page.waitForNavigation({ waitUntil: "load", timeout: 60000 }).catch(() => {});
      await waitStarted(game);
      const now = await coins(game);
      assert.ok(now === before || now === next, `after a reload ${delay} ms into a save: ${now}, not ${before} or ${next}`);
      const files = await dataFiles(game);
      assert.ok(!files.some((f) => f.includes(".bad-")), `a file was found damaged: ${files.join(", ")}`);
      assert.deepEqual(await cmd(game, "errors").then((e) => e.errors), []);
    }
    assert.deepEqual(game.problems, []);
  } finally {
    await context.close();
  }
});

// How a browser can refuse: no IndexedDB at all, opening it fails (private
// browsing), or it fills up at the first save.
const REFUSALS = [
  ["there is no IndexedDB", () => Object.defineProperty(window, "indexedDB", { value: undefined })],
  [
    "opening IndexedDB fails",
    () => {
      IDBFactory.prototype.open = function () {
        const req = {};
        setTimeout(() => {
          req.error = new DOMException("refused", "InvalidStateError");
          if (req.onerror) req.onerror({ target: req, preventDefault() {} });
        }, 0);
        return req;
      };
    },
  ],
  [
    "IndexedDB is full",
    () => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function () {
        if (window.pimo && window.pimo.started) throw new DOMException("full", "QuotaExceededError");
        return put.apply(this, arguments);
      };
    },
  ],
];

for (const [name, refuse] of REFUSALS) {
  test(`when ${name}, the player is told once and plays on`, { timeout: 180000 }, async () => {
    const context = await site.browser.createBrowserContext();
    try {
      const game = await openGame(context, site.server.url, viewport, "?driver=1&seed=7&lang=cn&sw=0", { beforeLoad: refuse });
      await cmd(game, "setpref Coin 77"); // the first save
      assert.equal(await game.page.evaluate(() => pimo.sync()), false, "a save that was not kept is not reported as kept");
      const state = await game.page.evaluate(() => ({
        ok: pimo.storage.ok,
        shown: getComputedStyle(document.getElementById("notice")).display !== "none",
        text: document.querySelector("#notice span").textContent,
      }));
      assert.equal(state.ok, false);
      assert.ok(state.shown, "the notice is showing");
      assert.match(state.text, /无法保存游戏进度/, "in the player's language");
      // Play goes on, progress in memory.
      assert.equal((await cmd(game, "pref Coin")).value, 77);
      await untilTitleReady(game);
      await touch(game, "StartButton");
      await untilScene(game, "Scene_Menu", 3);
      assert.deepEqual(await cmd(game, "errors").then((e) => e.errors), []);
      assert.deepEqual(game.problems, []);
    } finally {
      await context.close();
    }
  });
}

test("a hidden page saves at once and goes quiet; shown again it plays on", { timeout: 120000 }, async () => {
  const context = await site.browser.createBrowserContext();
  try {
    const game = await openGame(context, site.server.url, viewport);
    await untilTitleReady(game);
    await touch(game, "StartButton");
    await untilScene(game, "Scene_Menu", 3);
    await game.page.evaluate(() => pimo.sync());
    const before = await game.page.evaluate(() => pimo.storage.syncs);
    const setHidden = (hidden) =>
      game.page.evaluate((h) => {
        Object.defineProperty(document, "hidden", { value: h, configurable: true });
        Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
        document.dispatchEvent(new Event("visibilitychange"));
      }, hidden);
    await setHidden(true);
    await game.page.waitForFunction((n) => pimo.storage.syncs > n && !pimo.storage.pendingSync, { timeout: 10000 }, before);
    await game.page.waitForFunction(() => pimo.audioState() === "suspended", { timeout: 10000 });
    await setHidden(false);
    await game.page.waitForFunction(() => pimo.audioState() === "running", { timeout: 10000 });
    await touch(game, "StageBtns0");
    await wait(game, 0.4);
    assert.equal((await cmd(game, "get StageNum")).text, "Stage 1");
    assert.deepEqual(game.problems, []);
  } finally {
    await context.close();
  }
});

test("an export from the settings panel is a download, and an import a file the player chooses", { timeout: 120000 }, async () => {
  const { mkdtempSync, readdirSync, readFileSync, rmSync } = await import("node:fs");
  const { tmpdir } = await import("node:os");
  const { join } = await import("node:path");
  const dir = mkdtempSync(join(tmpdir(), "pimo-downloads-"));
  const context = await site.browser.createBrowserContext({ downloadBehavior: { policy: "allow", downloadPath: dir } });
  try {
    const game = await openGame(context, site.server.url, viewport);
    await cmd(game, "setpref Money 4321");
    await openSettingsFromTitle(game);
    await touch(game, "Set.Export");
    await passParentGate(game);
    await wait(game, 0.5);
    const name = await game.page
      .waitForFunction(() => pimo.downloads && pimo.downloads[0], { timeout: 10000 })
      .then((h) => h.jsonValue());
    assert.match(name, /^pimo-progress-\d{8}\.json$/);
    let file;
    for (let k = 0; k < 100 && !(file = readdirSync(dir).find((f) => f === name)); ++k) await new Promise((r) => setTimeout(r, 100));
    assert.ok(file, `no ${name} among the downloads: ${readdirSync(dir).join(", ")}`);
    const progress = JSON.parse(readFileSync(join(dir, file), "utf8"));
    assert.equal(progress.format, "pimo-progress");
    assert.equal(progress.settings.Money, 4321);

    // And back: the import button opens the file chooser; the chosen file is
    // checked and imported by the game.
    await touch(game, "Msg.OK"); // the export's message read
    await wait(game, 0.5);
    await cmd(game, "setpref Money 5");
    const [picker] = await Promise.all([game.page.waitForFileChooser({ timeout: 10000 }), touch(game, "Set.Import")]);
    await picker.accept([join(dir, file)]);
    await game.page.waitForFunction(() => pimo.command("get Gate.View").includes('"active":true'), { timeout: 10000 });
    await passParentGate(game);
    // The game asks before it replaces anything, naming the file without a folder.
    let asked;
    for (let k = 0; k < 100 && !(asked = await cmd(game, "get SetAsk.MessageText")).active; ++k) await wait(game, 0.1);
    assert.ok(asked.active, "the import asks first");
    assert.ok(asked.text.includes(file) && !asked.text.includes("/"), asked.text);
    assert.equal((await cmd(game, "pref Money")).value, 5, "nothing is replaced before the answer");
    await wait(game, 0.4);
    await touch(game, "SetAsk.Yes");
    let money;
    for (let k = 0; k < 100 && (money = (await cmd(game, "pref Money")).value) !== 4321; ++k) await wait(game, 0.1);
    assert.equal(money, 4321, "the chosen file's progress is the game's now");
    assert.equal(readdirSync(dir).length, 1, "the chosen file is not offered back as a download");
    assert.deepEqual(game.problems, []);
  } finally {
    await context.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

test("a second tab beside a shown one is turned away, saying so, and starts once the first is closed", { timeout: 180000 }, async () => {
  const context = await site.browser.createBrowserContext();
  try {
    const first = await openGame(context, site.server.url, viewport, undefined, { beforeLoad: keepShown });
    await cmd(first, "setpref Coin 321");
    assert.equal(await first.page.evaluate(() => pimo.sync()), true);
    const second = await context.newPage();
    await second.setViewport(viewport);
    await second.goto(site.server.url + "?driver=1&seed=7&lang=tw", { waitUntil: "load" });
    await second.waitForFunction(() => window.pimo && (window.pimo.running || window.pimo.failed), { timeout: 60000 });
    const told = await second.evaluate(() => ({ failed: pimo.failed, started: pimo.started, text: document.querySelector("#loading .why").textContent }));
    assert.equal(told.failed, "already open");
    assert.equal(told.started, false, "the second tab never ran the game");
    assert.match(told.text, /另一個分頁/);
    await first.page.close();
    // No reload: the waiting tab takes the folder over when the first lets it go.
    await second.waitForFunction(() => window.pimo.running === true, { timeout: 90000, polling: 100 });
    const game = { page: second, problems: [], console: [] };
    assert.equal((await cmd(game, "pref Coin")).value, 321, "the first tab's progress is there");
  } finally {
    await context.close();
  }
});
