// Content by need on a phone's link (throttled through the DevTools
// protocol): the title takes its touch before the late packages are in,
// stage 1 plays while stage 40 is held back at the server, a stage still
// arriving shows how far it is and opens once it is in, everything ends up
// kept for offline play with no path fetched twice, and then stage 40 plays
// with the server gone. An update fetches only what changed. The server
// sends compressed copies with their encoding.
import { test } from "node:test";
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Transform } from "node:stream";
import { useSite, startServer, SITE } from "./browser.mjs";
import { VIEWPORTS, gamePage, openGame, waitStarted, cmd, screen, wait, untilScene, untilTitleReady, touch, shot, assertClean } from "./pimo.mjs";

const site = useSite();

// What the server was asked for, path by path, and packages held back until
// released (with `after`, once that many of their bytes have gone: a
// package that has begun to arrive, then stalls).
function traffic() {
  const counts = new Map();
  const gates = [];
  return {
    counts,
    /** @param {RegExp} re @param {{after?: number}} [how] */
    hold(re, { after = 0 } = {}) {
      const gate = { re, after, asked: 0, release: () => {} };
      gate.opened = new Promise((r) => (gate.release = r));
      gates.push(gate);
      return gate;
    },
    onRequest: async (path) => {
      counts.set(path, (counts.get(path) || 0) + 1);
      for (const g of gates)
        if (g.re.test(path)) {
          g.asked++;
          if (!g.after) await g.opened;
        }
    },
    /** @param {string} path */
    pace: (path) => {
      const g = gates.find((x) => x.after && x.re.test(path));
      let sent = 0;
      return new Transform({
        transform(chunk, _enc, done) {
          if (!g || sent + chunk.length <= g.after) {
            sent += chunk.length;
            return done(null, chunk);
          }
          const now = chunk.subarray(0, Math.max(0, g.after - sent));
          sent += chunk.length;
          if (now.length) this.push(now);
          g.opened.then(() => done(null, chunk.subarray(now.length)));
        },
      });
    },
    twice: () => [...counts].filter(([, n]) => n > 1),
  };
}

// A page on a 4G-like link: 9 Mbps down, 40 ms.
async function openThrottled(context, url, query) {
  const game = await gamePage(context);
  const page = game.page;
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", {
    offline: false, latency: 40, downloadThroughput: (9e6 / 8) | 0, uploadThroughput: (9e6 / 8) | 0,
  });
  await page.setViewport(VIEWPORTS[0]);
  await page.goto(url + query, { waitUntil: "load", timeout: 60000 });
  await waitStarted(game);
  return game;
}

const stateOf = (game, name) => game.page.evaluate((n) => pimo.content.state.get(n).state, name);

// From the map: the stage's point on the page the map opens at, the picture
// quiz, start.
async function startStage(game, n, { arriving = false } = {}) {
  await cmd(game, `setpref LastStage ${n}`);
  await cmd(game, "start Scene_Menu");
  await wait(game, 1.5);
  // The map opens at the page last played: turned to the stage's.
  for (let k = 0; k < 8; k++) {
    const map = (await cmd(game, "state")).GameData.CurMap;
    if (map === Math.ceil(n / 5)) break;
    await touch(game, map < Math.ceil(n / 5) ? "ArrowR" : "ArrowL");
    await wait(game, 1.5);
  }
  await touch(game, `StageBtns${(n - 1) % 5}`);
  await wait(game, 0.4);
  const label = (await cmd(game, "get StageNum")).text;
  if (!arriving) assert.equal(label, `Stage ${n}`);
  else {
    // Still arriving: the start menu says how far it is.
    assert.match(label, new RegExp(`^Stage ${n} · \\d+%$`));
    await shot(game, `by-need-3-stage-${n}-on-the-start-menu`);
  }
  await touch(game, "BtnMode1");
  await wait(game, 0.6);
  await touch(game, "StartBtn");
}

async function untilQuestion(game, limitMs = 60000) {
  const end = Date.now() + limitMs;
  while ((await screen(game)).MyProcess !== "Question") {
    if (Date.now() > end) throw new Error(`no question within ${limitMs} ms (on ${(await cmd(game, "scene")).scene})`);
    await wait(game, 0.1);
    await new Promise((r) => setTimeout(r, 5));
  }
}

