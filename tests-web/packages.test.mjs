// Content packages: the game starts with what the title needs, the title's
// bar waits for the rest; a package that arrives damaged or not at all is
// fetched again a few times, and then the page says so, with a retry, and
// never lets a round start without it.
import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { useSite, SITE } from "./browser.mjs";
import { VIEWPORTS, waitStarted, cmd, wait, untilScene, untilTitleReady, touch } from "./pimo.mjs";
import { DESKTOP } from "./title-files.mjs";
import { recordNeeds, readNeeds, filesOf, PHASES } from "./need-files.mjs";

const site = useSite();
const here = dirname(fileURLToPath(import.meta.url));

// The map's package holds what the map shows and every small file, and
// what else it opens comes right behind the round's screen; the round's
// screen holds what its opening shows and plays, and the rest of what the
// round opens comes right behind it; what screens share that neither opens
// comes behind the round. No screen waits for any of those.
test("the map's and the round's packages hold what they open, the rest comes behind the round", { timeout: 120000 }, async () => {
  const index = JSON.parse(readFileSync(join(SITE, "packages", "packages.json"), "utf8"));
  const stem = (f) => f.replace(/\.[a-z]+$/, "");
  const home = new Map(index.packages.flatMap((p) => p.files.map((f) => [stem(f[0]), p.name])));
  const needs = readNeeds();
  const names = index.packages.map((p) => p.name);
  const before = (name) => new Set(names.slice(0, names.indexOf(name)));
  // Each opened file is in its screen's packages or in one that comes before
  // them (the round's result page and music come right behind it; the
  // words' pictures and voices, the faces and the map's music have packages
  // of their own, which the screens ask for by name).
  const CASES = [
    { phase: "map-shown", pkg: "map", before: before("map") },
    { phase: "map", pkg: "map-soon", before: before("map-soon") },
    { phase: "intro", pkg: "quiz", before: before("quiz") },
    { phase: "round", pkg: "quiz-round", before: before("map-late") },
  ];
  for (const c of CASES)
    for (const f of needs[c.phase]) {
      const at = home.get(stem(f));
      if (at && !/^(face-|map-music$|stage-|pool-)/.test(at)) assert.ok(at === c.pkg || c.before.has(at), `${f} (${c.phase}) is in ${at}`);
    }
  // What the map opens but does not show comes right behind the round's
  // screen, and no screen waits for it.
  const soon = index.packages.find((p) => p.name === "map-soon");
  assert.ok(soon, "no package for what the map opens without showing it");
  assert.equal(names.indexOf("map-soon"), names.indexOf("quiz-round") + 1);
  assert.ok(index.meanwhile.includes("map-soon"));
  for (const [scene, wait] of Object.entries(index.scenes)) assert.ok(!wait.includes("map-soon"), scene);
  for (const [f] of soon.files) assert.match(f, /\.(png|webp|ogg|wav|ttf|otf)$/, "a small file behind the round's screen");
  const late = index.packages.find((p) => p.name === "map-late");
  assert.ok(late, "no package behind the round for what screens share");
  assert.equal(names.indexOf("map-late"), names.indexOf("quiz-late") + 1);
  assert.ok(index.meanwhile.includes("map-late"));
  for (const [scene, wait] of Object.entries(index.scenes)) assert.ok(!wait.includes("map-late"), scene);
  for (const [f] of late.files) assert.match(f, /\.(png|webp|ogg|wav|ttf|otf)$/, "a small file behind the round");
  // The round's screen: nothing but what its opening shows and plays,
  // besides its small files; the rest right behind it, which the round
  // waits for before its first question, not its scene.
  // (Besides what its controllers are set up with, which they take as it starts.)
  const quiz = index.packages.find((p) => p.name === "quiz");
  const intro = new Set(needs.intro.map(stem));
  const setUp = (node, inside = false) =>
    typeof node === "string"
      ? inside && /^(UI|LoadImage|Sound|Fonts)\//.test(node) ? [node] : []
      : Object.entries(node && typeof node === "object" ? node : {}).flatMap(([k, v]) => setUp(v, inside || k === "behaviours"));
  for (const n of [1, 2, 3])
    for (const f of setUp(JSON.parse(readFileSync(join(here, "..", "Resources", "Scenes", `Scene_GameMode${n}.json`), "utf8"))))
      intro.add(f);
  for (const [f] of quiz.files) if (/\.(png|webp|ogg|wav|ttf|otf)$/.test(f)) assert.ok(intro.has(stem(f)), `${f} is in quiz`);
  assert.equal(names.indexOf("quiz-round"), names.indexOf("quiz") + 1);
  assert.ok(index.meanwhile.includes("quiz-round"));
  for (const [scene, wait] of Object.entries(index.scenes)) assert.ok(!wait.includes("quiz-round"), scene);
  for (const scene of ["Scene_GameMode1", "Scene_GameMode2", "Scene_GameMode3"])
    assert.deepEqual(index.playing[scene], ["quiz-round"], scene);

  assert.ok(existsSync(DESKTOP), `no desktop game at ${DESKTOP} to record the map with (cmake --build --preset default)`);
  const files = filesOf(await recordNeeds());
  for (const p of PHASES)
    assert.deepEqual(files[p], [...needs[p]].sort(), `web/need-files.txt [${p}] is out of date: node tests-web/need-files.mjs`);
});

