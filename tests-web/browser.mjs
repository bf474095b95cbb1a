// Debian's Chromium, headless, through puppeteer-core; and the page served
// from the build's site folder on 127.0.0.1.
import { before, after } from "node:test";
import { mkdtempSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";
import { serve } from "../web/serve.mjs";

const here = dirname(fileURLToPath(import.meta.url));
export const SITE = resolve(process.env.PIMO_WEB_SITE || join(here, "..", "build", "web", "site"));
export const SHOTS = resolve(process.env.PIMO_WEB_SHOTS || join(here, "..", "build", "web", "shots"));

function chromiumPath() {
  for (const p of [process.env.PIMO_CHROMIUM, "/usr/bin/chromium", "/usr/lib/chromium/chromium"]) if (p && existsSync(p)) return p;
  throw new Error("Debian's chromium is not installed (scripts/setup-web installs it)");
}

// One browser and one local server for a test file, started before its
// tests and closed after them: site.browser, site.server.
export function useSite() {
  const site = {};
  before(async () => {
    site.server = await startServer();
    site.browser = await launch();
  });
  after(async () => {
    await site.browser?.close();
    site.server?.close();
  });
  return site;
}

export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), "pimo-chromium-"));
  const args = [
    "--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
    "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--autoplay-policy=user-gesture-required",
    "--disable-features=Translate,MediaRouter", "--mute-audio",
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, args, protocolTimeout: 120000,
    ignoreDefaultArgs: ["--headless", "--enable-automation"], userDataDir: profile,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close().catch(() => {});
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// `onRequest(path)` sees every request first and may hold it back; `dir`
// serves another copy of the site.
export async function startServer({ dir = SITE, onRequest, pace } = {}) {
  if (!existsSync(join(dir, "index.html"))) throw new Error(`no web build in ${dir} (cmake --build --preset web)`);
  const server = await serve(dir, 0, "127.0.0.1", { onRequest, pace });
  server.url = `http://127.0.0.1:${server.address().port}/`;
  return server;
}
