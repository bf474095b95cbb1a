// Figures of the web build beside the desktop build's, measured in one run:
//   node tests-web/bench.mjs        (after cmake --build --preset web and --preset default)
//   node tests-web/bench.mjs --links   only the first visits on a phone's link (--link=4G: only that one;
//                                      --runs=N: N runs instead of three)
//   node tests-web/bench.mjs --lighthouse   only Lighthouse and the install check
//   node tests-web/bench.mjs --local   only the figures from 127.0.0.1 beside the desktop's
// First visits on a phone's link (the local server throttled to one shared
// line, the CPU slowed through the DevTools protocol), three runs each:
// the loading screen's first paint, the title taking a touch, stage 1's
// first question played by touch, the bytes on the wire before the title and
// in all, when the offline copy is complete, and a second visit offline.
// Start-up times from 127.0.0.1 in headless Chromium and the bytes before
// the title; the longest frame of two scene changes, taken the same way as
// the desktop's bench/scene_frames_bench (real time, the driver's taps); engine
// work a frame, the driver stepping the same screens on both, timed where
// the game runs; and the page's memory after a round.
import { spawn, spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { launch, startServer } from "./browser.mjs";
import { VIEWPORTS, openGame, cmd, untilTitleReady } from "./pimo.mjs";
import { LINKS, phoneLink } from "./link.mjs";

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
async function webSceneChanges(browser, url, viewport, cpu = 1) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(viewport);
    if (cpu > 1) await (await page.createCDPSession()).send("Emulation.setCPUThrottlingRate", { rate: cpu });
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

const range = (xs, f) => {
  const v = [...xs].sort((a, b) => a - b);
  return `${f(v[0])} - ${f(v[Math.floor(v.length / 2)])} - ${f(v[v.length - 1])}`;
};
const sec = (x) => (Number.isFinite(x) ? `${(x / 1000).toFixed(1)} s` : "n/a");
const mb = (x) => `${(x / 1e6).toFixed(1)} MB`;

// One first visit as a player makes it: real time, real touches.
async function firstVisit(browser, linkSettings) {
  const link = phoneLink(linkSettings);
  const server = await startServer({ onRequest: link.onRequest, pace: link.pace });
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(VIEWPORTS[0]);
    const cdp = await page.createCDPSession();
    if (linkSettings.cpu > 1) await cdp.send("Emulation.setCPUThrottlingRate", { rate: linkSettings.cpu });
    const state = () => page.evaluate(() => (window.pimo && pimo.running ? JSON.parse(pimo.command("state")) : {}));
    const until = async (ok, what, limit = 600000) => {
      const end = Date.now() + limit;
      for (;;) {
        const st = await state();
        if (ok(st)) return page.evaluate(() => performance.now());
        if (Date.now() > end)
          throw new Error(`${what}: not within ${limit} ms (on ${st.Screen?.scene}, ${st.Screen?.MyProcess})`);
        await sleep(50);
      }
    };
    // A touch on the widget as soon as it shows; `took` says whether the game
    // took it, within a few frames however slow the CPU. Each touch here comes
    // the moment its screen takes touches, and one the game does not take
    // stops the run: a child would have tapped in vain. `again` (the start
    // menu's button only) touches again until taken: the menu pops open over
    // 0.3 s, its button moving some 250 canvas units to its place, and a
    // touch aimed where the driver said it was lands a few hundred ms later
    // here (the headless browser hands touches over with its frames), often
    // beside it.
    const tapUntil = async (name, took, { again = false } = {}) => {
      for (let i = 0; i < 600; i++) {
        const w = await page.evaluate((n) => (window.pimo && pimo.running ? JSON.parse(pimo.command(`where ${n}`)) : {}), name);
        if (w.active) {
          const box = await page.evaluate(() => document.getElementById("canvas").getBoundingClientRect().toJSON());
          await page.touchscreen.tap(box.x + w.x * box.width, box.y + w.y * box.height);
          let st;
          for (const end = Date.now() + (again ? 30 : 1000); Date.now() < end; await sleep(20))
            if (took((st = await state()))) return;
          if (!again) throw new Error(`${name}: the touch was not taken (on ${st?.Screen?.scene}, ${st?.Screen?.MyProcess})`);
        }
        await sleep(20);
      }
      throw new Error(`${name}: the touch was never taken`);
    };
    const standby = (st) => st.Screen?.MyProcess === "Standby";
    await page.goto(server.url, { waitUntil: "domcontentloaded", timeout: 300000 });
    // The frame from which the title takes a touch, looked for in the page
    // right after each frame (the polling from here comes up to a round trip late).
    await page.evaluate(() => {
      window.addEventListener("touchstart", () => (window.benchTap ??= performance.now()), true);
      const look = () => {
        try {
          if (window.pimo?.running && JSON.parse(pimo.command("state")).Screen?.MyProcess === "Standby")
            return (window.benchTitleReady = performance.now());
        } catch {
          // not started yet
        }
        requestAnimationFrame(() => setTimeout(look));
      };
      requestAnimationFrame(() => setTimeout(look));
    });
    // The child taps the title as soon as it shows, which hurries its opening.
    await until((st) => st.Screen?.class === "Main_Title", "the title's first frame");
    await tapUntil("IntroSkip", () => true);
    await until(standby, "the title taking a touch");
    const title = await page.evaluate(() => window.benchTitleReady);
    // Bytes the line had sent by then (not those queued behind them).
    const sentBy = (at) => link.log.filter(([t]) => t <= at).pop()?.[1] ?? NaN;
    const titleBytes = sentBy(await page.evaluate(() => performance.timeOrigin + window.benchTitleReady));
    // What the title waited for: the bytes sent by the time its packages were in.
    const titleIn = await page.evaluate(() => performance.timeOrigin + (pimo.content?.titleIn ?? NaN));
    const neededBytes = sentBy(titleIn);
    const at = await page.evaluate(() => ({ ...pimo.timings, titleIn: pimo.content?.titleIn, tap: window.benchTap }));
    await tapUntil("StartButton", (st) => !standby(st) || st.Screen?.scene !== "Scene_Title");
    const now = () => page.evaluate(() => performance.now());
    const map = await until((st) => st.Screen?.scene === "Scene_Menu" && standby(st), "the map");
    // A first start's menu opens on the picture quiz.
    await tapUntil("StageBtns0", (st) => st.Screen?.isMenu);
    const menu = await now();
    await tapUntil("StartBtn", (st) => !standby(st), { again: true });
    const started = await now();
    const quiz = await until((st) => /^Scene_GameMode/.test(st.Screen?.scene ?? ""), "the round's screen", 180000);
    const question = await until((st) => st.Screen?.MyProcess === "Question", "stage 1's first question", 180000);
    // When each package asked for by then started and was in.
    const times = await page.evaluate(() => pimo.content?.times ?? {});
    const packages = Object.entries(times)
      .filter(([, [from]]) => from <= question)
      .map(([n, [from, to]]) => `${n} ${Math.round(from)}-${Math.round(to)}`)
      .join(", ");
    const paint = await page.evaluate(() => performance.getEntriesByName("first-contentful-paint")[0]?.startTime ?? NaN);
    await page.waitForFunction(() => pimo.offline, { timeout: 900000, polling: 1000 });
    const offline = await page.evaluate(() => performance.now());
    const allBytes = link.bytes;
    link.down = true;
    await page.reload({ waitUntil: "domcontentloaded" });
    await until((st) => st.Screen?.class === "Main_Title", "the title's first frame offline", 120000);
    await tapUntil("IntroSkip", () => true);
    const second = await until(standby, "the title offline", 120000);
    // The steps between (not in the table): where the time to the first question goes.
    const steps = { wasm: at.wasm, firstFrame: at["first-frame"], titleIn: at.titleIn, tap: at.tap, map, menu, started, quiz, packages };
    return { paint, title, question, titleBytes, neededBytes, allBytes, offline, second, steps };
  } finally {
    await context.close();
    server.close();
  }
}

