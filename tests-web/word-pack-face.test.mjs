// The interface faces ship cut to the game's own characters; the whole faces
// come only when the game asks for one (a word pack whose meanings need a
// character the cut face lacks), never in the background.
import { test } from "node:test";
import assert from "node:assert/strict";
import { useSite } from "./browser.mjs";
import { VIEWPORTS, openGame } from "./pimo.mjs";

const site = useSite();

test("a whole interface face is fetched only when the game asks for it", { timeout: 120000 }, async () => {
  const context = await site.browser.createBrowserContext();
  try {
    const game = await openGame(context, site.server.url, VIEWPORTS[0], "?driver=1&seed=7&lang=tw&sw=0");
    const state = (name) => game.page.evaluate((n) => pimo.content.state.get(n).state, name);
    await game.page.waitForFunction(() => pimo.content.allIn(), { timeout: 90000, polling: 200 });
    assert.equal(await state("face-tc-full"), "waiting", "fetched in the background");
    // What the loading screen asks for when a round's meanings need a character the cut face lacks.
    const asked = JSON.stringify({ files: ["Fonts/ui_tc_full"], scene: "" });
    assert.ok((await game.page.evaluate((a) => Module.pimoContent.need(a), asked)) < 1);
    await game.page.waitForFunction((a) => Module.pimoContent.need(a) >= 1, { timeout: 60000, polling: 200 }, asked);
    assert.ok(await game.page.evaluate(() => Module.FS.stat("/Resources/Fonts/ui_tc_full.otf").size > 4e6));
    assert.equal(await state("face-sc-full"), "waiting", "the other script's came too");
    assert.deepEqual(game.problems, [], game.problems.join("\n"));
  } finally {
    await context.close();
  }
});
