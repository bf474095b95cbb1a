// A phone and a tablet as a child meets them: storage the browser takes away
// under a running game, a tab the browser froze in the background, the
// phone turned upright in the middle of a question, a tablet's split view,
// and the page's own words in the game's language whatever the browser's.
import { test } from "node:test";
import assert from "node:assert/strict";
import { useSite } from "./browser.mjs";
import { VIEWPORTS, openGame, waitStarted, cmd, screen, wait, untilScene, untilTitleReady, touch, shot, keepShown, passParentGate, openSettingsFromTitle } from "./pimo.mjs";

const site = useSite();
const phone = VIEWPORTS[0];

const coins = async (game) => (await cmd(game, "pref Coin")).value ?? 0;
// Every file under /data, with its size: the folder as the game left it.
const folder = (game) =>
  game.page.evaluate(() => {
    const out = {};
    const walk = (dir) => {
      for (const n of Module.FS.readdir(dir)) {
        if (n === "." || n === "..") continue;
        const p = dir + "/" + n;
        const st = Module.FS.stat(p);
        if (Module.FS.isDir(st.mode)) walk(p);
        else out[p] = st.size;
      }
    };
    walk("/data");
    return out;
  });
const noticeShown = (game) => game.page.evaluate(() => getComputedStyle(document.getElementById("notice")).display !== "none");

// What the page does when it is hidden or shown (tab switched, home button).
const setHidden = (page, hidden) =>
  page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);

test("IndexedDB cleared under a running game: the whole folder is written back, and nothing is said", { timeout: 180000 }, async () => {
  const context = await site.browser.createBrowserContext();
  try {
    const game = await openGame(context, site.server.url, phone);
    await untilTitleReady(game);
    await touch(game, "StartButton");
    await untilScene(game, "Scene_Menu", 3);
    assert.equal(await game.page.evaluate(() => pimo.sync()), true);
    const cdp = await game.page.createCDPSession();
    await cdp.send("Storage.clearDataForOrigin", { origin: new URL(site.server.url).origin, storageTypes: "indexeddb" });
    // The next save, after the browser took the database away.
    await cmd(game, "setpref Coin 4242");
    await game.page.waitForFunction(() => !pimo.storage.pendingSync, { timeout: 10000 });
    assert.equal(await game.page.evaluate(() => pimo.storage.ok), true, "the storage is in use again");
    assert.equal(await noticeShown(game), false, "nothing to tell the player");
    const before = await folder(game);
    await game.page.reload({ waitUntil: "load" });
    await waitStarted(game);
    assert.equal(await coins(game), 4242, "the save after the clearing is kept");
    assert.deepEqual(await folder(game), before, "every file of the folder is back");
    assert.deepEqual(game.problems, []);
  } finally {
    await context.close();
  }
});

test("a save that cannot be written back tells the player what happened", { timeout: 120000 }, async () => {
  const context = await site.browser.createBrowserContext();
  try {
    const game = await openGame(context, site.server.url, phone, "?driver=1&seed=7&lang=cn&sw=0");
    // The database goes away, and opening it again is refused from then on.
    await game.page.evaluate(() => {
      IDBFactory.prototype.open = function () {
        const req = {};
        setTimeout(() => req.onerror && req.onerror({ target: req, preventDefault() {} }), 0);
        return req;
      };
      (Module.IDBFS || window.IDBFS).dbs["/data"].close();
    });
    await cmd(game, "setpref Coin 9");
    assert.equal(await game.page.evaluate(() => pimo.sync()), false);
    assert.equal(await noticeShown(game), true);
    assert.match(await game.page.evaluate(() => document.querySelector("#notice span").textContent), /浏览器清除了/);
    assert.equal(await coins(game), 9, "play goes on, in memory");
  } finally {
    await context.close();
  }
});

