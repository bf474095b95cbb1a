// What the map and the first round open, recorded from the desktop game as
// the title's list is (title-files.mjs): a new player taps the title's
// START, waits on the map, opens stage 1's start menu, picks a way of
// playing, taps START and plays until the round's first question. The web
// page's "map" package holds what the map opens (and every small file code
// may open at any moment), "quiz" what the round's opening shows and plays
// (PIMO_TRACE_SHOWN: from the loading screen to the first question's
// entrance), "quiz-round" the rest of what the round opens, and the rest of
// what every screen shares comes behind the round (web/need-files.txt).
//
//   node tests-web/need-files.mjs          writes web/need-files.txt
//   (PIMO_DESKTOP: the desktop game, default build/default/pimo)
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve, dirname } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { DESKTOP } from "./title-files.mjs";

const here = dirname(fileURLToPath(import.meta.url));
export const NEEDS = join(here, "..", "web", "need-files.txt");
const LANGS = ["tw", "cn"];
// The start menu's ways of playing a stage: the picture round first (a new
// player's), then the others, each a round of its own.
const MODES = ["BtnMode1", "BtnMode2", "BtnMode3", "BtnMode4"];
// "map-shown" is what the map shows and plays; "map" what else it opens.
export const PHASES = ["map-shown", "map", "intro", "round"];

// The desktop game under the driver, one command at a time.
function driver(args, env) {
  const p = spawn(DESKTOP, args, { env, stdio: ["pipe", "pipe", "pipe"] });
  const waiting = [];
  let stderr = "";
  p.stderr.on("data", (d) => (stderr += d));
  createInterface({ input: p.stdout }).on("line", (line) => {
    if (line.trim()) waiting.shift()?.ok(JSON.parse(line));
  });
  p.on("exit", (code) => {
    for (const w of waiting.splice(0)) w.fail(new Error(`${DESKTOP} ended (${code}): ${stderr}`));
  });
  const run = (line) =>
    new Promise((ok, fail) => {
      waiting.push({ ok, fail });
      p.stdin.write(line + "\n");
    });
  run.end = () =>
    new Promise((r) => {
      p.on("exit", r);
      p.stdin.end("quit\n");
    });
  return run;
}

async function until(run, ok, what, seconds = 30) {
  for (let i = 0; i < seconds * 10; i++) {
    if (ok(await run("state"))) return;
    await run("wait 0.1");
  }
  throw new Error(`${what}: not within ${seconds} game seconds`);
}

// One new player's way from the title to a round's first question (and, in
// the picture round, its answer):
// {phase: [{path, file}]}, each file under the phase that first opened it.
async function playOnce(dir, lang, mode) {
  const trace = join(dir, `${lang}-${mode}.tsv`);
  const shownTrace = join(dir, `${lang}-${mode}-shown.tsv`);
  const run = driver(["--headless", "--data-dir", join(dir, `data-${lang}-${mode}`), "--lang", lang, "--seed", "7", "--script", "-"], {
    ...process.env,
    PIMO_TRACE_RESOURCES: trace,
    PIMO_TRACE_SHOWN: shownTrace,
  });
  const read = (file) => (existsSync(file) ? readFileSync(file, "utf8").split("\n").filter(Boolean) : []);
  const lines = () => read(trace);
  const standby = (st) => st.Screen?.MyProcess === "Standby";
  const check = async (where) => {
    const errors = (await run("errors")).errors ?? [];
    if (errors.length) throw new Error(`${where} has scene errors (--lang ${lang}, ${mode}):\n${errors.join("\n")}`);
  };
  const out = {};
  try {
    await run("start");
    await until(run, standby, "the title");
    const title = lines().length;
    const shownTitle = read(shownTrace).length;
    await run("tap StartButton");
    await until(run, (st) => st.Screen?.scene === "Scene_Menu" && standby(st), "the map");
    // The map standing by, drawn (labels open their faces when drawn), and
    // stage 1's start menu with the way of playing picked.
    await run("wait 3");
    await run(`shot ${join(dir, "map.png")}`);
    // What a child tries first there: the settings panel and its tabs, and
    // the start menu closed and opened again.
    for (const line of ["tap BtnSetting", "wait 0.6", "tap Set.Tab2", "wait 0.3", "tap Set.Close", "wait 0.6"]) await run(line);
    for (const line of ["tap StageBtns0", "wait 0.6", "tap StartClose", "wait 0.6"]) await run(line);
    await run("tap StageBtns0");
    await run("wait 0.6");
    await run(`tap ${mode}`);
    await run("wait 0.6");
    await run(`shot ${join(dir, "menu.png")}`);
    await check("the map");
    const map = lines().length;
    const shownFrom = read(shownTrace).length;
    await run("tap StartBtn");
    await until(run, (st) => st.Screen?.scene === "Scene_Loading", "the loading screen", 10);
    await run(`shot ${join(dir, "loading.png")}`);
    await until(run, (st) => /^Scene_GameMode/.test(st.Screen?.scene ?? ""), "the round's screen");
    // Frame by frame to the end of its opening: what it showed and played
    // until its first question starts coming in.
    for (let f = 0; (await run("state")).Screen?.Intro !== false; f++) {
      if (f > 60 * 10) throw new Error(`the round's opening (--lang ${lang}, ${mode}): not over within 10 game seconds`);
      await run("frames 1");
    }
    const shown = read(shownTrace).slice(shownFrom);
    await until(run, (st) => st.Screen?.MyProcess === "Question", "the first question");
    await run("wait 0.5");
    await run(`shot ${join(dir, "round.png")}`);
    if (mode === "BtnMode1") {
      // The first answer's sound, right in one script and wrong in the other.
      const { AnswerId } = (await run("state")).Screen;
      for (let k = 0; k < 120 && (await run(`get AnswerBtn${AnswerId}`)).scale?.[1] < 0.99; k++) await run("frames 1");
      await run(`tap AnswerBtn${lang === LANGS[0] ? AnswerId : (AnswerId + 1) % 4}`);
      await run("wait 0.5");
    }
    await check("the round");
    const all = lines();
    const rows = (from, to) => all.slice(from, to).map((l) => ({ path: l.split("\t")[0], file: l.split("\t")[1] ?? "" }));
    out["map-shown"] = read(shownTrace).slice(shownTitle, shownFrom).map((l) => ({ path: l.split("\t")[0], file: l.split("\t")[1] ?? "" }));
    out.map = rows(title, map);
    out.intro = shown.map((l) => ({ path: l.split("\t")[0], file: l.split("\t")[1] ?? "" }));
    out.round = rows(map, all.length);
  } finally {
    await run.end();
  }
  return out;
}

