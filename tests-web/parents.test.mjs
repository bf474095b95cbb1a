// The parents' page in the browser: reached from the settings panel through
// the gate on a phone and on a tablet, drawn at the device's pixel ratio, and
// its picture handed over as a download.
import { test } from "node:test";
import assert from "node:assert/strict";
import { useSite } from "./browser.mjs";
import { VIEWPORTS, openGame, cmd, wait, untilScene, touch, shot, passParentGate, openSettingsFromTitle } from "./pimo.mjs";

const site = useSite();

for (const viewport of [VIEWPORTS[0], VIEWPORTS[2]]) {
  test(`the parents' page on ${viewport.name}, and its picture as a download`, { timeout: 180000 }, async () => {
    const { mkdtempSync, readdirSync, readFileSync, rmSync } = await import("node:fs");
    const { tmpdir } = await import("node:os");
    const { join } = await import("node:path");
    const dir = mkdtempSync(join(tmpdir(), "pimo-parents-"));
    const context = await site.browser.createBrowserContext({ downloadBehavior: { policy: "allow", downloadPath: dir } });
    try {
      const game = await openGame(context, site.server.url, viewport);
      await openSettingsFromTitle(game);
      await touch(game, "Set.Parents");
      await passParentGate(game);
      await untilScene(game, "Scene_Parents", 2);
      await wait(game, 0.6);
      await shot(game, `parents-${viewport.name}`);
      const page = (await cmd(game, "state")).Screen;
      assert.equal(page.class, "Main_Parents");
      assert.equal(page.RoundsPerDay.length, 30);

      await touch(game, "SavePicture");
      const name = await game.page
        .waitForFunction(() => pimo.downloads && pimo.downloads[0], { timeout: 10000 })
        .then((h) => h.jsonValue());
      assert.match(name, /^pimo-parents-1-\d{8}-\d{6}\.png$/);
      let file;
      for (let k = 0; k < 100 && !(file = readdirSync(dir).find((f) => f === name)); ++k) await new Promise((r) => setTimeout(r, 100));
      assert.ok(file, `no ${name} among the downloads: ${readdirSync(dir).join(", ")}`);
      const png = readFileSync(join(dir, file));
      assert.equal(png.subarray(1, 4).toString(), "PNG");
      // The canvas's own pixels: the viewport at the device's pixel ratio.
      assert.equal(png.readUInt32BE(16), viewport.width * viewport.deviceScaleFactor);
      assert.equal(png.readUInt32BE(20), viewport.height * viewport.deviceScaleFactor);
      const left = await game.page.evaluate(() => Module.FS.readdir("/data").filter((n) => n.endsWith(".png")));
      assert.deepEqual(left, [], "the picture does not stay in the page's storage");
      assert.deepEqual(game.problems, []);
    } finally {
      await context.close();
      rmSync(dir, { recursive: true, force: true });
    }
  });
}