test("a frozen background tab does not keep a new one out; shown again it hands over", { timeout: 240000 }, async () => {
  const context = await site.browser.createBrowserContext();
  try {
    const first = await openGame(context, site.server.url, phone);
    await cmd(first, "setpref Coin 321");
    await setHidden(first.page, true);
    const cdp = await first.page.createCDPSession();
    await first.page.waitForFunction(() => !pimo.storage.pendingSync, { timeout: 10000 });
    await cdp.send("Page.setWebLifecycleState", { state: "frozen" });

    const second = await openGame(context, site.server.url, phone);
    assert.equal(await coins(second), 321, "the frozen tab's progress is there");
    await cmd(second, "setpref Coin 654");
    assert.equal(await second.page.evaluate(() => pimo.sync()), true);

    await cdp.send("Page.setWebLifecycleState", { state: "active" });
    await setHidden(first.page, false);
    await first.page.waitForFunction(() => pimo.handedOver, { timeout: 10000 });
    const told = await first.page.evaluate(() => ({
      shown: !document.getElementById("loading").hidden,
      text: document.querySelector("#loading .why").textContent,
    }));
    assert.ok(told.shown, "the handing over is shown");
    assert.match(told.text, /另一個分頁繼續玩/);
    // What the old tab still holds is never written over the new one's.
    await cmd(first, "setpref Coin 1");
    assert.equal(await first.page.evaluate(() => pimo.sync()), false);

    // The new tab goes; the old one starts again from what it saved.
    await second.page.close();
    await first.page.waitForNavigation({ waitUntil: "load", timeout: 60000 });
    await waitStarted(first);
    assert.equal(await coins(first), 654);
    assert.deepEqual(first.problems, []);
  } finally {
    await context.close();
  }
});

// Title, map, stage 1, the first game: until its first question is asked.
async function untilQuestion(game) {
  await untilTitleReady(game);
  await touch(game, "StartButton");
  await untilScene(game, "Scene_Menu", 3);
  await wait(game, 0.8);
  await touch(game, "StageBtns0");
  await wait(game, 0.4);
  await touch(game, "BtnMode1");
  await wait(game, 0.6);
  await touch(game, "StartBtn");
  await untilScene(game, "Scene_GameMode1", 4);
  for (let k = 0; k < 200 && (await screen(game)).MyProcess !== "Question"; ++k) await wait(game, 0.05);
  assert.equal((await screen(game)).MyProcess, "Question");
}

test("a phone turned upright mid-question pauses the round; turned back, it goes on from the same time", { timeout: 180000 }, async () => {
  const context = await site.browser.createBrowserContext();
  try {
    const game = await openGame(context, site.server.url, phone);
    await untilQuestion(game);
    await wait(game, 1);
    const before = (await screen(game)).NowTime;
    await game.page.setViewport({ ...phone, width: phone.height, height: phone.width, isLandscape: false });
    await game.page.waitForFunction(() => pimo.upright, { timeout: 5000 });
    await cmd(game, "frames 1");
    await shot(game, "phone-upright-prompt");
    const up = await screen(game);
    assert.equal(up.MyProcess, "wait", "the round is paused");
    assert.equal((await cmd(game, "where Pause.Resume")).active, true, "the pause panel is up");
    await wait(game, 3);
    await game.page.setViewport(phone);
    await game.page.waitForFunction(() => !pimo.upright, { timeout: 5000 });
    assert.equal((await screen(game)).NowTime, before, "no time went by under the prompt");
    await touch(game, "Pause.Resume");
    assert.equal((await screen(game)).MyProcess, "Question");
    const now = (await screen(game)).NowTime;
    assert.ok(now <= before && before - now < 0.02, `the round goes on from ${before} s (${now} s a frame later)`);
    assert.deepEqual(game.problems, []);
  } finally {
    await context.close();
  }
});

test("a tablet's split view, narrower than tall, plays", { timeout: 180000 }, async () => {
  const context = await site.browser.createBrowserContext();
  try {
    const split = { name: "tablet-split-512x768@2", width: 512, height: 768, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: false };
    const game = await openGame(context, site.server.url, split);
    assert.equal(await game.page.evaluate(() => pimo.upright), false, "no turn prompt");
    await untilQuestion(game);
    await shot(game, "tablet-split-512x768-quiz");
    const s = await screen(game);
    await touch(game, `AnswerBtn${s.AnswerId}`);
    assert.notEqual((await screen(game)).MyProcess, "Question", "the touch was taken");
    assert.deepEqual(game.problems, []);
  } finally {
    await context.close();
  }
});

