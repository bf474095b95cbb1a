// What the title opens, recorded from the desktop game: the web page's first
// packages hold exactly these files (web/title-files.txt), and the rest
// streams in behind the title. Every language and every hat the cat may wear
// there, the title's intro played and drawn; what only some languages open
// (a script's logo, its first glyphs) is marked with them, and comes in a
// package of their own.
//
//   node tests-web/title-files.mjs          writes web/title-files.txt
//   (PIMO_DESKTOP: the desktop game, default build/default/pimo)
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
export const DESKTOP = resolve(process.env.PIMO_DESKTOP || join(here, "..", "build", "default", "pimo"));
export const LIST = join(here, "..", "web", "title-files.txt");
export const LANGS = ["tw", "cn", "jp"];
const HATS = 33; // every value the cat's hat takes, 0 being none

// Every resource the title asks for, as {path, file, langs} ("" when not
// found; langs: the languages whose title asked for it).
export function recordTitle(desktop = DESKTOP) {
  const dir = mkdtempSync(join(tmpdir(), "pimo-title-files-"));
  const asked = new Map();
  try {
    for (const lang of LANGS) {
      const trace = join(dir, `${lang}.tsv`);
      const lines = [];
      for (let hat = 0; hat < HATS; hat++) lines.push(`setpref CatDeco ${hat}`, "start", "frames 2");
      // Its loading bar, then the whole intro to the button, drawn (labels
      // open their fonts when drawn).
      lines.push("wait 0.5", `shot ${join(dir, lang + "-bar.png")}`, "wait 6", `shot ${join(dir, lang + ".png")}`, "errors", "quit");
      const run = spawnSync(desktop, ["--headless", "--data-dir", join(dir, `data-${lang}`), "--lang", lang, "--script", "-"], {
        input: lines.join("\n") + "\n",
        env: { ...process.env, PIMO_TRACE_RESOURCES: trace },
        encoding: "utf8",
        timeout: 120000,
      });
      if (run.status !== 0) throw new Error(`${desktop} --lang ${lang}: exit ${run.status} ${run.error ?? ""}\n${run.stderr}`);
      const answers = run.stdout.split("\n").filter((l) => l.trim()).map((l) => JSON.parse(l));
      const errors = answers.filter((a) => a.error).map((a) => a.error);
      if (errors.length) throw new Error(`${desktop} --lang ${lang}: ${errors.join("\n")}`);
      // A broken title opens something else than the real one: say why, not that the list is old.
      const scene = answers.filter((a) => Array.isArray(a.errors)).flatMap((a) => a.errors);
      if (scene.length) throw new Error(`the title has scene errors (--lang ${lang}):\n${scene.join("\n")}`);
      for (const line of readFileSync(trace, "utf8").split("\n")) {
        if (!line) continue;
        const [path, file = ""] = line.split("\t");
        if (!asked.has(path)) asked.set(path, { path, file, langs: [] });
        if (!asked.get(path).langs.includes(lang)) asked.get(path).langs.push(lang);
      }
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
  return [...asked.values()];
}

// The lines of web/title-files.txt (comments and blank lines left out):
// FILE, or for a face too big to come first, "FILE | GLYPHS", the glyphs the
// title shows with it before the whole face is in, or "FILE -> PACKAGE", a
// file the title does without for a moment, in that later package. A line
// that starts "[LANG ...] " is what only those languages' title opens.
export function readLines(file = LIST) {
  return readFileSync(file, "utf8")
    .split("\n")
    .filter((l) => l.trim() && !l.startsWith("#"));
}
const tagged = (l) => /^\[([a-z ]+)\] (.*)$/.exec(l);
// The languages a line is for (every one when it says none), and the line without them.
const langsOf = (l) => (tagged(l) ? tagged(l)[1].split(" ") : LANGS);
const untagged = (l) => (tagged(l) ? tagged(l)[2] : l);
const nameOf = (l) => untagged(l).split(" -> ")[0].split(" | ")[0].trim();
// Every file of the list, or only those the title opens in this language.
const linesFor = (lang, file) => readLines(file).filter((l) => !lang || langsOf(l).includes(lang));
export const readList = (lang, file = LIST) => linesFor(lang, file).map(nameOf);
// The files the title does without for a moment.
export const later = (file = LIST) => readLines(file).filter((l) => l.includes(" -> ")).map(nameOf);
// What the title's first packages hold for those lines in this language (or
// in every one), without extensions (a picture may go as another kind): a
// face cut down goes as FILE_first.
export const firstPackage = (lang, file = LIST) =>
  linesFor(lang, file)
    .filter((l) => !l.includes(" -> "))
    .map((l) => {
      const [name, glyphs] = untagged(l).split(" | ");
      return name.trim().replace(/\.[a-z]+$/, "") + (glyphs ? "_first" : "");
    });

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  if (!existsSync(DESKTOP)) {
    console.error(`no desktop game at ${DESKTOP} (cmake --build --preset default)`);
    process.exit(1);
  }
  const asked = recordTitle();
  const missing = asked.filter((r) => !r.file);
  if (missing.length) console.error(`asked for but not in Resources/: ${missing.map((r) => r.path).join(", ")}`);
  const langs = new Map();
  for (const r of asked.filter((r) => r.file)) langs.set(r.file, [...new Set([...(langs.get(r.file) || []), ...r.langs])]);
  const files = [...langs.keys()].sort();
  // A face's glyphs and a later package, written by hand, stay with it.
  const kept = new Map(existsSync(LIST) ? readLines().map((l) => [nameOf(l), untagged(l)]) : []);
  const line = (f) => {
    const only = LANGS.filter((l) => langs.get(f).includes(l));
    return (only.length < LANGS.length ? `[${only.join(" ")}] ` : "") + (kept.get(f) ?? f);
  };
  writeFileSync(
    LIST,
    "# What the title opens, in every language and with every hat: the web page's\n" +
      "# first content packages. Made by `node tests-web/title-files.mjs`; the web\n" +
      "# tests fail when the title opens anything else. `FILE | GLYPHS`: only those\n" +
      "# glyphs of the face come first (as FILE_first), the whole face streams.\n" +
      "# `FILE -> PACKAGE`: the title does without it for a moment (a hat a new\n" +
      "# player does not wear, music heard only after the first touch); it comes\n" +
      "# in that package, right behind. `[LANG ...] FILE`: only the title in\n" +
      "# those languages opens it (a script's logo); it comes in a package of\n" +
      "# theirs, which the page fetches first only for them.\n" +
      files.map(line).join("\n") + "\n",
  );
  console.log(`${files.length} files in ${LIST}`);
}