// The bytes the server has sent, and when.
function wire() {
  const w = { bytes: 0, log: [[0, 0]] };
  w.pace = () =>
    new Transform({
      transform(chunk, _enc, done) {
        w.bytes += chunk.length;
        w.log.push([Date.now(), w.bytes]);
        done(null, chunk);
      },
    });
  w.by = (when) => w.log.filter(([at]) => at <= when).pop()[1];
  return w;
}

test("a first visit plays before the rest is in, fetches each file once and ends up playing offline", { timeout: 420000 }, async () => {
  const t = traffic();
  const stage40 = t.hold(/^\/packages\/stage-40-[0-9a-f]+\.pkg$/);
  // Every other stage's words and the distractor pools: stage 1's picture
  // round writes its distractors on cards and must not wait for their stages.
  const others = t.hold(/^\/packages\/(stage-(?!1-|40-)\d+|pool-.+)-[0-9a-f]+\.pkg$/);
  const map = t.hold(/^\/packages\/map-[0-9a-f]+\.pkg$/);
  const sent = wire();
  const server = await startServer({ onRequest: t.onRequest, pace: sent.pace });
  const context = await site.browser.createBrowserContext();
  try {
    const game = await openThrottled(context, server.url, "?driver=1&seed=7&lang=tw");
    await untilTitleReady(game);
    assert.equal(await game.page.evaluate(() => pimo.content.allIn()), false, "the title waited for everything");
    // What the title waited for, the WebAssembly and the page included, on
    // the wire; what came after it is the map and the rest, in the background.
    const titleIn = await game.page.evaluate(() => performance.timeOrigin + pimo.content.titleIn);
    assert.ok(sent.by(titleIn) <= 2e6, `${sent.by(titleIn)} bytes on the wire before the title could take a touch`);
    // Of the title's art, only the player's script's.
    const asked = [...t.counts.keys()].map((path) => path.split("/").pop().replace(/-[0-9a-f]{12}\.pkg$/, ""));
    assert.ok(asked.includes("start-tw") && !asked.includes("start-cn"), `asked for before the title's touch: ${asked}`);
    await shot(game, "by-need-1-title");
    // The title's tap before the map is in: the routing screen says how far it is.
    assert.equal(map.asked, 1, "the map is not first in line behind the title");
    await touch(game, "StartButton");
    await untilScene(game, "Scene_Empty", 3);
    await wait(game, 1);
    assert.equal(await cmd(game, "scene").then((r) => r.scene), "Scene_Empty");
    assert.match((await cmd(game, "get LoadingText")).text, /^載入中… \d+%$/);
    await shot(game, "by-need-1-map-arriving");
    map.release();
    await game.page.waitForFunction(() => pimo.content.state.get("map").state === "in", { timeout: 60000 });
    await untilScene(game, "Scene_Menu", 3);

    // Stage 1 while stage 40 is held back at the server (the map was held
    // for a moment too: stage 1 is let in before the child gets there).
    await game.page.waitForFunction(() => pimo.content.state.get("stage-1").state === "in", { timeout: 60000 });
    await startStage(game, 1);
    await untilQuestion(game);
    assert.notEqual(await stateOf(game, "stage-40"), "in");
    for (const n of ["stage-2", "stage-21", "pool-rest"]) assert.notEqual(await stateOf(game, n), "in", n);
    await shot(game, "by-need-2-stage-1");
    others.release();

    // Stage 40 waits on the loading screen, saying how far it is.
    await startStage(game, 40, { arriving: true });
    await untilScene(game, "Scene_Loading", 4);
    await wait(game, 2);
    assert.equal(await cmd(game, "scene").then((s) => s.scene), "Scene_Loading");
    assert.match((await cmd(game, "get LoadingText")).text, /^載入中… \d+%$/);
    await shot(game, "by-need-4-stage-40-arriving");
    stage40.release();
    await untilQuestion(game);
    await shot(game, "by-need-5-stage-40");

    await game.page.waitForFunction(() => pimo.offline, { timeout: 180000, polling: 500 });
    assert.deepEqual(t.twice(), [], "fetched more than once");
    await assertClean(game);

    // The server gone: stage 40 from what the device kept.
    await new Promise((r) => {
      server.close(r);
      server.closeAllConnections();
    });
    await game.page.reload({ waitUntil: "load", timeout: 60000 });
    await waitStarted(game);
    await untilTitleReady(game);
    await touch(game, "StartButton");
    await untilScene(game, "Scene_Menu", 3);
    await startStage(game, 40);
    await untilQuestion(game, 30000);
    assert.deepEqual(await cmd(game, "errors").then((e) => e.errors), []);
  } finally {
    await context.close();
    server.close();
  }
});