// How many of a package's downloads go wrong (stage 1's, unless named), and how.
const CASES = [
  { name: "one damaged download is fetched again", bad: 1, how: "damaged", recovers: true },
  { name: "one cut-off download is fetched again", bad: 1, how: "short", recovers: true },
  { name: "the player's script's title art, damaged once, is fetched again before the game starts", pkg: "start-cn", bad: 1, how: "damaged", recovers: true },
  { name: "a package that never arrives is reported with a retry", bad: Infinity, how: "missing", recovers: false },
];

for (const c of CASES) {
  test(c.name, { timeout: 180000 }, async () => {
    const context = await site.browser.createBrowserContext();
    try {
      const page = await context.newPage();
      const game = { page, problems: [], console: [] };
      page.on("console", (m) => game.console.push(`${m.type()}: ${m.text()}`));
      page.on("pageerror", (e) => game.problems.push(`page error: ${e.message}`));
      await page.setRequestInterception(true);
      let spoiled = 0;
      page.on("request", (req) => {
        if (!new RegExp(`/packages/${c.pkg ?? "stage-1"}-[0-9a-f]+\\.pkg$`).test(req.url()) || spoiled >= c.bad) return req.continue();
        spoiled++;
        if (c.how === "missing") return req.respond({ status: 503, body: "" });
        const body = Buffer.alloc(c.how === "short" ? 1000 : 4096, 7);
        return req.respond({ status: 200, contentType: "application/octet-stream", body });
      });
      await page.setViewport(VIEWPORTS[0]);
      await page.goto(site.server.url + "?driver=1&seed=7&sw=0&lang=cn", { waitUntil: "load" });
      await waitStarted(game);
      if (c.recovers) {
        await untilTitleReady(game);
        assert.equal(spoiled, c.bad);
        assert.equal((await cmd(game, "get Logo")).sprite, "UI/Title/Logo_CN");
        await touch(game, "StartButton");
        await untilScene(game, "Scene_Menu", 3);
        assert.deepEqual((await cmd(game, "errors")).errors, []);
      } else {
        await page.waitForFunction(() => pimo.failed, { timeout: 60000 });
        const shown = await page.evaluate(() => ({
          visible: !document.getElementById("loading").hidden,
          text: document.querySelector("#loading .why").textContent,
          retry: !document.querySelector("#loading button").hidden,
        }));
        assert.deepEqual(shown, { visible: true, text: "下载游戏内容时出了问题，请检查网络再试一次。", retry: true });
        assert.equal(spoiled, 3, "tried three times");
        // No way into stage 1's round without its pictures and voices.
        await cmd(game, "start Scene_Loading");
        await wait(game, 10);
        assert.equal((await cmd(game, "scene")).scene, "Scene_Loading");
      }
      assert.deepEqual(game.problems, []);
    } finally {
      await context.close();
    }
  });
}