async function phoneLinks(browser, out) {
  // --link=4G: only the links whose name begins so.
  const only = process.argv.find((a) => a.startsWith("--link="))?.slice(7);
  for (const [name, linkSettings] of Object.entries(LINKS)) {
    if (only && !name.startsWith(only)) continue;
    const runs = [];
    const count = Number(process.argv.find((a) => a.startsWith("--runs="))?.slice(7) ?? 3);
    for (let i = 0; i < count; i++) {
      runs.push(await firstVisit(browser, linkSettings));
      console.error(`${name}, run ${i + 1}: ${JSON.stringify(runs[i])}`);
    }
    const row = (what, key, f = sec) => out.push([`${name}: ${what}`, range(runs.map((r) => r[key]), f)]);
    row("navigation to the loading screen's first paint", "paint");
    row("navigation to the title taking a touch", "title");
    row("navigation to stage 1's first question, by touch", "question");
    out.push([`${name}: navigation to the round's screen (its intro and count-in follow)`, range(runs.map((r) => r.steps.quiz), sec)]);
    out.push([`${name}: the tap on START to the round's screen`, range(runs.map((r) => r.steps.quiz - r.steps.started), sec)]);
    row("on the wire by the time the title had what it waits for", "neededBytes", mb);
    row("on the wire before the title takes a touch", "titleBytes", mb);
    row("on the wire for the whole game", "allBytes", mb);
    row("navigation to the offline copy complete", "offline");
    row("second visit, offline: the title taking a touch", "second");
  }
}