// The ten questions of a picture round, each answered right once its card has flipped in.
async function answerRound(game) {
  let answered = 0;
  for (let f = 0; f < 60 * 90 && answered < 10; ++f) {
    const s = await screen(game);
    if (s.MyProcess !== "Question") {
      await cmd(game, "frames 1");
      continue;
    }
    const card = `AnswerBtn${s.AnswerId}`;
    for (let k = 0; k < 120 && (await cmd(game, `get ${card}`)).scale[1] < 0.99; ++k) await cmd(game, "frames 1");
    await touch(game, card);
    ++answered;
  }
  assert.equal(answered, 10);
}

test("stage 1 plays while the result page's art is held back; the page waits for it, then shows whole", { timeout: 300000 }, async () => {
  const t = traffic();
  const late = t.hold(/^\/packages\/quiz-late-[0-9a-f]+\.pkg$/);
  const server = await startServer({ onRequest: t.onRequest });
  const context = await site.browser.createBrowserContext();
  try {
    const game = await openGame(context, server.url, VIEWPORTS[0], "?driver=1&seed=7&lang=tw");
    await untilTitleReady(game);
    await touch(game, "StartButton");
    await untilScene(game, "Scene_Menu", 5);
    await game.page.waitForFunction(() => pimo.content.state.get("quiz").state === "in", { timeout: 60000 });
    await startStage(game, 1);
    await untilQuestion(game);
    assert.equal(late.asked, 1, "the result page's package is not next in line");
    assert.notEqual(await stateOf(game, "quiz-late"), "in");
    await answerRound(game);

    // The round is over: the page says how far its art is, and shows nothing half drawn.
    const label = async () => JSON.parse(await game.page.evaluate(() => pimo.command("get ArtArrivingText")));
    for (let k = 0; k < 40 && !(await label()).text; ++k) await wait(game, 0.25);
    assert.match((await label()).text ?? "", /^載入中… \d+%$/);
    await wait(game, 1);
    assert.notEqual((await screen(game)).ResultPage?.MyProcess, "Result");
    assert.equal((await cmd(game, "get ResultPage")).active, false);
    await shot(game, "by-need-6-result-arriving");

    late.release();
    for (let k = 0; k < 100 && (await screen(game)).ResultPage?.MyProcess !== "Result"; ++k) await wait(game, 0.2);
    assert.equal((await screen(game)).ResultPage?.MyProcess, "Result");
    assert.equal((await cmd(game, "get ArtArrivingText")).active, false);
    await wait(game, 2);
    const ART = [
      ["ScorePanel", "UI/Result/Panel"], ["Star1", "UI/Result/Star"], ["StarSlot3", "UI/Result/StarSlot"],
      ["ResultCats0", "UI/Cat/Result0"], ["ButToReview", "UI/Result/BtnReview_TW"], ["ReviewExit", "UI/Result/BtnNext"],
    ];
    for (const [name, sprite] of ART) assert.equal((await cmd(game, `get ${name}`)).sprite, sprite, name);
    await shot(game, "by-need-7-result");
    await assertClean(game);
  } finally {
    late.release();
    await context.close();
    server.close();
  }
});

