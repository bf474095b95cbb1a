// The art the web page's manifest offers for installing: a maskable icon
// (the cat inside the middle 80 %, which every launcher's mask keeps, on the
// page's sky colour) and two screenshots of the game on a phone. Drawn by
// Debian's Chromium from web/icon.svg and the web build.
//
//   node tools/install-art.mjs      (after scripts/test-web has built the page)
import { readFileSync, writeFileSync, mkdtempSync, rmSync } from "node:fs";
import { spawnSync } from "node:child_process";
import { tmpdir } from "node:os";
import { join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const { launch, startServer } = await import(join(root, "tests-web", "browser.mjs"));
const { openGame, wait, untilScene, untilTitleReady, touch } = await import(join(root, "tests-web", "pimo.mjs"));

const browser = await launch();
const server = await startServer();
const tmp = mkdtempSync(join(tmpdir(), "pimo-install-art-"));
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 512, height: 512 });
  const svg = readFileSync(join(root, "web", "icon.svg"), "utf8");
  await page.setContent(
    `<body style="margin:0;width:512px;height:512px;background:#7cc7f0;display:flex;align-items:center;justify-content:center">` +
      `<div style="width:330px;height:330px">${svg.replace("<svg ", '<svg style="width:100%;height:100%" ')}</div></body>`,
  );
  await page.screenshot({ path: join(root, "web", "icon-maskable-512.png") });
  await page.close();

  // The title and the map, as a phone held sideways shows them.
  const context = await browser.createBrowserContext();
  const phone = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };
  const game = await openGame(context, server.url, phone, "?driver=1&seed=7&lang=tw&sw=0");
  await untilTitleReady(game);
  await wait(game, 1);
  const webp = async (name) => {
    const png = join(tmp, name + ".png");
    await game.page.screenshot({ path: png });
    const r = spawnSync("cwebp", ["-quiet", "-q", "80", png, "-o", join(root, "web", name + ".webp")]);
    if (r.status !== 0) throw new Error("cwebp: " + r.stderr);
  };
  await webp("screenshot-title");
  await touch(game, "StartButton");
  await untilScene(game, "Scene_Menu", 3);
  await wait(game, 1.5);
  await webp("screenshot-map");
  await context.close();
} finally {
  await browser.close();
  server.close();
  rmSync(tmp, { recursive: true, force: true });
}
writeFileSync(1, "web/icon-maskable-512.png, web/screenshot-title.webp, web/screenshot-map.webp\n");
