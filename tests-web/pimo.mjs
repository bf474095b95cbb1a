// Driving the web page: the script driver through pimo.command, touches at
// widgets' places, bounded waits that fail with what they were waiting for.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { SHOTS } from "./browser.mjs";

export const VIEWPORTS = [
  { name: "phone-844x390@3", width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true },
  { name: "phone-932x430@3", width: 932, height: 430, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true },
  { name: "tablet-1024x768@2", width: 1024, height: 768, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true },
  { name: "laptop-1280x800@1.5", width: 1280, height: 800, deviceScaleFactor: 1.5, isMobile: false, hasTouch: true, isLandscape: true },
];

// For `beforeLoad`: the page stays shown when another tab of the browser
// opens, as two windows side by side do (a headless browser hides a tab
// that another one opens over).
export function keepShown() {
  Object.defineProperty(Document.prototype, "hidden", { get: () => false, configurable: true });
  Object.defineProperty(Document.prototype, "visibilityState", { get: () => "visible", configurable: true });
  for (const t of ["visibilitychange", "pagehide", "freeze"]) window.addEventListener(t, (e) => e.stopImmediatePropagation(), true);
}

// A new page whose console lines are kept and whose console and page errors
// are gathered in `problems`; nothing loaded yet.
export async function gamePage(context) {
  const page = await context.newPage();
  const game = { page, problems: [], console: [] };
  page.on("console", (m) => {
    game.console.push(`${m.type()}: ${m.text()}`);
    if (m.type() === "error") game.problems.push(`console: ${m.text()}`);
  });
  page.on("pageerror", (e) => game.problems.push(`page error: ${e.message}`));
  return game;
}

// Opens the game in a page of its own; `problems` gathers console errors,
// page errors and failed requests for the test to check. `beforeLoad` runs in
// the page before any of its own scripts (to take a browser feature away).
export async function openGame(context, url, viewport, query = "?driver=1&seed=7", { beforeLoad } = {}) {
  const game = await gamePage(context);
  const page = game.page;
  page.on("requestfailed", (r) => game.problems.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.setViewport(viewport);
  await page.goto(url + query, { waitUntil: "load", timeout: 60000 });
  await waitStarted(game);
  return game;
}

// Until the game has drawn its first frame, or the page has given up.
export async function waitStarted(game, timeout = 90000) {
  let failed;
  try {
    await game.page.waitForFunction(() => window.pimo && (window.pimo.running || window.pimo.failed), { timeout, polling: 100 });
    failed = await game.page.evaluate(() => window.pimo.failed);
  } catch (e) {
    failed = `not within ${timeout} ms (${e.message})`;
  }
  if (failed) throw new Error(`the game did not start: ${failed}\n${game.console.slice(-20).join("\n")}`);
}

export async function cmd(game, line) {
  const text = await game.page.evaluate((l) => window.pimo.command(l), line);
  const answer = JSON.parse(text);
  if (answer && answer.error) throw new Error(`${line}: ${answer.error}`);
  return answer;
}

export const scene = async (game) => (await cmd(game, "scene")).scene;
export const screen = async (game) => (await cmd(game, "state")).Screen;
export const wait = (game, s) => cmd(game, `wait ${s}`);

// Steps game time until the scene is `name`, at most `limit` seconds of it.
export async function untilScene(game, name, limit, step = 0.1) {
  let now;
  for (let t = 0; t <= limit; t += step) {
    now = await scene(game);
    if (now === name) return;
    await wait(game, step);
  }
  throw new Error(`not on ${name} after ${limit} s of game time (on ${now})`);
}

// The page's point at the widget's centre, for a finger.
export async function pointAt(game, name) {
  const w = await cmd(game, `where ${name}`);
  if (!w.active) throw new Error(`${name} is not showing`);
  const box = await game.page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  return { x: box.x + w.x * box.w, y: box.y + w.y * box.h };
}

// A real touch on the widget's centre, then one frame so the game sees it.
export async function touch(game, name) {
  const { x, y } = await pointAt(game, name);
  await game.page.touchscreen.tap(x, y);
  // The touch's events are in the page's queue once tap() returns; the next
  // command hands them to the game before it steps.
  await cmd(game, "frames 1");
}

export async function shot(game, name) {
  mkdirSync(SHOTS, { recursive: true });
  const file = join(SHOTS, `${name}.png`);
  // A frame drawn from the state the driver left, then the picture.
  await game.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await game.page.screenshot({ path: file, captureBeyondViewport: false });
  return file;
}

export async function gameErrors(game) {
  return (await cmd(game, "errors")).errors;
}

// Neither the game's scenes nor the page said anything went wrong.
export async function assertClean(game) {
  assert.deepEqual(await gameErrors(game), []);
  assert.deepEqual(game.problems, [], game.problems.join("\n"));
}

// Steps the title until it offers its start button: its loading bar waits
// for the content still streaming in, which arrives in real time.
export async function untilTitleReady(game, limitMs = 60000) {
  const end = Date.now() + limitMs;
  for (;;) {
    if ((await screen(game)).MyProcess === "Standby") return;
    if (Date.now() > end) {
      const got = await game.page.evaluate(() => Module.pimoContent && Module.pimoContent.progress);
      throw new Error(`the title did not offer its button within ${limitMs} ms (content arrived: ${got})`);
    }
    await wait(game, 0.1);
    await new Promise((r) => setTimeout(r, 10));
  }
}

// Answers the parents' gate as a grown-up reads it: the numbers written as
// words in its question, touched in that order.
// From the title, by touch, to the map with its settings panel open.
export async function openSettingsFromTitle(game) {
  await untilTitleReady(game);
  await touch(game, "StartButton");
  await untilScene(game, "Scene_Menu", 3);
  await wait(game, 0.8); // the map's opening
  await touch(game, "BtnSetting");
  await wait(game, 0.5);
}

export async function passParentGate(game) {
  await wait(game, 0.35); // the box grows in
  const question = (await cmd(game, "get Gate.Question")).text || "";
  const words = "一二三四五六七八九";
  const numbers = [...question.slice(question.lastIndexOf("：") + 1)].map((c) => words.indexOf(c) + 1).filter((n) => n > 0);
  if (numbers.length !== 3) throw new Error(`no three numbers in the gate's question: ${question}`);
  for (const n of numbers) await touch(game, `Gate.Num${n}`);
}