test("stage 1's round opens while the rest of its screen is on its way; its first question waits for it", { timeout: 300000 }, async () => {
  const t = traffic();
  // The round's screen is held until the loading screen waits for it; the
  // rest of the round, asked for once the screen is in, begins to arrive
  // and then stalls until the round's opening is over.
  const quiz = t.hold(/^\/packages\/quiz-[0-9a-f]+\.pkg$/);
  const rest = t.hold(/^\/packages\/quiz-round-[0-9a-f]+\.pkg$/, { after: 64 * 1024 });
  const server = await startServer({ onRequest: t.onRequest, pace: t.pace });
  const context = await site.browser.createBrowserContext();
  try {
    const game = await openThrottled(context, server.url, "?driver=1&seed=7&lang=tw");
    await untilTitleReady(game);
    await touch(game, "StartButton");
    await untilScene(game, "Scene_Menu", 5);
    await game.page.waitForFunction(() => ["stage-1", "face-tc-round"].every((n) => pimo.content.state.get(n).state === "in"), {
      timeout: 60000,
    });
    await startStage(game, 1);
    await untilScene(game, "Scene_Loading", 4);
    await wait(game, 1);
    assert.equal(await cmd(game, "scene").then((s) => s.scene), "Scene_Loading", "the round opened without its screen");
    assert.match((await cmd(game, "get LoadingText")).text, /^載入中… \d+%$/);
    assert.equal(rest.asked, 0, "the rest of the round shares the line with its screen");

    // Its screen in, the round opens: the rest will come during its opening.
    quiz.release();
    await game.page.waitForFunction(() => pimo.content.state.get("quiz").state === "in", { timeout: 60000 });
    await untilScene(game, "Scene_GameMode1", 5);
    assert.notEqual(await stateOf(game, "quiz-round"), "in");
    const label = () => cmd(game, "get QuestionsArrivingText");
    for (let k = 0; k < 40 && !(await label()).active; ++k) await wait(game, 0.25);
    assert.match((await label()).text ?? "", /^載入中… \d+%$/);
    await wait(game, 1);
    assert.equal((await label()).active, true);
    const round = await screen(game);
    assert.deepEqual([round.MyProcess, round.Intro], ["Ready", true]);
    await shot(game, "by-need-10-round-arriving");

    rest.release();
    await untilQuestion(game, 30000);
    assert.equal((await label()).active, false);
    assert.equal((await cmd(game, "get ProgressNum")).text, "1/10");
    await shot(game, "by-need-11-round");
    await assertClean(game);
  } finally {
    quiz.release();
    rest.release();
    await context.close();
    server.close();
  }
});

// How many pixels of the label's colour the page shows in a box around the
// widget's centre (canvas units either side): a label left out shows none.
async function inkAround(game, name, [halfW, halfH], [r, g, b]) {
  const w = await cmd(game, `where ${name}`);
  const png = await game.page.screenshot({ encoding: "base64" });
  return game.page.evaluate(
    async ({ png, w, halfW, halfH, r, g, b }) => {
      const img = new Image();
      img.src = "data:image/png;base64," + png;
      await img.decode();
      const box = document.getElementById("canvas").getBoundingClientRect();
      const k = (img.height / innerHeight) * (box.height / 720);
      const [x, y] = [(box.left + w.x * box.width) * (img.height / innerHeight), (box.top + w.y * box.height) * (img.height / innerHeight)];
      const c = new OffscreenCanvas(img.width, img.height).getContext("2d");
      c.drawImage(img, 0, 0);
      const d = c.getImageData(Math.round(x - halfW * k), Math.round(y - halfH * k), Math.round(2 * halfW * k), Math.round(2 * halfH * k)).data;
      let n = 0;
      for (let i = 0; i < d.length; i += 4) if (Math.abs(d[i] - r) + Math.abs(d[i + 1] - g) + Math.abs(d[i + 2] - b) < 60) n++;
      return n;
    },
    { png, w, halfW, halfH, r, g, b },
  );
}

