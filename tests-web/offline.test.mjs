// After a first visit the service worker has everything (the page tells): with the server
// gone, a second load starts from it and plays. The page is installable.
import { test } from "node:test";
import assert from "node:assert/strict";
import { useSite } from "./browser.mjs";
import { VIEWPORTS, openGame, waitStarted, cmd, untilScene, untilTitleReady, touch } from "./pimo.mjs";

const site = useSite();

test("a second load with the network gone starts from the service worker and plays", { timeout: 300000 }, async () => {
  const context = await site.browser.createBrowserContext();
  try {
    const game = await openGame(context, site.server.url, VIEWPORTS[2]);
    // Bounded: the worker must have taken the page and kept the whole game within two minutes.
    await game.page.waitForFunction(() => pimo.offline && navigator.serviceWorker.controller?.state === "activated", {
      timeout: 120000,
      polling: 200,
    });
    const manifest = await game.page.evaluate(async () => {
      const href = document.querySelector('link[rel="manifest"]').href;
      return (await fetch(href)).json();
    });
    assert.equal(manifest.orientation, "landscape");
    assert.equal(manifest.display, "standalone");
    assert.ok(manifest.icons.some((i) => i.sizes === "512x512"));

    const url = site.server.url;
    await new Promise((r) => {
      site.server.close(r);
      site.server.closeAllConnections();
    });
    site.server = null;
    await assert.rejects(fetch(url), "the server is really gone");
    game.problems.length = 0;
    await game.page.reload({ waitUntil: "load", timeout: 60000 });
    await waitStarted(game);
    assert.equal(await game.page.evaluate(() => !!navigator.serviceWorker.controller), true);
    await untilTitleReady(game);
    await touch(game, "StartButton");
    await untilScene(game, "Scene_Menu", 3);
    assert.deepEqual(await cmd(game, "errors").then((e) => e.errors), []);
    assert.deepEqual(game.problems, [], game.problems.join("\n"));
  } finally {
    await context.close();
  }
});
