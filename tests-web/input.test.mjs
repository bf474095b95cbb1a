// Mouse and keyboard as on the desktop, and the browser's back as the game's
// back key: on the map it goes back to the title; on the title, where the
// game would close, the page goes back to where the player came from, or
// plays on when there is nowhere to go.
import { test } from "node:test";
import assert from "node:assert/strict";
import { useSite } from "./browser.mjs";
import { VIEWPORTS, openGame, waitStarted, cmd, scene, screen, wait, untilScene, untilTitleReady, touch, pointAt, shot } from "./pimo.mjs";

const site = useSite();
const laptop = VIEWPORTS[3];

// A left click at the widget's centre, then one frame so the game sees it.
async function click(game, name) {
  const w = await cmd(game, `where ${name}`);
  if (!w.active) throw new Error(`${name} is not showing`);
  const box = await game.page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  await game.page.mouse.click(box.x + w.x * box.w, box.y + w.y * box.h);
  await cmd(game, "frames 1");
}

async function toMap(game) {
  await untilTitleReady(game);
  await click(game, "StartButton");
  await untilScene(game, "Scene_Menu", 3);
  await wait(game, 1);
}

test("the mouse plays as a finger does", { timeout: 180000 }, async () => {
  const context = await site.browser.createBrowserContext();
  try {
    const game = await openGame(context, site.server.url, laptop);
    await toMap(game);
    await click(game, "StageBtns0");
    await wait(game, 0.4);
    assert.equal((await cmd(game, "get StageNum")).text, "Stage 1");
    // A click on nothing that takes it changes nothing; a right click is no tap.
    const box = await game.page.evaluate(() => document.getElementById("canvas").getBoundingClientRect().toJSON());
    const w = await cmd(game, "where BtnMode1");
    await game.page.mouse.click(box.x + w.x * box.width, box.y + w.y * box.height, { button: "right" });
    await cmd(game, "frames 1");
    await wait(game, 0.6);
    assert.equal(await scene(game), "Scene_Menu");
    await click(game, "BtnMode1");
    await wait(game, 0.6);
    await click(game, "StartBtn");
    await untilScene(game, "Scene_GameMode1", 4);
    assert.deepEqual(game.problems, [], game.problems.join("\n"));
  } finally {
    await context.close();
  }
});

const BACKS = [
  { name: "the browser's back", press: (page) => page.evaluate(() => history.back()) },
  { name: "the Escape key", press: (page) => page.keyboard.press("Escape") },
];

for (const back of BACKS) {
  test(`${back.name} on the map goes back to the title, and the page stays`, { timeout: 180000 }, async () => {
    const context = await site.browser.createBrowserContext();
    try {
      const game = await openGame(context, site.server.url, VIEWPORTS[0]);
      const url = game.page.url();
      await toMap(game);
      await back.press(game.page);
      await game.page.waitForFunction(() => history.state && history.state.pimo === "game", { timeout: 5000 });
      await cmd(game, "frames 1");
      await untilScene(game, "Scene_Title", 3);
      assert.equal(game.page.url(), url);
      // And the back key works again after that.
      await toMap(game);
      await back.press(game.page);
      await game.page.waitForFunction(() => history.state && history.state.pimo === "game", { timeout: 5000 });
      await cmd(game, "frames 1");
      await untilScene(game, "Scene_Title", 3);
      assert.deepEqual(game.problems, [], game.problems.join("\n"));
    } finally {
      await context.close();
    }
  });
}

test("back on the title asks, then leaves the page, saved, or plays on with nowhere to go", { timeout: 180000 }, async () => {
  const before = site.server.url + "manifest.webmanifest";
  for (const cameFrom of [true, false]) {
    const context = await site.browser.createBrowserContext();
    try {
      const page = await context.newPage();
      const game = { page, problems: [], console: [] };
      page.on("pageerror", (e) => game.problems.push(`page error: ${e.message}`));
      page.on("console", (m) => m.type() === "error" && game.problems.push(`console: ${m.text()}`));
      await page.setViewport(VIEWPORTS[0]);
      // The player came to the game from another page, or opened it first thing.
      if (cameFrom) await page.goto(before);
      await page.goto(site.server.url + "?driver=1&seed=7", { waitUntil: "load" });
      await waitStarted(game);
      await untilTitleReady(game);
      await cmd(game, "setpref Coin 55");
      // With nothing before the game (a home-screen app) going back is nothing.
      if (!cameFrom) await page.evaluate(() => (history.go = () => {}));
      const back = async () => {
        await page.evaluate(() => history.back());
        await page.waitForFunction(() => history.state && history.state.pimo === "game", { timeout: 5000 });
        await cmd(game, "frames 1");
      };
      // The back swipe asks first, as leaving would take the child out of
      // the game; back again is "no".
      await back();
      assert.equal((await cmd(game, "where Exit.Yes")).active, true, "the game asks before leaving");
      if (!cameFrom) await shot(game, "phone-title-leave-ask");
      await back();
      assert.equal((await cmd(game, "where Exit.Yes")).active, false);
      assert.equal(await page.evaluate(() => pimo.left), 0, "still here");
      await back();
      await touch(game, "Exit.Yes");
      if (cameFrom) {
        await page.waitForFunction((u) => location.href === u, { timeout: 10000 }, before);
        continue;
      }
      await page.waitForFunction(() => pimo.left === 1, { timeout: 5000 });
      await new Promise((r) => setTimeout(r, 1000));
      // Nowhere to go: still here, still running, the back key still the game's.
      assert.equal(await scene(game), "Scene_Title");
      assert.equal(await page.evaluate(() => history.state && history.state.pimo), "game");
      await touch(game, "StartButton");
      await untilScene(game, "Scene_Menu", 3);
      assert.equal((await cmd(game, "pref Coin")).value, 55);
      assert.deepEqual(game.problems, [], game.problems.join("\n"));
    } finally {
      await context.close();
    }
  }
});

// A child taps the first stage the moment the map takes touches, while the
// last of its fade is still going; or puts a finger down while the fade
// still covers the map and lifts it once the map takes touches. Both open
// the stage's start menu.
test("a touch the moment the map takes touches is taken, and so is a press begun under its fade", { timeout: 180000 }, async () => {
  const context = await site.browser.createBrowserContext();
  try {
    const game = await openGame(context, site.server.url, VIEWPORTS[0]);
    const untilStandby = async () => {
      for (let i = 0; i < 120 && (await screen(game)).MyProcess !== "Standby"; i++) await cmd(game, "frames 1");
      assert.equal((await screen(game)).MyProcess, "Standby");
    };
    await untilTitleReady(game);
    await touch(game, "StartButton");
    await untilScene(game, "Scene_Menu", 3, 1 / 60);
    await untilStandby();
    await touch(game, "StageBtns0");
    assert.equal((await screen(game)).isMenu, true, "the touch as the map stood by");

    // The map afresh, from its first frame.
    await cmd(game, "start Scene_Menu");
    const { x, y } = await pointAt(game, "StageBtns0");
    await game.page.touchscreen.touchStart(x, y);
    await cmd(game, "frames 1");
    assert.equal((await cmd(game, "get blackfade")).active, true, "the finger came down under the fade");
    await untilStandby();
    await game.page.touchscreen.touchEnd();
    await cmd(game, "frames 1");
    assert.equal((await screen(game)).isMenu, true, "the press begun under the fade");
    assert.deepEqual(game.problems, [], game.problems.join("\n"));
  } finally {
    await context.close();
  }
});