// Every phase's files over both scripts and every way of playing, a file
// under the earliest phase that opened it.
export async function recordNeeds() {
  const dir = mkdtempSync(join(tmpdir(), "pimo-need-files-"));
  const got = Object.fromEntries(PHASES.map((p) => [p, new Map()]));
  try {
    for (const lang of LANGS)
      for (const mode of MODES) {
        const phases = await playOnce(dir, lang, mode);
        for (const p of PHASES) for (const r of phases[p]) if (!got[p].has(r.path)) got[p].set(r.path, r);
      }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
  const seen = new Set();
  const out = {};
  for (const p of PHASES) {
    out[p] = [...got[p].values()].filter((r) => !seen.has(r.path));
    for (const r of out[p]) seen.add(r.path);
  }
  return out;
}

// {phase: [FILE]} of web/need-files.txt.
export function readNeeds(file = NEEDS) {
  const out = Object.fromEntries(PHASES.map((p) => [p, []]));
  let phase = null;
  for (const line of readFileSync(file, "utf8").split("\n")) {
    if (!line.trim() || line.startsWith("#")) continue;
    const m = /^\[([\w-]+)\]$/.exec(line.trim());
    if (m) phase = m[1];
    else if (phase) (out[phase] ??= []).push(line.trim());
  }
  return out;
}

// The files of each phase, each once, under its earliest phase.
export const filesOf = (needs) => {
  const seen = new Set();
  return Object.fromEntries(
    PHASES.map((p) => {
      const files = [...new Set(needs[p].filter((r) => r.file).map((r) => r.file))].filter((f) => !seen.has(f)).sort();
      for (const f of files) seen.add(f);
      return [p, files];
    }),
  );
};

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  if (!existsSync(DESKTOP)) {
    console.error(`no desktop game at ${DESKTOP} (cmake --build --preset default)`);
    process.exit(1);
  }
  const needs = await recordNeeds();
  const missing = PHASES.flatMap((p) => needs[p].filter((r) => !r.file).map((r) => r.path));
  if (missing.length) console.error(`asked for but not in Resources/: ${missing.join(", ")}`);
  const files = filesOf(needs);
  writeFileSync(
    NEEDS,
    "# What a new player's map and first round open, beyond what the title\n" +
      "# opened, in both scripts and every way of playing stage 1: `[map-shown]`\n" +
      "# what the map shows and plays from the title's START to stage 1's start\n" +
      "# menu, `[map]` what else it opens by then, `[intro]` what the round's\n" +
      "# opening shows and plays from its START until the first question comes\n" +
      "# in, `[round]` what else it opens up to the first question and its\n" +
      "# answer. Made by `node tests-web/need-files.mjs`. The map's package holds\n" +
      "# the first, `map-soon` (behind the round's screen) the second, the round's\n" +
      "# screen the third, the package right behind it the fourth; the rest of\n" +
      "# what every screen shares comes behind the round.\n" +
      PHASES.map((p) => `[${p}]\n` + files[p].join("\n") + "\n").join(""),
  );
  console.log(PHASES.map((p) => `${files[p].length} ${p}`).join(", ") + ` files in ${NEEDS}`);
}
