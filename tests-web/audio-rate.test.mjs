// A phone's browser often plays at 48 kHz, not the clips' 44.1: the music
// must still not be made in one long frame (it was resampled whole once
// decoded), and the sound plays.
import { test } from "node:test";
import assert from "node:assert/strict";
import { useSite } from "./browser.mjs";

const site = useSite();

test("at a 48 kHz output no frame of a scene change holds the music whole", { timeout: 120000 }, async () => {
  const context = await site.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const problems = [];
    page.on("console", (m) => m.type() === "error" && problems.push(m.text()));
    page.on("pageerror", (e) => problems.push(e.message));
    await page.evaluateOnNewDocument(() => {
      const Base = window.AudioContext;
      window.AudioContext = class extends Base {
        constructor(o) {
          super({ ...(o || {}), sampleRate: 48000 });
        }
      };
    });
    await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
    await page.goto(site.server.url + "?sw=0", { waitUntil: "load" });
    await page.waitForFunction(() => window.pimo && pimo.running, { timeout: 60000 });
    assert.equal(await page.evaluate(() => Module.SDL2.audioContext.sampleRate), 48000);
    await page.waitForFunction(() => JSON.parse(pimo.command("state")).Screen.MyProcess === "Standby", {
      timeout: 60000,
    });
    const frameTimes = async () => JSON.parse(await page.evaluate(() => Module.ccall("pimo_frame_times", "string", [], [])));
    await frameTimes();
    await page.mouse.click(10, 10); // the first touch lets the sound start
    await page.evaluate(() => pimo.command("tap StartButton"));
    await page.waitForFunction(() => JSON.parse(pimo.command("scene")).scene === "Scene_Menu", { timeout: 20000 });
    await new Promise((r) => setTimeout(r, 3000)); // the map's music decodes meanwhile
    const longest = Math.max(...(await frameTimes()));
    // A whole resample was some 170 ms here; a frame is some 20.
    assert.ok(longest < 100, `a frame took ${longest.toFixed(0)} ms`);
    assert.equal(await page.evaluate(() => pimo.audioState()), "running");
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