test("stage 1's round and its result page show whole with the interface faces held back, drawn with the round's own cut", { timeout: 300000 }, async () => {
  for (const lang of ["tw", "cn"]) {
    const t = traffic();
    const faces = t.hold(/^\/packages\/face-(tc|sc)-[0-9a-f]+\.pkg$/);
    const server = await startServer({ onRequest: t.onRequest });
    const context = await site.browser.createBrowserContext();
    try {
      const game = await openGame(context, server.url, VIEWPORTS[0], `?driver=1&seed=7&lang=${lang}`);
      await untilTitleReady(game);
      await touch(game, "StartButton");
      await untilScene(game, "Scene_Menu", 5);
      await startStage(game, 1);
      await untilQuestion(game);
      const own = `face-${lang === "cn" ? "sc" : "tc"}`;
      assert.equal(await stateOf(game, own + "-round"), "in");
      assert.notEqual(await stateOf(game, own), "in", "the round waited for the whole cut face");
      // The question's meaning is drawn, not left out for a glyph the cut lacks.
      await wait(game, 0.5);
      const meaning = (await cmd(game, "get Question")).text;
      assert.match(meaning, /\p{Script=Han}/u);
      const ink = await inkAround(game, "Question", [200, 25], [0x5b, 0x3a, 0x29]);
      assert.ok(ink > 100, `the meaning "${meaning}" shows ${ink} pixels of its colour`);
      await shot(game, `by-need-10-round-face-${lang}`);
      // And so is the result page's, whose labels set their text by script.
      await answerRound(game);
      for (let k = 0; k < 100 && (await screen(game)).ResultPage?.MyProcess !== "Result"; ++k) await wait(game, 0.2);
      await wait(game, 2);
      const rate = () => inkAround(game, "RateLabel", [90, 25], [0x5b, 0x3a, 0x29]);
      assert.ok((await rate()) > 100, `"${(await cmd(game, "get RateLabel")).text}" left out`);
      assert.notEqual(await stateOf(game, own), "in");
      await shot(game, `by-need-11-round-face-${lang}-result`);
      // Once the face is in, the same labels are drawn with it.
      faces.release();
      await game.page.waitForFunction((n) => pimo.content.state.get(n).state === "in", { timeout: 60000 }, own);
      await wait(game, 0.5);
      assert.ok((await rate()) > 100);
      await assertClean(game);
    } finally {
      faces.release();
      await context.close();
      server.close();
    }
  }
});

test("the map and stage 1 play while what screens share is held back; a picture of it shows once it is in", { timeout: 300000 }, async () => {
  const t = traffic();
  const late = t.hold(/^\/packages\/map-late-[0-9a-f]+\.pkg$/);
  // What the map opens without showing it (the chick of the video offer is
  // there only every third map) comes behind the round's screen.
  const soon = t.hold(/^\/packages\/map-soon-[0-9a-f]+\.pkg$/);
  const server = await startServer({ onRequest: t.onRequest });
  const context = await site.browser.createBrowserContext();
  try {
    const game = await openGame(context, server.url, VIEWPORTS[0], "?driver=1&seed=7&lang=tw");
    await untilTitleReady(game);
    await touch(game, "StartButton");
    await untilScene(game, "Scene_Menu", 5);
    await wait(game, 2);
    await game.page.waitForFunction(() => pimo.content.state.get("quiz").state === "in", { timeout: 60000 });
    await startStage(game, 1);
    await untilQuestion(game);
    assert.equal(soon.asked, 1, "what the map does not show is not fetched right behind the round's screen");
    assert.notEqual(await stateOf(game, "map-soon"), "in");
    assert.deepEqual(await cmd(game, "errors").then((e) => e.errors), []);

    // Back on the map until the chick offers its video (every third map):
    // it stands there once its picture is in.
    for (let k = 0; k < 3; ++k) {
      await cmd(game, "start Scene_Menu");
      if ((await cmd(game, "state")).GameData.RuruCount % 3 === 0) break;
    }
    for (let k = 0; k < 40 && !(await cmd(game, "get RuruAdButton")).active; ++k) await wait(game, 0.25);
    assert.equal((await cmd(game, "get RuruAdButton")).sprite, null);
    soon.release();
    await game.page.waitForFunction(() => pimo.content.state.get("map-soon").state === "in", { timeout: 60000 });
    await cmd(game, "frames 1");
    assert.equal((await cmd(game, "get RuruAdButton")).sprite, "UI/Ads/AdOffer");

    // The video's player's art is still held back: it opens without it, and
    // the art goes in once it is in.
    for (let k = 0; k < 100 && !late.asked; ++k) await new Promise((r) => setTimeout(r, 100));
    assert.equal(late.asked, 1, "what screens share is not fetched behind the round");
    assert.notEqual(await stateOf(game, "map-late"), "in");
    await touch(game, "RuruAdButton");
    await wait(game, 0.1);
    assert.equal((await cmd(game, "get AdOverlay.Frame")).active, true);
    assert.equal((await cmd(game, "get AdOverlay.Frame")).sprite, null);
    await shot(game, "by-need-8-ad-arriving");
    late.release();
    await game.page.waitForFunction(() => pimo.content.state.get("map-late").state === "in", { timeout: 60000 });
    await cmd(game, "frames 1");
    assert.equal((await cmd(game, "get AdOverlay.Frame")).sprite, "UI/Ads/TestAdFrame");
    await shot(game, "by-need-9-ad");
    await assertClean(game);
  } finally {
    soon.release();
    late.release();
    await context.close();
    server.close();
  }
});

