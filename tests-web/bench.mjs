// Figures of the web build beside the desktop build's, measured in one run:
//   node tests-web/bench.mjs        (after cmake --build --preset web and --preset default)
// Start-up times from 127.0.0.1 in headless Chromium and the bytes before
// the title; the longest frame of two scene changes, taken the same way as
// the desktop's bench/scene_frames_bench (real time, the driver's taps); engine
// work a frame, the driver stepping the same screens on both, timed where
// the game runs; and the page's memory after a round.
import { spawn, spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { launch, startServer } from "./browser.mjs";
import { VIEWPORTS, openGame, cmd, untilTitleReady } from "./pimo.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const build = join(here, "..", "build", "default");
const desktop = resolve(process.env.PIMO_DESKTOP || join(build, "pimo"));
const ms = (x) => (Number.isFinite(x) ? `${x < 0.1 ? x.toFixed(4) : x < 1 ? x.toFixed(3) : x.toFixed(1)} ms` : "n/a");
const sleep = (t) => new Promise((r) => setTimeout(r, t));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const STEPPED = 3000; // frames a measurement steps: the browser's clock is coarse

// Engine work a frame: `frames N` less an empty command, timed by `time`
// where the game runs, the median of three.
async function engineWork(time) {
  const runs = [];
  for (let i = 0; i < 3; i++) {
    const empty = await time("frames 0");
    runs.push(((await time(`frames ${STEPPED}`)) - empty) / STEPPED);
  }
  return median(runs);
}

// The desktop game under its script driver, a command at a time.
function desktopDriver() {
  const dir = mkdtempSync(join(tmpdir(), "pimo-bench-"));
  // With its sound on (SDL's dummy device), as the page has: headless, the
  // game otherwise only records which sounds play and decodes none of them.
  const env = { ...process.env, PIMO_HEADLESS_SOUND: "1", SDL_AUDIODRIVER: "dummy" };
  const p = spawn(desktop, ["--headless", "--data-dir", dir, "--seed", "7", "--size", "2532x1170", "--script", "-"], { env });
  let buf = "";
  const waiting = [];
  p.stdout.on("data", (d) => {
    buf += d;
    let i;
    while ((i = buf.indexOf("\n")) >= 0) {
      const line = buf.slice(0, i);
      buf = buf.slice(i + 1);
      waiting.shift()?.(JSON.parse(line));
    }
  });
  const run = (line) => new Promise((ok) => (waiting.push(ok), p.stdin.write(line + "\n")));
  run.time = async (line) => {
    const t = performance.now();
    await run(line);
    return performance.now() - t;
  };
  run.close = () => (p.stdin.end(), rmSync(dir, { recursive: true, force: true }));
  return run;
}

async function toQuiz(run) {
  for (let i = 0; i < 600 && (await run("state")).Screen.MyProcess !== "Standby"; i++) {
    await run("wait 0.1");
    await sleep(5);
  }
  await run("tap StartButton");
  for (let i = 0; i < 40 && (await run("scene")).scene !== "Scene_Menu"; i++) await run("wait 0.1");
  await run("wait 0.8");
  await run("tap StageBtns0");
  await run("wait 0.4");
  await run("tap BtnMode1");
  await run("wait 0.6");
  await run("tap StartBtn");
  for (let i = 0; i < 60 && (await run("scene")).scene !== "Scene_GameMode1"; i++) await run("wait 0.1");
  await run("wait 1");
}

// Scene changes in the browser's own frame loop, real time: the game's own
// part of each frame (pimo_frame_times) and the browser's frame interval,
// which adds its drawing (SwiftShader, on the CPU, here).
async function webSceneChanges(browser, url, viewport) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(viewport);
    await page.goto(url + "?sw=0", { waitUntil: "load" });
    await page.waitForFunction(() => window.pimo && pimo.running, { timeout: 90000 });
    await page.evaluate(() => {
      window.benchFrames = [];
      let last = performance.now();
      const tick = (now) => {
        window.benchFrames.push(now - last);
        last = now;
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
    const command = (line) => page.evaluate((l) => JSON.parse(pimo.command(l)), line);
    const frames = () =>
      page.evaluate(() => ({
        own: JSON.parse(Module.ccall("pimo_frame_times", "string", [], [])),
        browser: window.benchFrames.splice(0),
      }));
    const runUntil = async (scene) => {
      for (let i = 0; i < 200 && (await command("scene")).scene !== scene; i++) await sleep(50);
    };
    await page.waitForFunction(() => JSON.parse(pimo.command("state")).Screen.MyProcess === "Standby", { timeout: 60000 });
    await sleep(1000);
    const idle = await frames();
    await command("tap StartButton");
    await runUntil("Scene_Menu");
    await sleep(1500);
    const toMap = await frames();
    await command("tap StageBtns0");
    await sleep(400);
    await command("tap BtnMode1");
    await sleep(600);
    await frames();
    await command("tap StartBtn");
    await runUntil("Scene_GameMode1");
    await sleep(1500);
    const toQuiz = await frames();
    const longest = (f) => ({ own: Math.max(...f.own), browser: Math.max(...f.browser) });
    return { idle: median(idle.browser), toMap: longest(toMap), toQuiz: longest(toQuiz) };
  } finally {
    await context.close();
  }
}

function desktopSceneChanges(size) {
  const exe = join(build, "bench", "scene_frames_bench");
  if (!existsSync(exe)) return null;
  const run = spawnSync(exe, ["--benchmark_format=json"], {
    env: { ...process.env, PIMO_BENCH_SIZE: size },
    encoding: "utf8",
    timeout: 120000,
  });
  try {
    const b = JSON.parse(run.stdout).benchmarks[0];
    return { toMap: b.title_to_map_ms, toQuiz: b.map_to_quiz_ms };
  } catch {
    return null;
  }
}

const server = await startServer();
const browser = await launch();
const out = [];
try {
  // Start-up, and what was downloaded before the title.
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(VIEWPORTS[0]);
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  let bytes = 0;
  cdp.on("Network.loadingFinished", (e) => (bytes += e.encodedDataLength));
  await page.goto(server.url + "?sw=0", { waitUntil: "load" });
  await page.waitForFunction(() => window.pimo && (pimo.running || pimo.failed), { timeout: 90000 });
  const beforeTitle = bytes;
  const t = await page.evaluate(() => ({
    paint: performance.getEntriesByName("first-contentful-paint")[0]?.startTime ?? NaN,
    title: pimo.timings["first-frame"],
  }));
  await page.waitForFunction(() => JSON.parse(pimo.command("state")).Screen.MyProcess === "Standby", { timeout: 60000 });
  const ready = await page.evaluate(() => performance.now());
  await page.waitForFunction(() => Module.pimoContent.progress >= 1, { timeout: 60000 });
  await sleep(500);
  const all = bytes;
  await context.close();
  out.push(["navigation to the loading screen's first paint", ms(t.paint)]);
  out.push(["navigation to the title's first frame", ms(t.title)]);
  out.push(["navigation to the title taking a touch (all content in)", ms(ready)]);
  out.push(["bytes downloaded before the title / in all",
    `${(beforeTitle / 1e6).toFixed(1)} MB / ${(all / 1e6).toFixed(1)} MB`]);

  // The longest frame of a scene change, web beside desktop at the same size.
  const laptop = { name: "1280x720@1", width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: true };
  for (const [vp, size] of [[laptop, "1280x720"], [VIEWPORTS[0], "2532x1170"]]) {
    const w = await webSceneChanges(browser, server.url, vp);
    const d = desktopSceneChanges(size);
    const pair = (which) =>
      `${ms(w[which].own)} (browser frame ${ms(w[which].browser)}, idle ${ms(w.idle)}) / ${ms(d ? d[which] : NaN)}`;
    out.push([`longest frame, title to map, ${size} (web / desktop)`, pair("toMap")]);
    out.push([`longest frame, map to a picture quiz, ${size} (web / desktop)`, pair("toQuiz")]);
  }

  // Engine work a frame: the same screens, stepped the same way.
  const ctx2 = await browser.createBrowserContext();
  const game = await openGame(ctx2, server.url, VIEWPORTS[0], "?driver=1&seed=7&sw=0");
  await untilTitleReady(game);
  const webTime = (line) =>
    game.page.evaluate((l) => {
      const t = performance.now();
      pimo.command(l);
      return performance.now() - t;
    }, line);
  const webTitle = await engineWork(webTime);
  const web = (line) => cmd(game, line);
  await toQuiz(web);
  const webQuiz = await engineWork(webTime);
  const mem = await game.page.evaluate(() => ({
    wasm: Module.HEAP8.length,
    js: performance.memory ? performance.memory.usedJSHeapSize : 0,
  }));
  await ctx2.close();
  let deskTitle = NaN, deskQuiz = NaN;
  if (existsSync(desktop)) {
    const d = desktopDriver();
    await d("start");
    for (let i = 0; i < 100 && (await d("state")).Screen.MyProcess !== "Standby"; i++) await d("wait 0.1");
    deskTitle = await engineWork(d.time);
    await toQuiz(d);
    deskQuiz = await engineWork(d.time);
    d.close();
  }
  out.push(["engine work a frame, title (web / desktop)", `${ms(webTitle)} / ${ms(deskTitle)}`]);
  out.push(["engine work a frame, picture quiz (web / desktop)", `${ms(webQuiz)} / ${ms(deskQuiz)}`]);
  out.push(["page memory after a round (WebAssembly heap / JavaScript heap)",
    `${(mem.wasm / 1048576).toFixed(0)} MiB / ${(mem.js / 1048576).toFixed(0)} MiB`]);
} finally {
  await browser.close();
  server.close();
}
for (const [what, v] of out) console.log(`| ${what} | ${v} |`);
