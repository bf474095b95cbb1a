// The first package is what the title opens, and no more: the title starts
// from it alone, showing its loading bar while the rest is held back, and
// asks for nothing that is not there.
import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { useSite, SITE } from "./browser.mjs";
import { VIEWPORTS, waitStarted, cmd, screen, wait, untilTitleReady, shot } from "./pimo.mjs";
import { DESKTOP, recordTitle, readList, firstPackage, later } from "./title-files.mjs";

const site = useSite();
const index = () => JSON.parse(readFileSync(join(SITE, "packages", "packages.json"), "utf8"));

test("the first package holds exactly the files the title opens", { timeout: 120000 }, () => {
  const list = readList();
  const first = index().packages.filter((p) => p.first);
  assert.deepEqual(first.map((p) => p.name), ["start"]);
  assert.deepEqual(first[0].files.map((f) => f[0].replace(/\.[a-z]+$/, "")).sort(), firstPackage().sort());
  // What the title waits for besides the WebAssembly (the bytes on the wire are checked in by-need).
  const before = index().packages.filter((p) => p.title).reduce((n, p) => n + p.bytes, 0);
  assert.ok(before < 1e6, `${before} bytes of content before the title`);
  // What the title does without for a moment comes right behind, not with it.
  const home = new Map(index().packages.flatMap((p) => p.files.map((f) => [f[0].replace(/\.[a-z]+$/, ""), p])));
  for (const f of later()) assert.equal(home.get(f.replace(/\.[a-z]+$/, ""))?.title, false, f);
  // scripts/test-web builds it; the list cannot be checked without it.
  assert.ok(existsSync(DESKTOP), `no desktop game at ${DESKTOP} to record the title with (cmake --build --preset default)`);
  const asked = recordTitle();
  assert.deepEqual(asked.filter((r) => !r.file).map((r) => r.path), [], "asked for and not in Resources/");
  const opened = [...new Set(asked.map((r) => r.file))].sort();
  assert.deepEqual(opened, [...list].sort(), "web/title-files.txt is out of date: node tests-web/title-files.mjs");
});

test("the title starts from the first package alone, its bar waiting for the rest", { timeout: 180000 }, async () => {
  const context = await site.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const game = { page, problems: [], console: [] };
    page.on("console", (m) => game.console.push(`${m.type()}: ${m.text()}`));
    page.on("pageerror", (e) => game.problems.push(`page error: ${e.message}`));
    const streamed = new Set(index().packages.filter((p) => !p.first).map((p) => p.file));
    const held = [];
    let holding = true;
    await page.setRequestInterception(true);
    page.on("request", (req) => {
      const file = req.url().split("/").pop();
      if (holding && streamed.has(file)) held.push(req);
      else req.continue();
    });
    await page.setViewport(VIEWPORTS[0]);
    await page.goto(site.server.url + "?driver=1&seed=7&sw=0", { waitUntil: "load" });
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
    await shot(game, "title-before-the-rest");

    holding = false;
    for (const req of held.splice(0)) req.continue();
    await untilTitleReady(game);
    assert.deepEqual(await misses(), []);
    assert.deepEqual(game.problems, []);
  } finally {
    await context.close();
  }
});