// A new build where only stage 40's package changed, made from a copy of the
// site: its new name, the index, and the service worker's list.
function changeStage40(dir) {
  const indexPath = join(dir, "packages", "packages.json");
  const index = JSON.parse(readFileSync(indexPath, "utf8"));
  const p = index.packages.find((q) => q.name === "stage-40");
  const bytes = Buffer.concat([readFileSync(join(dir, "packages", p.file)), Buffer.from("a later build")]);
  const sha = createHash("sha256").update(bytes).digest("hex");
  const file = `stage-40-${sha.slice(0, 12)}.pkg`;
  for (const ext of ["", ".br", ".gz"]) rmSync(join(dir, "packages", p.file + ext), { force: true });
  writeFileSync(join(dir, "packages", file), bytes);
  const old = p.file;
  Object.assign(p, { file, bytes: bytes.length, sha256: sha });
  const text = JSON.stringify(index);
  writeFileSync(indexPath, text);
  const swPath = join(dir, "sw.js");
  for (const ext of [".br", ".gz"]) {
    rmSync(indexPath + ext, { force: true });
    rmSync(swPath + ext, { force: true });
  }
  const sw = readFileSync(swPath, "utf8");
  const m = /const BUILD = (\{.*?\});\n/.exec(sw);
  const build = JSON.parse(m[1]);
  build.cache += "-later";
  for (const f of build.files) {
    if (f[0] === "packages/" + old) f.splice(0, 2, "packages/" + file, sha.slice(0, 16));
    if (f[0] === "packages/packages.json") f[1] = createHash("sha256").update(text).digest("hex").slice(0, 16);
  }
  writeFileSync(swPath, sw.replace(m[1], JSON.stringify(build)));
  return file;
}

