// Figures of the web build beside the desktop build's, measured in one run:
//   node tests-web/bench.mjs        (after cmake --build --preset web and --preset default)
// Start-up times from 127.0.0.1 in headless Chromium, bytes before the title,
// engine work a frame (the driver stepping 600 frames of the title and of a
// quiz, desktop headless beside it), the longest frame of a scene change in
// the browser's own frame loop, and the page's memory after a round.
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { launch, startServer } from "./browser.mjs";
import { VIEWPORTS, openGame, cmd, wait, untilScene, touch, screen } from "./pimo.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const desktop = resolve(process.env.PIMO_DESKTOP || join(here, "..", "build", "default", "pimo"));
const ms = (x) => `${x < 1 ? x.toFixed(3) : x.toFixed(1)} ms`;

async function timedFrames(run, n) {
  const t = performance.now();
  await run(`frames ${n}`);
  return (performance.now() - t) / n;
}

// The desktop game under its script driver, a command at a time.
function desktopDriver() {
  const dir = mkdtempSync(join(tmpdir(), "pimo-bench-"));
  const p = spawn(desktop, ["--headless", "--data-dir", dir, "--seed", "7", "--size", "2532x1170", "--script", "-"]);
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
  run.close = () => (p.stdin.end(), rmSync(dir, { recursive: true, force: true }));
  return run;
}

async function toQuiz(run) {
  for (let i = 0; i < 600 && (await run("state")).Screen.MyProcess !== "Standby"; i++) {
    await run("wait 0.1");
    await new Promise((r) => setTimeout(r, 5));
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
    wasm: pimo.timings.wasm,
  }));
  out.push(["navigation to the loading screen's first paint", ms(t.paint)]);
  out.push(["navigation to the title's first frame", ms(t.title)]);
  out.push(["bytes downloaded before the title", `${(beforeTitle / 1048576).toFixed(1)} MiB`]);

  // The longest frame of the browser's own loop across scene changes.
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
  await page.waitForFunction(() => JSON.parse(pimo.command("state")).Screen.MyProcess === "Standby", { timeout: 60000 });
  const ready = await page.evaluate(() => performance.now());
  out.push(["navigation to the title taking a touch (all content in)", ms(ready)]);
  await new Promise((r) => setTimeout(r, 1000));
  const longest = async () => page.evaluate(() => Math.max(...window.benchFrames.splice(0)));
  await longest();
  const tap = async (name) => {
    const w = JSON.parse(await page.evaluate((n) => pimo.command(`where ${n}`), name));
    const vp = VIEWPORTS[0];
    await page.touchscreen.tap(w.x * vp.width, w.y * vp.height);
  };
  await tap("StartButton");
  await page.waitForFunction(() => JSON.parse(pimo.command("scene")).scene === "Scene_Menu", { timeout: 20000 });
  await new Promise((r) => setTimeout(r, 1500));
  out.push(["longest frame, title to map (browser loop, drawing included)", ms(await longest())]);
  await context.close();

  // Engine work a frame: the same 600 frames, web and desktop.
  const ctx2 = await browser.createBrowserContext();
  const game = await openGame(ctx2, server.url, VIEWPORTS[0], "?driver=1&seed=7&sw=0");
  const web = (line) => cmd(game, line);
  const webTitle = await timedFrames(web, 600);
  await toQuiz(web);
  const webQuiz = await timedFrames(web, 600);
  const mem = await game.page.evaluate(() => ({
    wasm: Module.HEAP8.length,
    js: performance.memory ? performance.memory.usedJSHeapSize : 0,
  }));
  await ctx2.close();
  let deskTitle = NaN, deskQuiz = NaN;
  if (existsSync(desktop)) {
    const d = desktopDriver();
    await d("start");
    deskTitle = await timedFrames(d, 600);
    await toQuiz(d);
    deskQuiz = await timedFrames(d, 600);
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