// The browser's language is not the game's: the page's words follow the game.
for (const browserLanguage of ["en-US", "ja-JP"]) {
  test(`on a browser in ${browserLanguage}, the page speaks the game's language`, { timeout: 180000 }, async () => {
    const context = await site.browser.createBrowserContext();
    const speak = (l) => Object.defineProperty(Navigator.prototype, "languages", { get: () => [l] }) && Object.defineProperty(Navigator.prototype, "language", { get: () => l });
    const beforeLoad = `(${speak})(${JSON.stringify(browserLanguage)})`;
    try {
      const first = await openGame(context, site.server.url, phone, "?driver=1&seed=7", { beforeLoad: `${beforeLoad};(${keepShown})()` });
      const text = (sel) => first.page.evaluate((s) => document.querySelector(s).textContent, sel);
      // A first start on a device that is not simplified Chinese: traditional.
      assert.match(await text("#rotate p"), /請把手機/);
      // The player chooses simplified Chinese in the game.
      await cmd(first, "setpref UserLan 1");
      await first.page.setViewport({ ...phone, width: phone.height, height: phone.width, isLandscape: false });
      await first.page.waitForFunction(() => pimo.upright, { timeout: 5000 });
      assert.match(await text("#rotate p"), /请把手机/);
      await first.page.setViewport(phone);
      // A second tab knows it before its game has started.
      const second = await context.newPage();
      await second.evaluateOnNewDocument(beforeLoad);
      await second.setViewport(phone);
      await second.goto(site.server.url + "?driver=1&seed=7", { waitUntil: "load" });
      await second.waitForFunction(() => window.pimo && window.pimo.failed === "already open", { timeout: 60000 });
      assert.match(await second.evaluate(() => document.querySelector("#loading .why").textContent), /另一个标签页/);
    } finally {
      await context.close();
    }
  });
}

test("an export on the web says the file was downloaded, and its name", { timeout: 120000 }, async () => {
  const context = await site.browser.createBrowserContext({ downloadBehavior: { policy: "deny" } });
  try {
    const game = await openGame(context, site.server.url, phone);
    await openSettingsFromTitle(game);
    await touch(game, "Set.Export");
    await passParentGate(game);
    await wait(game, 0.5);
    const name = await game.page.waitForFunction(() => pimo.downloads[0], { timeout: 10000 }).then((h) => h.jsonValue());
    const said = (await cmd(game, "get Msg.NormalMessageText")).text;
    assert.ok(said.includes(name) && /下載/.test(said), `the message: ${said}`);
    assert.ok(!said.includes("/data"), "no path inside the page");
    await shot(game, "phone-export-message");
  } finally {
    await context.close();
  }
});

test("a hat is stored before the room says it is bought: a reload at that moment keeps it", { timeout: 120000 }, async () => {
  const context = await site.browser.createBrowserContext();
  try {
    const game = await openGame(context, site.server.url, phone);
    await cmd(game, "setpref Money 5000");
    // Straight into the room: once its art has arrived.
    await game.page.evaluate(() => pimo.content.whenIn(["map", "room"]));
    await cmd(game, "start Scene_CatRoom");
    await wait(game, 1.5);
    await cmd(game, "tap Slot3");
    await wait(game, 0.35);
    await cmd(game, "tap Msg.Yes");
    // Frame by frame until the room says "bought", and the page is gone at
    // that very moment.
    await game.page
      .evaluate(
        () =>
          new Promise((done, fail) => {
            let frames = 0;
            const step = () => {
              pimo.command("frames 1");
              if (++frames > 600) return fail(new Error("the room never said the hat was bought"));
              if (!JSON.parse(pimo.command("where Msg.OK")).active) return setTimeout(step, 0);
              location.reload();
              done(undefined);
            };
            step();
          }),
      )
      .catch((e) => assert.doesNotMatch(e.message, /never said/));
    await game.page.waitForNavigation({ waitUntil: "load", timeout: 60000 }).catch(() => {});
    await waitStarted(game);
    assert.equal((await cmd(game, "pref BuyItem3")).value, 1, "the hat said to be bought is owned");
    assert.ok((await cmd(game, "pref Money")).value < 5000, "and paid for");
  } finally {
    await context.close();
  }
});

