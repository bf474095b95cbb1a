// The first package is what the title opens, and no more: the title starts
// from it alone, showing its loading bar while the rest is held back, and
// asks for nothing that is not there.
import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { useSite, SITE } from "./browser.mjs";
import { VIEWPORTS, waitStarted, cmd, screen, wait, untilTitleReady, shot } from "./pimo.mjs";
import { DESKTOP, recordTitle, readList, firstPackage } from "./title-files.mjs";

const site = useSite();
const index = () => JSON.parse(readFileSync(join(SITE, "packages", "packages.json"), "utf8"));

test("the first package holds exactly the files the title opens", { timeout: 120000 }, () => {
  const list = readList();
  const first = index().packages.filter((p) => p.first);
  assert.deepEqual(first.map((p) => p.name), ["start"]);
  assert.deepEqual(first[0].files.map((f) => f[0]).sort(), firstPackage().sort());
  // The page before the title: the WebAssembly and the first package.
  const before = index().wasm.bytes + first[0].bytes;
  assert.ok(before < 8e6, `${before} bytes before the title`);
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
    // first glyphs: only a miss with no stand-in is one.
    const misses = async () => {
      const asked = JSON.parse(await page.evaluate(() => Module.ccall("pimo_resource_requests", "string", [], [])));
      const found = new Set(asked.filter(([, file]) => file).map(([path]) => path));
      return asked.filter(([path, file]) => !file && !found.has(path + "_first")).map(([path]) => path);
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
