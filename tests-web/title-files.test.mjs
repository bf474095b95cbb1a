// The first package is what the title opens, and no more: the title starts
// from it alone, showing its loading bar while the rest is held back, and
// asks for nothing that is not there.
import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { useSite, SITE } from "./browser.mjs";
import { VIEWPORTS, gamePage, waitStarted, cmd, screen, wait, untilScene, untilTitleReady, openSettingsFromTitle, touch, shot } from "./pimo.mjs";
import { DESKTOP, LANGS, recordTitle, readList, firstPackage, later } from "./title-files.mjs";
import { forLanguage } from "../web/js/content.js";

const site = useSite();
const index = () => JSON.parse(readFileSync(join(SITE, "packages", "packages.json"), "utf8"));

test("the first packages hold exactly the files the title opens, in each language", { timeout: 120000 }, () => {
  assert.deepEqual(index().packages.filter((p) => p.first && !p.langs).map((p) => p.name), ["start"]);
  // scripts/test-web builds it; the list cannot be checked without it.
  assert.ok(existsSync(DESKTOP), `no desktop game at ${DESKTOP} to record the title with (cmake --build --preset default)`);
  const asked = recordTitle();
  assert.deepEqual(asked.filter((r) => !r.file).map((r) => r.path), [], "asked for and not in Resources/");
  const home = new Map(index().packages.flatMap((p) => p.files.map((f) => [f[0].replace(/\.[a-z]+$/, ""), p])));
  for (const lang of LANGS) {
    const mine = forLanguage(index(), lang).packages;
    const first = mine.filter((p) => p.first);
    assert.deepEqual(first.flatMap((p) => p.files.map((f) => f[0].replace(/\.[a-z]+$/, ""))).sort(), firstPackage(lang).sort(), lang);
    // What the title waits for besides the WebAssembly (the bytes on the wire are checked in by-need).
    const before = mine.filter((p) => p.title).reduce((n, p) => n + p.bytes, 0);
    assert.ok(before < 0.6e6, `${before} bytes of content before the title in ${lang}`);
    // What the title does without for a moment comes right behind, not with it.
    const byName = new Map(mine.map((p) => [p.name, p]));
    for (const f of later()) assert.equal(byName.get(home.get(f.replace(/\.[a-z]+$/, ""))?.name)?.title, false, f);
    const opened = [...new Set(asked.filter((r) => r.langs.includes(lang)).map((r) => r.file))].sort();
    assert.deepEqual(opened, readList(lang).sort(), `web/title-files.txt is out of date for ${lang}: node tests-web/title-files.mjs`);
  }
  // The other scripts' title art waits for none of them.
  const scripts = index().packages.filter((p) => p.langs);
  assert.deepEqual(scripts.map((p) => p.name).sort(), ["start-cn", "start-tw"]);
});

// A first visit in each script: its own title art and nothing of the other's
// before the title is whole.
const SCRIPTS = [
  { lang: "tw", own: "start-tw", other: "start-cn", logo: "UI/Title/Logo_TW", caption: "UI/Title/PressStart_TW" },
  { lang: "cn", own: "start-cn", other: "start-tw", logo: "UI/Title/Logo_CN", caption: "UI/Title/PressStart_CN" },
];