test("on a phone the name is typed on the device's keyboard, which a tap on the name brings up", { timeout: 120000 }, async () => {
  const context = await site.browser.createBrowserContext();
  try {
    const game = await openGame(context, site.server.url, phone);
    await untilTitleReady(game);
    await touch(game, "ProfileBtn");
    await wait(game, 0.5);
    assert.match((await cmd(game, "get ProfEdit.NameHint")).text, /跳出來的鍵盤/, "the hint speaks of the device's keyboard");
    await touch(game, "ProfEdit.NameBack");
    assert.equal(await game.page.evaluate(() => document.activeElement?.tagName), "INPUT", "the keyboard is up");
    const name = async () => (await cmd(game, "get ProfEdit.NameText")).text;
    const start = await name();
    await game.page.keyboard.type("Amy");
    await cmd(game, "frames 1");
    assert.equal(await name(), start + "Amy");
    await game.page.keyboard.press("Backspace");
    await cmd(game, "frames 1");
    assert.equal(await name(), start + "Am");
    await shot(game, "phone-profile-typing");
    assert.deepEqual(game.problems, []);
  } finally {
    await context.close();
  }
});

// Nothing a child taps and no word under the notch or the home bar: every
// control and label the game lists lies inside the safe area, on each
// screen, with the notch on the left and then (the phone turned round) on
// the right; the game's art fills the whole screen all the while.
test("on a phone with a notch and a home bar, controls and words keep to the safe area and the art fills the screen", { timeout: 180000 }, async () => {
  const context = await site.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const game = { page, problems: [], console: [] };
    page.on("pageerror", (e) => game.problems.push(`page error: ${e.message}`));
    const cdp = await page.createCDPSession();
    let insets = { top: 0, right: 0, bottom: 21, left: 47 };
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
    await page.setViewport(phone);
    await page.goto(site.server.url + "?driver=1&seed=7", { waitUntil: "load" });
    await waitStarted(game);
    const check = async (where, view = phone) => {
      const box = await page.evaluate(() => {
        const r = document.getElementById("canvas").getBoundingClientRect();
        return { left: r.left, top: r.top, right: innerWidth - r.right, bottom: innerHeight - r.bottom };
      });
      assert.deepEqual(box, { left: 0, top: 0, right: 0, bottom: 0 }, `${where}: the game fills the screen`);
      const safe = {
        x0: insets.left / view.width,
        y0: insets.top / view.height,
        x1: 1 - insets.right / view.width,
        y1: 1 - insets.bottom / view.height,
      };
      const slack = 0.5 / view.height;
      const { controls } = await cmd(game, "controls");
      assert.ok(controls.length > 0, `${where}: the game lists its controls`);
      const outside = controls.filter(({ box: [x0, y0, x1, y1] }) => x0 < safe.x0 - slack || y0 < safe.y0 - slack || x1 > safe.x1 + slack || y1 > safe.y1 + slack);
      assert.deepEqual(outside.map((c) => `${c.kind} ${c.name}`), [], `${where}: under the notch or the home bar (${JSON.stringify(insets)})`);
    };
    await untilTitleReady(game);
    await check("title");
    await touch(game, "StartButton");
    await untilScene(game, "Scene_Menu", 3);
    await wait(game, 0.8);
    await check("map");
    await shot(game, "phone-notch-left-map");
    // Turned round: the notch is on the right now.
    insets = { top: 0, right: 47, bottom: 21, left: 0 };
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
    await page.evaluate(() => window.dispatchEvent(new Event("resize")));
    await page.waitForFunction(() => pimo.insets.right > 0, { timeout: 5000 });
    await cmd(game, "frames 1");
    await check("map turned round");
    await touch(game, "BtnSetting");
    await wait(game, 0.5);
    await check("settings");
    await touch(game, "Set.Close");
    await wait(game, 0.5);
    await touch(game, "StageBtns0");
    await wait(game, 0.4);
    await touch(game, "BtnMode1");
    await wait(game, 0.6);
    await touch(game, "StartBtn");
    await untilScene(game, "Scene_GameMode1", 4);
    for (let k = 0; k < 200 && (await screen(game)).MyProcess !== "Question"; ++k) await wait(game, 0.05);
    await check("picture quiz");
    await shot(game, "phone-notch-right-quiz");
    // The browser's bars come back: a wider screen than any drawn for.
    await page.setViewport({ ...phone, height: 340 });
    await page.waitForFunction(() => innerHeight === 340, { timeout: 5000 });
    await cmd(game, "frames 1");
    await check("picture quiz with the browser's bars", { ...phone, height: 340 });
    await shot(game, "phone-844x340-quiz");
    assert.deepEqual(game.problems, []);
  } finally {
    await context.close();
  }
});