// Lighthouse (npm, installed into tests-web/lighthouse on first use) against
// Debian's Chromium, its mobile preset: the scores and every audit it fails.
async function lighthouse(out) {
  const dir = join(here, "lighthouse");
  if (!existsSync(join(dir, "node_modules", ".bin", "lighthouse"))) {
    spawnSync("npm", ["install", "--no-audit", "--no-fund", "--loglevel=error"], { cwd: dir, stdio: "inherit" });
  }
  const server = await startServer();
  const runs = [];
  try {
    for (let i = 0; i < 3; i++) {
      const report = join(mkdtempSync(join(tmpdir(), "pimo-lighthouse-")), "report.json");
      const flags = "--headless=new --disable-gpu --enable-unsafe-swiftshader --use-angle=swiftshader" +
        (process.getuid && process.getuid() === 0 ? " --no-sandbox" : "");
      // Not spawnSync: the server it measures runs in this process.
      const run = await new Promise((resolve) => {
        const p = spawn(join(dir, "node_modules", ".bin", "lighthouse"),
          [server.url, "--quiet", "--output=json", `--output-path=${report}`, `--chrome-flags=${flags}`],
          { env: { ...process.env, CHROME_PATH: process.env.PIMO_CHROMIUM || "/usr/bin/chromium" } });
        let stderr = "";
        p.stderr.on("data", (d) => (stderr += d));
        const timer = setTimeout(() => p.kill(), 600000);
        p.on("close", (status, signal) => (clearTimeout(timer), resolve({ status, signal, stderr })));
      });
      if (run.status !== 0) throw new Error(`lighthouse: status ${run.status} ${run.signal || ""}\n${run.stderr}`);
      runs.push(JSON.parse(readFileSync(report, "utf8")));
      rmSync(dirname(report), { recursive: true, force: true });
    }
  } finally {
    server.close();
  }
  const score = (cat) => range(runs.map((r) => r.categories[cat].score * 100), (x) => x.toFixed(0));
  const audit = (id) => range(runs.map((r) => r.audits[id].numericValue), (x) => (x >= 1000 ? sec(x) : `${x.toFixed(0)} ms`));
  out.push([`Lighthouse ${runs[0].lighthouseVersion}, mobile: performance`, score("performance")]);
  out.push(["Lighthouse: first contentful paint / largest", `${audit("first-contentful-paint")} / ${audit("largest-contentful-paint")}`]);
  out.push(["Lighthouse: total blocking time", audit("total-blocking-time")]);
  out.push(["Lighthouse: best practices / accessibility / SEO", `${score("best-practices")} / ${score("accessibility")} / ${score("seo")}`]);
  const failed = new Set();
  for (const r of runs)
    for (const cat of Object.values(r.categories))
      for (const ref of cat.auditRefs) {
        const a = r.audits[ref.id];
        if (a.score !== null && a.score < 0.9 && !["notApplicable", "informative", "manual"].includes(a.scoreDisplayMode))
          failed.add(`${ref.id}${a.displayValue ? ` (${a.displayValue})` : ""}`);
      }
  out.push(["Lighthouse: audits below 90 in any run", [...failed].sort().join(", ") || "none"]);
}

// Whether the browser would install the page (what Lighthouse no longer checks).
async function installable(browser, out) {
  const server = await startServer();
  // The browser's own profile: it does not install from a private window.
  const context = browser.defaultBrowserContext();
  const page = await context.newPage();
  try {
    await page.goto(server.url + "?driver=1", { waitUntil: "load" });
    await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 60000 });
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    out.push(["installable (Chromium's own check)", installabilityErrors.length ? installabilityErrors.map((e) => e.errorId).join(", ") : "yes"]);
  } finally {
    await page.close();
    server.close();
  }
}

const browser = await launch();
const out = [];
if (process.argv.includes("--lighthouse") || process.argv.includes("--installable")) {
  try {
    if (process.argv.includes("--lighthouse")) await lighthouse(out);
    await installable(browser, out);
  } finally {
    await browser.close();
  }
  for (const [what, v] of out) console.log(`| ${what} | ${v} |`);
  process.exit(0);
}
if (process.argv.includes("--links")) {
  try {
    await phoneLinks(browser, out);
  } finally {
    await browser.close();
  }
  for (const [what, v] of out) console.log(`| ${what} | ${v} |`);
  process.exit(0);
}
if (process.argv.includes("--local")) {
  // Only the figures from 127.0.0.1 (the default runs everything).
} else {
  await phoneLinks(browser, out);
  await lighthouse(out);
  await installable(browser, out);
}
const server = await startServer();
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
  await page.waitForFunction(() => pimo.content.allIn(), { timeout: 60000 });
  await sleep(500);
  const all = bytes;
  await context.close();
  out.push(["navigation to the loading screen's first paint", ms(t.paint)]);
  out.push(["navigation to the title's first frame", ms(t.title)]);
  out.push(["navigation to the title taking a touch (served locally)", ms(ready)]);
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

  // The same on a slow phone: the CPU slowed 4x, three runs.
  const slow = [];
  for (let i = 0; i < 3; i++) slow.push(await webSceneChanges(browser, server.url, VIEWPORTS[0], 4));
  out.push(["longest frame of the game's own, title to map / map to a picture quiz, 2532x1170, CPU 4x",
    `${range(slow.map((w) => w.toMap.own), ms)} / ${range(slow.map((w) => w.toQuiz.own), ms)}`]);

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
