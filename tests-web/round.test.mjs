// A new player from the title through a stage-1 round and the result page
// back to the map, by touch, at phone, tablet and laptop sizes; the first
// sound only after the first touch; no error anywhere during the round; the
// progress still there after a reload.
import { test } from "node:test";
import assert from "node:assert/strict";
import { useSite } from "./browser.mjs";
import { VIEWPORTS, openGame, waitStarted, cmd, scene, screen, wait, untilScene, untilTitleReady, touch, shot, gameErrors } from "./pimo.mjs";

const site = useSite();

async function playFirstRound(game, tag) {
  assert.equal(await scene(game), "Scene_Title");
  const audioBecomes = (state, why) =>
    game.page
      .waitForFunction((s) => pimo.audioState() === s, { timeout: 5000, polling: 20 }, state)
      .catch(async () => assert.fail(`${why}: the sound is ${await game.page.evaluate(() => pimo.audioState())}`));
  await audioBecomes("suspended", "before any touch");
  await untilTitleReady(game);
  await shot(game, `${tag}-1-title`);
  await touch(game, "StartButton");
  await audioBecomes("running", "after the first touch");
  await untilScene(game, "Scene_Menu", 3);
  await wait(game, 0.8);
  await shot(game, `${tag}-2-map`);

  await touch(game, "StageBtns0");
  await wait(game, 0.4);
  assert.equal((await cmd(game, "get StageNum")).text, "Stage 1");
  await touch(game, "BtnMode1");
  await wait(game, 0.6);
  await touch(game, "StartBtn");
  await untilScene(game, "Scene_GameMode1", 4);

  let answered = 0;
  for (let f = 0; f < 60 * 90 && answered < 10; ++f) {
    const s = await screen(game);
    if (s.MyProcess === "Question") {
      // A finger can only press a card once it has flipped in.
      const card = `AnswerBtn${s.AnswerId}`;
      for (let k = 0; k < 120 && (await cmd(game, `get ${card}`)).scale[1] < 0.99; ++k) await cmd(game, "frames 1");
      if (answered === 3) await shot(game, `${tag}-3-quiz`);
      await touch(game, card);
      ++answered;
      const after = await screen(game);
      assert.notEqual(after.MyProcess, "Question", `the touch on ${card} was not taken`);
    } else {
      await cmd(game, "frames 1");
    }
  }
  assert.equal(answered, 10);
  assert.equal((await cmd(game, "state")).AnsResultData.CorrectCount, 10);

  let reviewing = false;
  for (let k = 0; k < 60 && !reviewing; ++k) {
    await wait(game, 0.5);
    const r = (await screen(game)).ResultPage || {};
    if (r.MyProcess === "WordReview") reviewing = true;
    else if (r.MyProcess === "Result") {
      await shot(game, `${tag}-4-result`);
      await touch(game, "ButToReview");
    }
  }
  assert.ok(reviewing, "the result page never reached its word review");
  assert.equal((await screen(game)).ResultPage.result_star, 3);
  await wait(game, 0.5);
  await touch(game, "ReviewExit");
  await untilScene(game, "Scene_Menu", 3, 1 / 60);
  await wait(game, 3.5);
  await shot(game, `${tag}-5-map-after`);
  assert.equal((await cmd(game, "pref LastStage")).value, 2);
  assert.equal((await cmd(game, "get StageBtns1")).interactable, true);
}

for (const [i, viewport] of VIEWPORTS.entries()) {
  test(`a first round by touch at ${viewport.name}`, { timeout: 600000 }, async () => {
    const context = await site.browser.createBrowserContext(); // a new player: nothing stored yet
    try {
      const game = await openGame(context, site.server.url, viewport);
      const size = await game.page.evaluate(() => [canvas.width, canvas.height, innerWidth, innerHeight]);
      assert.deepEqual(size, [
        Math.round(viewport.width * viewport.deviceScaleFactor),
        Math.round(viewport.height * viewport.deviceScaleFactor),
        viewport.width,
        viewport.height,
      ], "the canvas fills the viewport at the device's pixel ratio");
      await playFirstRound(game, viewport.name);
      assert.deepEqual(await gameErrors(game), []);
      assert.deepEqual(game.problems, [], game.problems.join("\n"));

      if (i === 0) {
        // Progress is in IndexedDB: a reload starts where the round left it.
        await game.page.evaluate(() => pimo.sync());
        await game.page.reload({ waitUntil: "load" });
        await waitStarted(game);
        assert.equal((await cmd(game, "pref LastStage")).value, 2, "the stage opened by the round survives a reload");
        assert.equal(await game.page.evaluate(() => pimo.storage.ok), true);
      }
    } finally {
      await context.close();
    }
  });
}

// From one size to another on the same page: a tablet turned, a phone's
// browser bar hiding, a laptop's window made bigger.
const RESIZES = [
  [VIEWPORTS[2], { ...VIEWPORTS[2], name: "tablet-768x1024-turned", width: 768, height: 1024 }, VIEWPORTS[2]],
  [VIEWPORTS[0], VIEWPORTS[1]],
  [VIEWPORTS[3], { ...VIEWPORTS[3], name: "window-1600x900@1.5", width: 1600, height: 900 }],
];

test("turning a tablet or resizing the window refits the canvas and the layout", { timeout: 300000 }, async () => {
  for (const [first, ...then] of RESIZES) {
    const context = await site.browser.createBrowserContext();
    try {
      const game = await openGame(context, site.server.url, first);
      await untilTitleReady(game);
      for (const vp of then) {
        await game.page.setViewport(vp);
        // Narrower than 4:3 (the tablet upright) it plays in a 4:3 band.
        const tall = Math.min(vp.height, Math.round((vp.width * 3) / 4));
        const want = [Math.round(vp.width * vp.deviceScaleFactor), Math.round(tall * vp.deviceScaleFactor)];
        await game.page.waitForFunction((w) => canvas.width === w[0] && canvas.height === w[1], { timeout: 10000 }, want);
        await cmd(game, "frames 2");
        await shot(game, `resized-${first.name}-to-${vp.name}`);
      }
      // A touch lands where the button now is.
      await touch(game, "StartButton");
      await untilScene(game, "Scene_Menu", 3);
      assert.deepEqual(await gameErrors(game), []);
      assert.deepEqual(game.problems, [], game.problems.join("\n"));
    } finally {
      await context.close();
    }
  }
});