// How far a control takes touches on the page, in CSS pixels: from its
// centre outwards, one pixel at a time, asking the game what a touch there
// would hit.
const touchArea = (game, name) =>
  game.page.evaluate(async (n) => {
    const w = JSON.parse(pimo.command(`where ${n}`));
    const r = document.getElementById("canvas").getBoundingClientRect();
    const cx = w.x * r.width, cy = w.y * r.height;
    const hits = (x, y) => !!Module.ccall("pimo_touch_hits", "number", ["string", "number", "number"], [n, x / r.width, y / r.height]);
    const reach = (dx, dy) => {
      let k = 0;
      while (k < 400 && hits(cx + (k + 1) * dx, cy + (k + 1) * dy)) ++k;
      return k;
    };
    return { active: w.active, width: reach(-1, 0) + reach(1, 0) + 1, height: reach(0, -1) + reach(0, 1) + 1 };
  }, name);

// A child's fingertip: about 10 mm, 60 CSS pixels on any phone or tablet.
const FINGER = 60;

for (const viewport of [phone, VIEWPORTS[2]]) {
  test(`at ${viewport.name} the controls a child reaches for take a finger's touch`, { timeout: 180000 }, async () => {
    const context = await site.browser.createBrowserContext();
    try {
      const game = await openGame(context, site.server.url, viewport);
      const measure = async (names) => {
        for (const name of names) {
          const a = await touchArea(game, name);
          assert.ok(a.active, `${name} is showing`);
          assert.ok(a.width >= FINGER && a.height >= FINGER, `${name} takes touches over ${a.width} x ${a.height} CSS px`);
        }
      };
      await untilTitleReady(game);
      await measure(["ProfileBtn", "StartButton"]);
      await touch(game, "StartButton");
      await untilScene(game, "Scene_Menu", 3);
      await wait(game, 0.8);
      await measure(["ExitBtn", "BtnUserData", "BtnWrongWord", "BtnCatRoom", "BtnSetting", "ArrowR"]);
      await touch(game, "BtnSetting");
      await wait(game, 0.5);
      await measure(["Set.Close", "Set.ImageSetMU", "Set.ImageSetSE", "Set.ImageCurLan"]);
      await touch(game, "Set.Close");
      await wait(game, 0.5);
      // A real touch near the edge of the cat room's icon still takes the child there.
      const w = await cmd(game, "where BtnCatRoom");
      const box = await game.page.evaluate(() => {
        const r = document.getElementById("canvas").getBoundingClientRect();
        return { x: r.left, y: r.top, w: r.width, h: r.height };
      });
      await game.page.touchscreen.tap(box.x + w.x * box.w + FINGER / 2 - 3, box.y + w.y * box.h + FINGER / 2 - 3);
      await cmd(game, "frames 1");
      await untilScene(game, "Scene_CatRoom", 3);
      await wait(game, 1);
      await measure(["BackMenuBtn", "Slot0", "Slot1"]);
      if (viewport === phone) await measure(["ShelfNext"]);
      await shot(game, `${viewport.name}-cat-room`);
      assert.deepEqual(game.problems, []);
    } finally {
      await context.close();
    }
  });
}