for (const script of SCRIPTS) {
  test(`the title starts from its first packages alone in ${script.lang}, its bar waiting for the rest`, { timeout: 180000 }, async () => {
    const context = await site.browser.createBrowserContext();
    try {
      const game = await gamePage(context);
      const page = game.page;
      const mine = forLanguage(index(), script.lang).packages;
      const streamed = new Set(mine.filter((p) => !p.first).map((p) => p.file));
      const fileOf = (name) => mine.find((p) => p.name === name).file;
      const held = [];
      const asked = [];
      let holding = true;
      await page.setRequestInterception(true);
      page.on("request", (req) => {
        const file = req.url().split("/").pop();
        asked.push(file);
        if (holding && streamed.has(file)) held.push(req);
        else req.continue();
      });
      await page.setViewport(VIEWPORTS[0]);
      await page.goto(site.server.url + `?driver=1&seed=7&sw=0&lang=${script.lang}`, { waitUntil: "load" });
      await waitStarted(game);
      await wait(game, 3);
      // A face still streaming is asked for, missed, and stood in for by its
      // first glyphs (its first round's cut, asked for before them, is not in
      // yet either): only a miss with no stand-in is one.
      const misses = async () => {
        const asked = JSON.parse(await page.evaluate(() => Module.ccall("pimo_resource_requests", "string", [], [])));
        const found = new Set(asked.filter(([, file]) => file).map(([path]) => path));
        const notWaited = new Set(later().map((f) => f.replace(/\.[a-z]+$/, "")));
        return asked
          .filter(([path, file]) => !file && !found.has(path.replace(/_round$/, "") + "_first") && !notWaited.has(path))
          .map(([path]) => path);
      };
      assert.deepEqual(await misses(), [], "the title asked for these before the rest was in");
      assert.equal((await cmd(game, "get LoadingObj")).active, true);
      assert.match((await cmd(game, "get LoadText")).text, /… \d%$/);
      assert.notEqual((await screen(game)).MyProcess, "Standby");
      assert.equal(await page.evaluate(() => Module.pimoContent.progress), 0);
      assert.ok(asked.includes(fileOf(script.own)), `${script.own} was not fetched first`);
      assert.ok(!asked.includes(fileOf(script.other)), `${script.other} was fetched before the title`);
      await shot(game, `title-before-the-rest-${script.lang}`);

      holding = false;
      for (const req of held.splice(0)) req.continue();
      await untilTitleReady(game);
      assert.deepEqual(await misses(), []);
      assert.equal((await cmd(game, "get Logo")).sprite, script.logo);
      assert.equal((await cmd(game, "get PressStartCaption")).sprite, script.caption);
      assert.deepEqual(game.problems, []);
    } finally {
      await context.close();
    }
  });
}

// Traditional first, then simplified from the settings while simplified's
// title art is still held back at the server: the loading screen waits for
// it, and the title shows its logo whole. A later visit whose page still
// thinks traditional (its note of the language out of date) waits on the
// title for the logo.
test("a change of script in the settings waits for that script's title art, and the title shows it whole", { timeout: 240000 }, async () => {
  const context = await site.browser.createBrowserContext();
  try {
    const game = await gamePage(context);
    const page = game.page;
    const cn = index().packages.find((p) => p.name === "start-cn").file;
    const held = [];
    let holding = true;
    await page.setRequestInterception(true);
    page.on("request", (req) => {
      if (holding && req.url().endsWith("/" + cn)) held.push(req);
      else req.continue();
    });
    const release = () => {
      holding = false;
      for (const req of held.splice(0)) req.continue();
    };
    await page.setViewport(VIEWPORTS[0]);
    await page.goto(site.server.url + "?driver=1&seed=7&sw=0&lang=tw", { waitUntil: "load" });
    await waitStarted(game);
    await openSettingsFromTitle(game);
    await touch(game, "Set.ImageCurLan");
    await wait(game, 0.5);
    await touch(game, "Set.LanCN");
    await untilScene(game, "Scene_Loading", 1);
    await wait(game, 2);
    assert.equal((await cmd(game, "scene")).scene, "Scene_Loading", "the map came before simplified's title art");
    assert.match((await cmd(game, "get LoadingText")).text, /^载入中… \d+%$/);
    await page
      .waitForFunction(() => localStorage.getItem("pimo-language") === "cn", { timeout: 10000 })
      .catch(() => assert.fail("the page did not keep the new language"));
    release();
    await untilScene(game, "Scene_Menu", 20);
    await wait(game, 1.5);
    await cmd(game, "key back");
    await untilScene(game, "Scene_Title", 3);
    await untilTitleReady(game);
    assert.equal((await cmd(game, "get Logo")).sprite, "UI/Title/Logo_CN");
    assert.equal((await cmd(game, "get PressStartCaption")).sprite, "UI/Title/PressStart_CN");
    await shot(game, "title-after-a-change-to-simplified");

    // (Set as the page loads: the page leaving keeps the game's language.)
    await page.evaluateOnNewDocument(() => localStorage.setItem("pimo-language", "tw"));
    holding = true;
    await page.reload({ waitUntil: "load" });
    await waitStarted(game);
    await wait(game, 3);
    assert.ok(held.length > 0, "simplified's title art was not asked for");
    assert.notEqual((await screen(game)).MyProcess, "Standby", "the title took its touch without its logo");
    assert.equal((await cmd(game, "get Logo")).sprite, null);
    release();
    await untilTitleReady(game);
    assert.equal((await cmd(game, "get Logo")).sprite, "UI/Title/Logo_CN");
    await shot(game, "title-after-its-logo-arrived");
    assert.deepEqual((await cmd(game, "errors")).errors, []);
    assert.deepEqual(game.problems, []);
  } finally {
    await context.close();
  }
});