test("an update fetches only the files that changed, and takes over at the next start", { timeout: 300000 }, async () => {
  const dir = mkdtempSync(join(tmpdir(), "pimo-site-"));
  cpSync(SITE, dir, { recursive: true });
  const t = traffic();
  const server = await startServer({ dir, onRequest: t.onRequest });
  const context = await site.browser.createBrowserContext();
  try {
    const game = await openThrottled(context, server.url, "?driver=1&seed=7");
    await game.page.waitForFunction(() => pimo.offline, { timeout: 180000, polling: 500 });
    const changed = changeStage40(dir);
    t.counts.clear();
    // The next visit finds the new build and installs it beside the old one...
    await game.page.reload({ waitUntil: "load" });
    await waitStarted(game);
    await game.page.waitForFunction(
      async () => !!(await navigator.serviceWorker.getRegistration())?.waiting,
      { timeout: 60000, polling: 200 },
    );
    // ...and the one after starts in it.
    await game.page.reload({ waitUntil: "load" });
    await game.page
      .waitForFunction((f) => window.pimo?.content?.index.packages.some((p) => p.file === f), { timeout: 60000 }, changed)
      .catch((e) => assert.fail(`${e.message}: the new build did not take over\n${game.console.slice(-20).join("\n")}\n${[...t.counts.keys()]}`));
    await waitStarted(game);
    await game.page.waitForFunction(() => pimo.offline, { timeout: 120000, polling: 500 });
    assert.deepEqual([...t.counts.keys()].sort(), ["/packages/" + changed, "/packages/packages.json", "/sw.js"].sort());
    assert.deepEqual(t.twice(), []);
    assert.deepEqual(game.problems, [], game.problems.join("\n"));
  } finally {
    await context.close();
    server.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

// The raw answer to one request: its headers and how many bytes came.
function get(url, acceptEncoding) {
  return new Promise((resolve, reject) => {
    const headers = acceptEncoding ? { "Accept-Encoding": acceptEncoding } : {};
    request(url, { headers }, (res) => {
      let bytes = 0;
      res.on("data", (d) => (bytes += d.length));
      res.on("end", () => resolve({ headers: res.headers, bytes }));
    })
      .on("error", reject)
      .end();
  });
}

test("the server sends a compressed copy with its encoding and the file's own type", async () => {
  const index = JSON.parse(readFileSync(join(SITE, "packages", "packages.json"), "utf8"));
  const server = await startServer();
  try {
    const CASES = [
      { path: index.wasm.file, accept: "gzip, deflate, br", encoding: "br", type: "application/wasm" },
      { path: index.wasm.file, accept: "gzip", encoding: "gzip", type: "application/wasm" },
      { path: index.wasm.file, accept: "", encoding: undefined, type: "application/wasm", bytes: index.wasm.bytes },
      { path: "js/main.js", accept: "br", encoding: "br", type: "text/javascript; charset=utf-8" },
      { path: "packages/packages.json", accept: "br", encoding: "br", type: "application/json" },
      // Pictures are compressed already: sent as they are.
      { path: "icon-192.png", accept: "br", encoding: undefined, type: "image/png" },
    ];
    for (const c of CASES) {
      const r = await get(server.url + c.path, c.accept);
      assert.equal(r.headers["content-encoding"], c.encoding, `${c.path} for "${c.accept}"`);
      assert.equal(r.headers["content-type"], c.type, c.path);
      assert.equal(Number(r.headers["content-length"]), r.bytes, c.path);
      if (c.bytes) assert.equal(r.bytes, c.bytes, c.path);
    }
    const plain = (await get(server.url + index.wasm.file, "")).bytes;
    assert.ok((await get(server.url + index.wasm.file, "br")).bytes < plain * 0.5, "the WebAssembly shrinks");
  } finally {
    server.close();
  }
});

test("a scene waits for every package that holds a file its scene file or its prefabs name", () => {
  const index = JSON.parse(readFileSync(join(SITE, "packages", "packages.json"), "utf8"));
  const home = new Map();
  for (const p of index.packages) for (const [path] of p.files) home.set(path.replace(/\.[^./]*$/, ""), p.name);
  const resources = join(SITE, "..", "..", "..", "Resources");
  for (const [scene, needs] of Object.entries(index.scenes)) {
    // The scene file and every prefab it places, and the prefabs those place.
    let text = readFileSync(join(resources, "Scenes", `${scene}.json`), "utf8");
    const placed = new Set();
    for (let more = true; more; ) {
      more = false;
      for (const [, name] of text.matchAll(/"prefab"\s*:\s*"([^"]+)"/g))
        if (!placed.has(name)) {
          placed.add(name);
          text += readFileSync(join(resources, "Prefabs", `${name}.json`), "utf8");
          more = true;
        }
    }
    const named = [...text.matchAll(/"((?:UI|LoadImage|Sound|Fonts)\/[^"]+)"/g)].map((m) => m[1]).filter((p) => home.has(p));
    assert.ok(named.length > 0, `${scene} names no file that was packed`);
    // A hat, the map's music or another page of it shows or starts once it is in.
    const meanwhile = new Set(index.meanwhile);
    const missing = named.filter((p) => !["start", ...needs].includes(home.get(p)) && !meanwhile.has(home.get(p)));
    assert.deepEqual(missing, [], `${scene} opens before these are in`);
  }
});
