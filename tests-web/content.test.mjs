// The page's download line (web/js/content.js) on its own, with a fetch
// that answers only when told: what the game asks for starts at once, even
// while a package from the background hangs on the line, and what the title
// waits for is never shared with the background.
import { test } from "node:test";
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { Content, forLanguage } from "../web/js/content.js";

const pkg = (name, extra = {}) => {
  const body = Buffer.from(`the bytes of ${name}`);
  return {
    name, file: `${name}.pkg`, bytes: body.length, sha256: createHash("sha256").update(body).digest("hex"),
    first: false, title: false, files: [[`Words/${name}.txt`, 0, body.length]], body, ...extra,
  };
};

// A fetch that records what was asked and answers a package only once released.
function line() {
  const asked = [];
  const release = new Map();
  const fetch = (url) =>
    new Promise((resolve) => {
      const name = url.replace(/^packages\/|\.pkg$/g, "");
      asked.push(name);
      release.set(name, () => resolve(new Response(index.packages.find((p) => p.name === name).body)));
    });
  let index;
  return { asked, fetch, let: (name) => release.get(name)(), use: (i) => (index = i) };
}

const settle = () => new Promise((r) => setTimeout(r, 20));

test("what the game needs starts at once and first, though a background package hangs", async () => {
  const l = line();
  const index = { packages: [pkg("start", { first: true, title: true }), pkg("stage-2"), pkg("stage-3"), pkg("stage-40")], scenes: {} };
  l.use(index);
  const saved = globalThis.fetch;
  globalThis.fetch = l.fetch;
  try {
    const c = new Content(index);
    c.start();
    await settle();
    assert.deepEqual(l.asked, ["start"], "the title's package alone on the line");
    l.let("start");
    await settle();
    assert.deepEqual(l.asked, ["start"], "the background shares the line with the WebAssembly");
    c.titleWaitsNoMore();
    await settle();
    assert.deepEqual(l.asked, ["start", "stage-2"], "then the background, one at a time");
    // stage-2 hangs; the game asks for stage 3, next in line anyway.
    assert.ok(c.need(JSON.stringify({ files: ["Words/stage-3"] })) < 1);
    await settle();
    assert.deepEqual(l.asked, ["start", "stage-2", "stage-3"]);
    assert.ok(c.need(JSON.stringify({ files: ["Words/stage-3"] })) < 1, "asking again changes nothing");
    await settle();
    assert.equal(l.asked.length, 3, "nothing else starts while stage 3 is waited for");
    l.let("stage-3");
    await settle();
    c.mount({ mkdirTree() {}, writeFile() {} });
    await c.whenIn(["stage-3"]);
    assert.equal(c.need(JSON.stringify({ files: ["Words/stage-3.txt"] })), 1);
    // The game looks again at what it still waits to show when this moves.
    assert.equal(c.api.arrived, 2, "the title's package and stage 3's unpacked");
    assert.deepEqual(["Words/stage-3", "Words/stage-40"].map(c.api.arriving), [false, true]);
    // The game asks for stage 40, at the end of the line: it goes first.
    assert.ok(c.need(JSON.stringify({ files: ["Words/stage-40"] })) < 1);
    await settle();
    assert.deepEqual(l.asked, ["start", "stage-2", "stage-3", "stage-40"]);
  } finally {
    globalThis.fetch = saved;
  }
});

// The round's screen first, then what its questions need; how long that
// will take is known only while the line moves and the package has begun.
test("what a screen plays on comes behind what it opens with, and its arrival is estimated from the line", async () => {
  const l = line();
  const index = {
    packages: [pkg("start", { first: true, title: true }), pkg("stage-1"), pkg("quiz"), pkg("quiz-round")],
    scenes: { Scene_Quiz: ["quiz"] },
    playing: { Scene_Quiz: ["quiz-round"] },
  };
  l.use(index);
  const saved = globalThis.fetch;
  globalThis.fetch = l.fetch;
  try {
    const c = new Content(index);
    c.mount({ mkdirTree() {}, writeFile() {} });
    c.start();
    await settle();
    l.let("start");
    await settle();
    const ask = JSON.stringify({ files: ["Words/stage-1"], scene: "Scene_Quiz", play: true });
    assert.ok(c.need(ask) < 1);
    await settle();
    assert.deepEqual(l.asked, ["start", "quiz", "stage-1"], "what it plays on shares the line with what it opens with");
    // Nothing has come over the line for a second: when anything comes is not known.
    await new Promise((r) => setTimeout(r, 1100));
    assert.equal(c.eta(ask), Infinity, "the line stalled");
    l.let("quiz");
    l.let("stage-1");
    await c.whenIn(["quiz", "stage-1"]);
    assert.ok(c.need(ask) < 1);
    await settle();
    assert.deepEqual(l.asked, ["start", "quiz", "stage-1", "quiz-round"]);
    const soon = c.eta(ask);
    assert.ok(soon >= 0 && soon < 1, `${soon} s for a few bytes on a line that just moved`);
    await new Promise((r) => setTimeout(r, 400));
    assert.equal(c.eta(ask), Infinity, "asked for and not begun to arrive: not known");
    l.let("quiz-round");
    await c.whenIn(["quiz-round"]);
    assert.equal(c.eta(ask), 0);
    assert.equal(c.need(ask), 1);
  } finally {
    globalThis.fetch = saved;
  }
});

// The index as packed: each script's title art, then the screens and faces.
const packed = () => ({
  packages: [
    pkg("start", { first: true, title: true }),
    pkg("start-tw", { first: true, title: true, langs: ["tw", "jp"] }),
    pkg("start-cn", { first: true, title: true, langs: ["cn"] }),
    pkg("route", { title: true }), pkg("map"), pkg("face-tc-round"), pkg("stage-1"), pkg("face-tc"),
    pkg("face-sc-round"), pkg("face-sc"), pkg("hats"),
  ],
  scenes: {},
});

test("a player's page fetches its script's title art first and the other scripts' behind their face", () => {
  const CASES = [
    { lang: "tw", order: "start start-tw route map face-tc-round stage-1 face-tc face-sc-round face-sc start-cn hats", first: "start start-tw" },
    { lang: "jp", order: "start start-tw route map face-tc-round stage-1 face-tc face-sc-round face-sc start-cn hats", first: "start start-tw" },
    { lang: "cn", order: "start start-cn route map face-sc-round stage-1 face-sc face-tc-round face-tc start-tw hats", first: "start start-cn" },
  ];
  for (const c of CASES) {
    const index = packed();
    const mine = forLanguage(index, c.lang);
    assert.equal(mine.packages.map((p) => p.name).join(" "), c.order, c.lang);
    assert.equal(mine.packages.filter((p) => p.first).map((p) => p.name).join(" "), c.first, c.lang);
    assert.equal(mine.packages.filter((p) => p.title).map((p) => p.name).join(" "), c.first + " route", c.lang);
    // The index as fetched stays as it was (the service worker's list and a later look at it).
    assert.deepEqual(index, packed(), c.lang);
  }
});
