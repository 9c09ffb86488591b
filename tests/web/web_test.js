// The browser test: the built page (build-web/) in headless Chromium, played
// by keys and clicks as a user plays it, its emulated picture compared with
// the headless machine's after the same inputs; the speaker, the browser keys
// the page keeps for itself, the page's idle load and its responsiveness
// while the computer thinks.
//
//   node web_test.js    (ZORB_WEB_DIR, ZORB_HEADLESS and CHROMIUM override the defaults;
//                        ZORB_WEB_ONLY=text runs the tests whose names hold it)
"use strict";

const test = require("node:test");
const assert = require("node:assert");
const path = require("path");
const fs = require("fs");
const puppeteer = require("puppeteer-core");
const h = require("./harness");

const ROOT = path.resolve(__dirname, "../..");
const WEB_DIR = path.resolve(process.env.ZORB_WEB_DIR || path.join(ROOT, "build-web"));
const HEADLESS = path.resolve(process.env.ZORB_HEADLESS || path.join(ROOT, "build/bin/zorb-headless"));

// Generous bounds for a slow, busy two-core machine.
const LOAD_MS = 60000;
const IDLE_MS = 60000;

// A test of the page; ZORB_WEB_ONLY=text skips those whose names lack the text.
function pageTest(name, timeout, fn) {
  const only = process.env.ZORB_WEB_ONLY;
  test(name, { timeout, skip: only && !name.includes(only) ? "ZORB_WEB_ONLY" : false }, fn);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- the page ------------------------------------------------------------------

// Resolves once the program has waited for input with an empty keyboard
// queue at several looks in a row.
async function waitIdle(page, timeout = IDLE_MS) {
  const until = Date.now() + timeout;
  let seen = 0;
  while (Date.now() < until) {
    seen = (await page.evaluate(() => window.zorbTest.waiting())) ? seen + 1 : 0;
    if (seen >= 3) return;
    await sleep(100);
  }
  throw new Error("the page's program did not come to wait for input");
}

async function openGame(browser, url, viewport = { width: 1000, height: 780 }) {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.setViewport(viewport);
  await page.goto(url, { waitUntil: "load", timeout: LOAD_MS });
  await page.waitForFunction(() => window.zorbTest && window.zorbTest.ready(), { timeout: LOAD_MS });
  await waitIdle(page);
  return { page, errors };
}

// The emulated picture: { width, height, rgb: Uint32Array }.
async function pageFrame(page) {
  const f = await page.evaluate(() => window.zorbTest.frame());
  const indices = Buffer.from(f.pixels, "base64");
  const rgb = new Uint32Array(f.width * f.height);
  for (let i = 0; i < rgb.length; ++i) rgb[i] = f.rgb[indices[i] & 15] & 0xffffff;
  return { width: f.width, height: f.height, rgb };
}

// Pixels of `region` ({x, y, w, h}, default all) that differ, and their box.
function differences(a, b, region) {
  assert.strictEqual(a.width, b.width, "picture width");
  assert.strictEqual(a.height, b.height, "picture height");
  const r = region || { x: 0, y: 0, w: a.width, h: a.height };
  const first = [];
  let count = 0,
    x0 = Infinity,
    y0 = Infinity,
    x1 = -1,
    y1 = -1;
  for (let y = r.y; y < r.y + r.h; ++y)
    for (let x = r.x; x < r.x + r.w; ++x) {
      const i = y * a.width + x;
      if (a.rgb[i] === b.rgb[i]) continue;
      if (count < 3) first.push(`(${x}, ${y}) ${a.rgb[i].toString(16)} for ${b.rgb[i].toString(16)}`);
      ++count;
      x0 = Math.min(x0, x);
      y0 = Math.min(y0, y);
      x1 = Math.max(x1, x);
      y1 = Math.max(y1, y);
    }
  return { count, box: { x: x0, y: y0, w: x1 - x0 + 1, h: y1 - y0 + 1 }, first };
}

function assertSame(a, b, what, region) {
  const d = differences(a, b, region);
  assert.strictEqual(d.count, 0, `${what}: ${d.count} pixels differ within ${JSON.stringify(d.box)}, first ${d.first.join(", ")}`);
}

// The same, except that the board cursor may be in the other phase of its
// blink: whatever differs lies within one 48 x 48 board cell.
function assertSameButCursor(a, b, what) {
  const d = differences(a, b);
  if (d.count === 0) return;
  assert.ok(d.box.w <= 48 && d.box.h <= 48, `${what}: ${d.count} pixels differ within ${JSON.stringify(d.box)}`);
}

// The page position (CSS pixels) of the middle of emulated pixel (x, y): the
// picture fills the canvas's largest centred 4:3 rectangle.
async function pagePoint(page, x, y, modeW, modeH) {
  return page.evaluate(
    (x, y, modeW, modeH) => {
      const c = document.getElementById("screen");
      const r = c.getBoundingClientRect();
      const dpr = window.devicePixelRatio || 1;
      const W = Math.round(r.width * dpr),
        H = Math.round(r.height * dpr);
      let vw = W,
        vh = Math.floor((W * 3) / 4);
      if (vh > H) {
        vh = H;
        vw = Math.floor((H * 4) / 3);
      }
      const vx = Math.floor((W - vw) / 2),
        vy = Math.floor((H - vh) / 2);
      const px = vx + ((x + 0.5) * vw) / modeW,
        py = vy + ((y + 0.5) * vh) / modeH;
      return { x: r.left + px / dpr, y: r.top + py / dpr };
    },
    x,
    y,
    modeW,
    modeH
  );
}

// A click as quick as the headless machine's: the mouse driver keeps the
// press until one of the program's button reads has reported it, and the
// release at the next, so the program sees it as the headless machine's
// script gives it.
async function click(page, x, y) {
  const p = await pagePoint(page, x, y, 640, 480);
  await page.mouse.move(p.x, p.y);
  // Both go to the page at once, so the program cannot act on the press
  // before the release is on its way too.
  await Promise.all([page.mouse.down(), page.mouse.up()]);
}

// A click whose press and release reach the page in one task, as a
// touchpad's tap may give them: both before the program reads the mouse.
async function clickInOneTask(page, x, y) {
  const p = await pagePoint(page, x, y, 640, 480);
  await page.evaluate((x, y) => {
    const at = { clientX: x, clientY: y, button: 0, bubbles: true, cancelable: true };
    document.getElementById("screen").dispatchEvent(new MouseEvent("mousedown", { ...at, buttons: 1 }));
    window.dispatchEvent(new MouseEvent("mouseup", { ...at, buttons: 0 }));
  }, p.x, p.y);
}

async function press(page, keys) {
  for (const k of keys) {
    await page.keyboard.press(k);
    await sleep(60);
  }
}

// Runs a step; when it fails, the page's look is kept for the report.
async function step(page, name, fn) {
  try {
    await fn();
  } catch (e) {
    const file = path.join(require("os").tmpdir(), `zorb-web-${name}.png`);
    await page.screenshot({ path: file }).catch(() => {});
    e.message += ` (the page: ${file})`;
    throw e;
  }
}

// ---- the headless machine's pictures ---------------------------------------------

// One run of the headless game through the same inputs, with a snapshot at
// each point the page is compared.
const HEADLESS_SCRIPT = `idle
snap start
key v
idle
snap title
key F3
key F3
key F3
key F5
key F5
key F5
key -
idle
snap variant
key Space
idle
snap board
key 3
key Enter
key 7
wait 40
idle
snap reply1
click 176 186
idle
click 128 138
wait 40
idle
snap reply2
key Esc
idle
key Esc
idle
snap advert
`;

// Title screen regions without its changing tile border: the introduction
// and the settings line.
const TITLE_TEXT = { x: 40, y: 8 * 16, w: 560, h: 160 };
const VARIANT_LINE = { x: 40, y: 25 * 16, w: 580, h: 16 };

pageTest("the page against the headless machine", 900000, async (t) => {
  assert.ok(fs.existsSync(path.join(WEB_DIR, "index.html")), `no page in ${WEB_DIR} (make web)`);
  assert.ok(fs.existsSync(HEADLESS), `no ${HEADLESS} (make build)`);
  const snaps = h.runHeadless(HEADLESS, HEADLESS_SCRIPT);
  const want = (name) => h.readPng(path.join(snaps, name + ".png"));

  const { server, url } = await h.serve(WEB_DIR);
  const { browser, close } = await h.launch(puppeteer);
  try {
    const { page, errors } = await openGame(browser, url);

    await t.test("the start page, with the pointer hidden", () => step(page, "the-start-page-with-the-pointe", async () => {
      assertSame(await pageFrame(page), want("start"), "start page");
      assert.strictEqual(await page.evaluate(() => document.getElementById("screen").style.cursor), "none");
    }));

    await t.test("v chooses VGA; the title screen's texts and the variant keys", () => step(page, "v-chooses-vga-the-title-screen", async () => {
      await press(page, ["v"]);
      await waitIdle(page);
      // The title's rising sweep: 22 tones of one display frame each, timed
      // by the retrace signal, which the page's waits must not miss.
      const log = await page.evaluate(() => window.zorbTest.toneLog());
      // The sweep is the last run of 22 tones, each higher than the one
      // before (the start page's tones rise too, but only five of them).
      let first = -1;
      for (let i = log.length - 22; i >= 0 && first < 0; --i)
        if (log.slice(i + 1, i + 22).every((tone, k) => tone[2] > log[i + k][2])) first = i;
      assert.ok(first >= 0, `a sweep in ${JSON.stringify(log.slice(-30))}`);
      const ticks = log[first + 21][1] - log[first][0];
      const expected = (22 / 60) * 18.2065;
      console.log(`# the sweep lasted ${ticks.toFixed(2)} ticks (${expected.toFixed(2)} at 60 frames a second)`);
      console.log(`# its steps: ${log.slice(first, first + 22).map((t) => (t[1] - t[0]).toFixed(2)).join(" ")}`);
      // A wait that missed the signal's short pulse would take two frames.
      assert.ok(ticks > 0.85 * expected && ticks < 1.75 * expected, `the sweep lasted ${ticks} ticks`);
      const title = want("title");
      const f = await pageFrame(page);
      assertSame(f, title, "title text", TITLE_TEXT);
      assertSame(f, title, "settings line", VARIANT_LINE);
      // A 5 by 5 board with one man a side: the computer's answers below are
      // its only moves, so the pictures cannot depend on its thinking time.
      await press(page, ["F3", "F3", "F3", "F5", "F5", "F5", "-"]);
      await waitIdle(page);
      assertSame(await pageFrame(page), want("variant"), "settings line", VARIANT_LINE);
    }));

    await t.test("SPACE starts the game; the pointer shows over the board", () => step(page, "space-starts-the-game-the-poin", async () => {
      await press(page, ["Space"]);
      await waitIdle(page);
      assertSameButCursor(await pageFrame(page), want("board"), "board");
      assert.strictEqual(await page.evaluate(() => document.getElementById("screen").style.cursor), "default");
    }));

    await t.test("a move by keys and the computer's answer", () => step(page, "a-move-by-keys-and-the-compute", async () => {
      await press(page, ["3", "Enter", "7"]);
      await sleep(2500);
      await waitIdle(page);
      assertSameButCursor(await pageFrame(page), want("reply1"), "after the first moves");
    }));

    await moveByTwoPresses(t, page, want, TWO_PRESS_MOVES.clicks);

    await t.test("the speaker's tones reached the page's sound", () => step(page, "the-speaker-s-tones-reached-th", async () => {
      assert.ok((await page.evaluate(() => window.zorbTest.tones())) > 5, "tones played");
      assert.strictEqual(await page.evaluate(() => window.zorbTest.audioStarted()), true);
      // The sound card's blocks are filled a little after the tones.
      await page.waitForFunction(() => window.zorbTest.soundingBlocks() > 0, { timeout: 10000 });
    }));

    await t.test("ESC twice leads to the closing pages", () => step(page, "esc-twice-leads-to-the-closing", async () => {
      await press(page, ["Escape"]);
      await waitIdle(page);
      await press(page, ["Escape"]);
      await waitIdle(page);
      assertSame(await pageFrame(page), want("advert"), "first closing page");
    }));

    await t.test("the browser's own actions on the game's keys are prevented", () => step(page, "the-browser-s-own-actions-on-t", async () => {
      // Seen after the page's handler: whether it kept the browser's action.
      await page.evaluate(() => {
        window.keySeen = [];
        document.addEventListener("keydown", (e) => window.keySeen.push([e.key, e.defaultPrevented]));
      });
      // The closing page ignores these; SPACE (last) would continue it.
      const kept = ["F1", "F3", "F5", "F10", "Backspace", "Tab", "Enter", "ArrowDown", "PageDown", "Home", "/"];
      for (const k of kept) await page.keyboard.press(k);
      for (const letter of ["f", "l", "r", "s"]) {
        await page.keyboard.down("Control");
        await page.keyboard.press(letter);
        await page.keyboard.up("Control");
      }
      await page.keyboard.press("F12");
      await page.keyboard.press("Space");
      const seen = await page.evaluate(() => window.keySeen.filter((k) => k[0] !== "Control"));
      const expected = kept.map((k) => [k, true]).concat(["f", "l", "r", "s"].map((k) => [k, true]), [["F12", false], [" ", true]]);
      assert.deepStrictEqual(seen, expected, JSON.stringify(seen));
    }));

    await t.test("a reload starts the program afresh", () => step(page, "a-reload-starts-the-program-af", async () => {
      await page.reload({ waitUntil: "load", timeout: LOAD_MS });
      await page.waitForFunction(() => window.zorbTest && window.zorbTest.ready(), { timeout: LOAD_MS });
      await waitIdle(page);
      assertSame(await pageFrame(page), want("start"), "start page after the reload");
      assert.deepStrictEqual(errors, [], "errors in the page");
    }));
    await page.close();
  } finally {
    await close();
    server.close();
    fs.rmSync(snaps, { recursive: true, force: true });
  }
});

// ---- kept games ------------------------------------------------------------------

// VGA, the easy computer, White's man from 5,3 to 6,4 with the computer's
// answer, then the computer's moves for both sides.
const KEPT_GAME_KEYS = ["v", "Space", "-", "-", "-", "-", "1", "Enter", "7", "g", "g"];
const KEPT_GAME_SCRIPT =
  "idle\n" + KEPT_GAME_KEYS.map((k) => `key ${k}\nidle\n`).join("") + "snap played\nsave played\n";

// The same game but for what a game brought back starts without (the last
// search's report and messages in panel rows 5 to 13 and 21, the line below
// the board) and the cursor's blink.
function assertSameGame(a, b, what) {
  const blank = (f) => {
    const rgb = Uint32Array.from(f.rgb);
    for (let y = 0; y < f.height; ++y)
      for (let x = 0; x < f.width; ++x) {
        const row = Math.floor(y / 16) + 1;
        if (row === 30 || (x >= 8 * 51 && ((row >= 5 && row <= 13) || row === 21))) rgb[y * f.width + x] = 0;
      }
    return { width: f.width, height: f.height, rgb };
  };
  assertSameButCursor(blank(a), blank(b), what);
}

async function reloaded(page) {
  await page.waitForNavigation({ waitUntil: "load", timeout: LOAD_MS });
  await page.waitForFunction(() => window.zorbTest && window.zorbTest.ready(), { timeout: LOAD_MS });
  await waitIdle(page);
}

pageTest("a game kept in the page, resumed after a reload and opened from a file", 600000, async (t) => {
  const snaps = h.runHeadless(HEADLESS, KEPT_GAME_SCRIPT);
  const savedFile = path.join(snaps, "played.pdn");
  const saved = fs.readFileSync(savedFile, "latin1");
  const played = h.readPng(path.join(snaps, "played.png"));
  const { server, url } = await h.serve(WEB_DIR);
  const { browser, close } = await h.launch(puppeteer);
  try {
    const { page, errors } = await openGame(browser, url);
    const hidden = (id) => page.evaluate((id) => document.getElementById(id).hidden, id);

    await t.test("the game is kept after every move, as the headless machine writes it", () => step(page, "kept-game", async () => {
      assert.strictEqual(await hidden("save"), true, "no Save before a game");
      for (const k of KEPT_GAME_KEYS) {
        await press(page, [k]);
        await waitIdle(page);
      }
      // The page's board cursor blinks on the real clock.
      assertSameButCursor(await pageFrame(page), played, "the game played");
      assert.strictEqual(await page.evaluate(() => window.zorbGames.kept()), saved);
      assert.strictEqual(await page.evaluate(() => window.zorbGames.current()), saved);
      assert.strictEqual(await hidden("save"), false, "Save");
      assert.strictEqual(await hidden("resume"), true, "no Resume for the game being played");
    }));

    await t.test("Save downloads the game as a .pdn", () => step(page, "save-game", async () => {
      const downloads = fs.mkdtempSync(path.join(require("os").tmpdir(), "zorb-downloads-"));
      const cdp = await page.createCDPSession();
      await cdp.send("Page.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
      await page.click("#save");
      let files = [];
      for (let i = 0; i < 100 && !files.some((f) => f.endsWith(".pdn")); ++i) {
        await sleep(100);
        files = fs.readdirSync(downloads);
      }
      const file = files.find((f) => f.endsWith(".pdn"));
      assert.ok(file && /^zorbelmantiko-\d{4}(-\d\d){5}\.pdn$/.test(file), JSON.stringify(files));
      assert.strictEqual(fs.readFileSync(path.join(downloads, file), "latin1"), saved);
      fs.rmSync(downloads, { recursive: true, force: true });
    }));

    await t.test("after a reload Resume is offered and brings the game back", () => step(page, "resume-game", async () => {
      await Promise.all([reloaded(page), page.reload()]);
      assert.strictEqual(await hidden("resume"), false, "Resume");
      assert.strictEqual(await hidden("offer"), false, "the offer");
      await Promise.all([reloaded(page), page.click("#resume")]);
      assertSameGame(await pageFrame(page), played, "the game brought back");
      assert.strictEqual(await hidden("resume"), true, "Resume once the game is back");
      // Undo takes the last step back; the kept game follows.
      await press(page, ["u"]);
      await waitIdle(page);
      assert.notStrictEqual(await page.evaluate(() => window.zorbGames.kept()), saved);
    }));

    await t.test("Open takes a file of the headless machine's and starts with its game", () => step(page, "open-game", async () => {
      const picker = await page.$("#open-file");
      await Promise.all([reloaded(page), picker.uploadFile(savedFile)]);
      assertSameGame(await pageFrame(page), played, "the game opened");
      assert.strictEqual(await page.evaluate(() => window.zorbGames.kept()), saved);
    }));

    await t.test("a kept game that does not read goes aside and the program starts as usual", () => step(page, "bad-kept-game", async () => {
      await page.evaluate(() => localStorage.setItem("zorbelmantiko/last-game.pdn", '[GameType "22"]\n1. 9-13 *\n'));
      await Promise.all([reloaded(page), page.reload()]);
      await Promise.all([reloaded(page), page.click("#resume")]);
      assert.strictEqual(await page.evaluate(() => window.zorbGames.kept()), null);
      assert.strictEqual(await page.evaluate(() => localStorage.getItem("zorbelmantiko/last-game.pdn.bad")),
        '[GameType "22"]\n1. 9-13 *\n');
      assert.strictEqual(await hidden("game-note"), false, "the line that says why");
      assert.strictEqual((await pageFrame(page)).height, 400, "the start page, in text mode");
      await page.evaluate(() => localStorage.clear());
      assert.deepStrictEqual(errors, [], "errors in the page");
    }));
    await page.close();
  } finally {
    await close();
    server.close();
    fs.rmSync(snaps, { recursive: true, force: true });
  }
});

// What each key press gives the PC: printable characters from the key's
// text in any layout, the keypad and arrows as extended keys, F1 to F10,
// Ctrl with a letter, and nothing for what the PC keyboard has not.
const CTRL = 1,
  ALT = 2,
  SHIFT = 4,
  META = 8,
  ALTGR = 16;
const ext = (scan) => scan;
const chr = (c) => (typeof c === "string" ? c.charCodeAt(0) : c) * 256;
const KEY_CASES = [
  ["a", "KeyA", 0, chr("a")],
  ["A", "KeyA", SHIFT, chr("A")],
  ["+", "Equal", SHIFT, chr("+")],
  ["*", "NumpadMultiply", 0, chr("*")],
  ["é", "Digit2", 0, chr(130)],
  ["ß", "Minus", 0, chr(225)],
  ["€", "KeyE", ALTGR, -1],
  ["@", "KeyQ", ALTGR, chr("@")],
  ["@", "Digit2", CTRL | ALT, chr("@")],
  [" ", "Space", 0, chr(32)],
  ["Enter", "Enter", 0, chr(13)],
  ["Enter", "NumpadEnter", 0, chr(13)],
  ["Escape", "Escape", 0, chr(27)],
  ["Backspace", "Backspace", 0, chr(8)],
  ["Tab", "Tab", 0, chr(9)],
  ["F1", "F1", 0, ext(59)],
  ["F10", "F10", 0, ext(68)],
  ["F11", "F11", 0, -1],
  ["F1", "F1", SHIFT, -1],
  ["F5", "F5", CTRL, -1],
  ["a", "KeyA", CTRL, chr(1)],
  ["C", "KeyC", CTRL | SHIFT, chr(3)],
  ["t", "KeyT", CTRL, chr(20)],
  ["ф", "KeyA", CTRL, chr(1)],
  ["1", "Digit1", CTRL, -1],
  ["x", "KeyX", ALT, -1],
  ["v", "KeyV", META, -1],
  ["ArrowUp", "ArrowUp", 0, ext(72)],
  ["ArrowDown", "ArrowDown", 0, ext(80)],
  ["ArrowLeft", "ArrowLeft", 0, ext(75)],
  ["ArrowRight", "ArrowRight", 0, ext(77)],
  ["Home", "Numpad7", 0, ext(71)],
  ["PageUp", "Numpad9", 0, ext(73)],
  ["Clear", "Numpad5", 0, ext(76)],
  ["End", "End", 0, ext(79)],
  ["PageDown", "Numpad3", 0, ext(81)],
  ["Insert", "Numpad0", 0, ext(82)],
  ["Delete", "NumpadDecimal", 0, ext(83)],
  ["7", "Numpad7", 0, chr("7")],
  ["Shift", "ShiftLeft", SHIFT, -1],
  ["Dead", "BracketLeft", 0, -1],
  ["Unidentified", "", 0, -1],
  ["ab", "KeyA", 0, -1],
];

// A page driven by its own timers: the program's answers depend on no test
// input but the keys below.
// Quick taps, press and release in one task as a touchpad gives them, each
// on another empty square of the board: every one moves the cursor there
// (and tries a move, which the panel refuses), as in the window.
pageTest("every tap on the board whose press and release come in one task selects", 600000, async (t) => {
  const snaps = h.runHeadless(HEADLESS, "idle\nkey v\nidle\nkey Space\nidle\nsnap board\n");
  const board = h.readPng(path.join(snaps, "board.png"));
  const { server, url } = await h.serve(WEB_DIR);
  const { browser, close } = await h.launch(puppeteer);
  try {
    const { page } = await openGame(browser, url);
    await press(page, ["v"]);
    await waitIdle(page);
    await press(page, ["Space"]);
    await waitIdle(page);
    // Empty playable squares of the start position, away from the cursor's
    // 4,4; the board is turned, column 1 at the right and row 1 at the bottom.
    const squares = [[2, 4], [5, 5], [8, 4], [1, 5], [6, 4], [3, 5], [7, 5]];
    const cell = (c, r) => ({ x: 8 + (8 - c) * 48 + 4, y: 18 + (8 - r) * 48 + 4, w: 40, h: 40 });
    let selected = 0;
    for (let i = 0; i < 30; ++i) {
      const [c, r] = squares[i % 7];
      const at = cell(c, r);
      await clickInOneTask(page, at.x + 20, at.y + 20);
      // The cursor blinks: look a few times within a second.
      let seen = false;
      for (let look = 0; look < 12 && !seen; ++look) {
        await sleep(80);
        seen = differences(await pageFrame(page), board, at).count > 100;
      }
      if (seen) ++selected;
    }
    console.log(`# zero-gap taps that selected: ${selected} of 30`);
    assert.strictEqual(selected, 30);
  } finally {
    await close();
    server.close();
  }
});

pageTest("the computer thinks in the page without blocking it", 600000, async (t) => {
  const { server, url } = await h.serve(WEB_DIR);
  const { browser, close } = await h.launch(puppeteer);
  try {
    const { page } = await openGame(browser, url);

    await t.test("the key table", async () => {
      const got = [];
      for (const [key, code, mods] of KEY_CASES)
        got.push(await page.evaluate((k, c, m) => window.zorbTest.mapKey(k, c, m), key, code, mods));
      assert.deepStrictEqual(
        got.map((g, i) => [KEY_CASES[i][0], KEY_CASES[i][2], g]),
        KEY_CASES.map((c) => [c[0], c[2], c[3]])
      );
    });

    await t.test("the canvas keeps one pixel for each device pixel of the picture's box as the page resizes", async () => {
      for (const [w, h, dpr] of [
        [1000, 780, 1],
        [1500, 700, 1],
        [500, 900, 1],
        [1000, 780, 1.5],
      ]) {
        await page.setViewport({ width: w, height: h, deviceScaleFactor: dpr });
        await sleep(400);
        const c = await page.evaluate(() => {
          const canvas = document.getElementById("canvas");
          const r = canvas.getBoundingClientRect();
          const s = document.getElementById("screen").getBoundingClientRect();
          return { w: r.width, h: r.height, bw: canvas.width, bh: canvas.height, sw: s.width, sh: s.height, dpr: devicePixelRatio };
        });
        const where = `${w} x ${h} at ${dpr}: ${JSON.stringify(c)}`;
        // The browser scales nothing: the program draws the 4:3 view itself.
        assert.strictEqual(c.bw, Math.round(c.sw * c.dpr), `device pixels across at ${where}`);
        assert.strictEqual(c.bh, Math.round(c.sh * c.dpr), `device pixels down at ${where}`);
        assert.ok(Math.abs(c.w - c.sw) <= 1 && Math.abs(c.h - c.sh) <= 1, `fills the box at ${where}`);
      }
      await page.setViewport({ width: 1000, height: 780 });
    });

    await t.test("Alt+Enter switches fullscreen on and off, the button on", async () => {
      const full = () => page.evaluate(() => (document.fullscreenElement || {}).id || null);
      const altEnter = async () => {
        await page.keyboard.down("Alt");
        await page.keyboard.press("Enter");
        await page.keyboard.up("Alt");
      };
      await altEnter();
      await page.waitForFunction(() => document.fullscreenElement, { timeout: 10000 });
      assert.strictEqual(await full(), "screen");
      await altEnter();
      await page.waitForFunction(() => !document.fullscreenElement, { timeout: 10000 });
      await page.click("#fullscreen");
      await page.waitForFunction(() => document.fullscreenElement, { timeout: 10000 });
      assert.strictEqual(await full(), "screen");
      await altEnter();
      await page.waitForFunction(() => !document.fullscreenElement, { timeout: 10000 });
      // None of it reached the program: the start page still waits, in text mode.
      await waitIdle(page);
      assert.strictEqual((await pageFrame(page)).height, 400);
    });

    await t.test("the Keys button shows the on-screen keys, which give the program its keys", async () => {
      await page.click("#keys-button");
      await sleep(400);
      const l = await page.evaluate(() => {
        const box = (el) => {
          const r = el.getBoundingClientRect();
          return { x: r.left, y: r.top, w: r.width, h: r.height };
        };
        return { canvas: box(document.getElementById("canvas")), screen: box(document.getElementById("screen")),
                 keys: box(document.getElementById("keys")), view: { w: innerWidth, h: innerHeight } };
      });
      assert.ok(l.keys.w > 100 && l.keys.h > 100, `the keys show: ${JSON.stringify(l)}`);
      assert.ok(l.keys.x >= l.canvas.x + l.canvas.w - 0.5 && l.keys.x + l.keys.w <= l.view.w, `beside the picture: ${JSON.stringify(l)}`);
      // The start page takes SPACE for VGA.
      await page.click('#keys .cmd button[data-key=" "]');
      await waitIdle(page);
      assert.strictEqual((await pageFrame(page)).height, 480, "VGA's title screen");
      await page.click("#keys-button");
      await sleep(300);
      assert.ok(await page.evaluate(() => getComputedStyle(document.getElementById("keys")).display === "none"), "hidden again");
    });

    const cdp = await page.createCDPSession();
    await cdp.send("Performance.enable");
    // The share of one core that the page's thread is busy over `ms`.
    async function load(ms) {
      const busy = async () =>
        (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
      const b0 = await busy(),
        t0 = Date.now();
      await sleep(ms);
      return ((await busy()) - b0) / ((Date.now() - t0) / 1000);
    }

    await t.test("waiting for a key costs the page little", async () => {
      const startPage = await load(4000);
      await press(page, ["v", "F4", "Space"]);
      await waitIdle(page);
      const board = await load(4000);
      console.log(`# idle load: start page ${(startPage * 100).toFixed(1)} %, board ${(board * 100).toFixed(1)} % of a core`);
      // 5 % on an idle machine; a busy one stretches every task.
      assert.ok(startPage < 0.15 && board < 0.15, `idle load ${startPage}, ${board}`);
    });

    // Every drawing on the canvas from now on: its time, the picture's change
    // count, and whether a frame callback drew it.
    await page.evaluate(() => {
      window.canvasDraws = [];
      let inFrame = false;
      const raf = window.requestAnimationFrame;
      window.requestAnimationFrame = (f) =>
        raf((t) => {
          inFrame = true;
          try {
            f(t);
          } finally {
            inFrame = false;
          }
        });
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        if (this.canvas.id === "canvas")
          window.canvasDraws.push({ t: performance.now(), gen: Module._web_video_generation(), inFrame });
        return put.apply(this, args);
      };
    });
    const drawsFrom = (first) => page.evaluate((n) => window.canvasDraws.slice(n), first);
    const drawCount = () => page.evaluate(() => window.canvasDraws.length);
    // The program's rests (each a wake of the page when it ends) a second,
    // over `ms`.
    await page.evaluate(() => {
      window.programRests = 0;
      const rest = Module.zorbRest;
      Module.zorbRest = function (...args) {
        ++window.programRests;
        return rest.apply(this, args);
      };
    });
    const restsPerSecond = async (ms) => {
      const r0 = await page.evaluate(() => window.programRests);
      const t0 = Date.now();
      await sleep(ms);
      return ((await page.evaluate(() => window.programRests)) - r0) / ((Date.now() - t0) / 1000);
    };
    // The gaps between the drawings over `ms`, and the rests a second, told
    // in the log as `what` changed.
    const watchChanges = async (ms, what) => {
      const first = await drawCount();
      const rests = await restsPerSecond(ms);
      const draws = (await drawsFrom(first)).map((d) => d.t);
      const gaps = draws.slice(1).map((t, i) => t - draws[i]);
      console.log(`# ${what} after ${gaps.map((g) => g.toFixed(0)).join(" ")} ms; the program rested ${rests.toFixed(1)} times a second`);
      return { gaps, rests };
    };

    await t.test("the title's border changes at every other tick on the real clock; the page wakes for nothing else", async () => {
      await press(page, ["Escape"]);  // the board's game left for the title screen
      await sleep(1500);
      const { gaps, rests } = await watchChanges(3500, "the title's border changed");
      // A cell every 2 ticks (109.9 ms), after a retrace; a change to the
      // tile a cell had already shows nothing.
      const phase = (2 * 1000) / 18.2065;
      assert.ok(gaps.length >= 12, `${gaps.length + 1} drawings in 3.5 s`);
      for (const g of gaps) {
        const n = Math.max(1, Math.round(g / phase));
        assert.ok(Math.abs(g - n * phase) < 40, `a change after ${g.toFixed(1)} ms, not a multiple of ${phase.toFixed(1)}`);
      }
      // One for each phase, to its retrace, 9.1 a second; one to the tick
      // and one to the retrace would make it 18.2, a wake at every tick 27.
      assert.ok(rests < 13.5, `${rests.toFixed(1)} rests a second`);
      await press(page, ["Space"]);
      await waitIdle(page);
    });

    await t.test("the board cursor blinks every four ticks on the real clock; the page wakes for nothing else", async () => {
      // On and off for 4 ticks each (219.7 ms); each change waits for the
      // retrace and the canvas for the browser's frame, up to a frame each.
      const { gaps, rests } = await watchChanges(3500, "the cursor's blinks came");
      const period = (4 * 1000) / 18.2065;
      assert.ok(gaps.length >= 10, `${gaps.length + 1} drawings in 3.5 s`);
      for (const g of gaps) assert.ok(Math.abs(g - period) < 40, `a blink after ${g.toFixed(1)} ms, not ${period.toFixed(1)}`);
      // One for each blink, to its retrace, 4.6 a second; one to the tick
      // and one to the retrace would make it 9.1, a wake at every tick 23.
      assert.ok(rests < 7, `${rests.toFixed(1)} rests a second`);
    });

    await t.test("a key's effect is on the canvas in the turn the program shows it, not a frame later", async () => {
      // Each key with the change count at which the program, having read
      // it, next waits for input.
      const first = await drawCount();
      await page.evaluate(() => {
        window.keysSeen = [];
        window.addEventListener("keydown", (e) => window.keysSeen.push({ at: e.timeStamp, gen: null }), true);
        for (const name of ["zorbRest", "zorbYield"]) {
          const orig = Module[name];
          Module[name] = function (...args) {
            const k = window.keysSeen[window.keysSeen.length - 1];
            if (k && k.gen === null && Module._web_test_waiting()) k.gen = Module._web_video_generation();
            return orig.apply(this, args);
          };
        }
      });
      // Right and left in turn: the board cursor moves and comes back.
      for (let i = 0; i < 10; ++i) {
        await page.keyboard.press(i % 2 ? "4" : "6");
        await sleep(100 + ((i * 37) % 60));
      }
      await waitIdle(page);
      const draws = await drawsFrom(first);
      const keys = await page.evaluate(() => window.keysSeen);
      const shown = keys.map((k) => draws.find((d) => k.gen !== null && d.t >= k.at && ((d.gen - k.gen) | 0) >= 0));
      const ms = shown.map((d, i) => (d ? d.t - keys[i].at : Infinity)).sort((a, b) => a - b);
      console.log(`# key-down to changed canvas over ${ms.length} keys: median ${ms[5].toFixed(1)} ms, ` +
        `max ${ms[ms.length - 1].toFixed(1)} ms`);
      assert.strictEqual(keys.length, 10);
      shown.forEach((d, i) => {
        assert.ok(d, `key ${i} was never shown: ${JSON.stringify(keys[i])}`);
        assert.ok(!d.inFrame, `key ${i} waited for a frame callback: ${JSON.stringify(d)}`);
      });
    });

    // The longest task of the page's thread from now on, and how long the
    // thread went without a turn for a timer.
    async function watchBlocks() {
      await page.evaluate(() => {
        window.blocks = { longest: 0, longTasks: 0, gap: 0 };
        new PerformanceObserver((list) => {
          for (const e of list.getEntries()) {
            window.blocks.longTasks++;
            window.blocks.longest = Math.max(window.blocks.longest, e.duration);
          }
        }).observe({ entryTypes: ["longtask"] });
        let last = performance.now();
        window.blocks.timer = setInterval(() => {
          const now = performance.now();
          window.blocks.gap = Math.max(window.blocks.gap, now - last - 5);
          last = now;
        }, 5);
      });
    }
    const blocks = () =>
      page.evaluate(() => {
        clearInterval(window.blocks.timer);
        return window.blocks;
      });

    await t.test("ESC stops the computer's search at once", async () => {
      // On the 9 by 8 board there is no opening book: the computer searches.
      await press(page, ["1", "Enter", "7"]);
      await sleep(1500);
      assert.ok(!(await page.evaluate(() => window.zorbTest.waiting())), "the computer is thinking");
      await watchBlocks();
      await sleep(1000);
      const asked = Date.now();
      await press(page, ["Escape"]);
      await waitIdle(page);
      const stopped = Date.now() - asked;
      const b = await blocks();
      console.log(`# ESC to waiting: ${stopped} ms; during the search the longest task ${b.longest.toFixed(0)} ms ` +
        `(${b.longTasks} over 50 ms), the longest wait of a 5 ms timer ${b.gap.toFixed(0)} ms`);
      // The search looks at the keyboard after each root move.
      assert.ok(stopped < 8000, `ESC took ${stopped} ms`);
      assert.ok(b.gap < 200, `the page was blocked for ${b.gap} ms`);
    });

    await t.test("a whole search keeps the time per move and the page responsive", async () => {
      await watchBlocks();
      const asked = Date.now();
      await press(page, ["g"]);  // the computer takes the user's turn
      await sleep(500);
      await waitIdle(page, 120000);
      const took = Date.now() - asked;
      const b = await blocks();
      console.log(`# a search of ${took} ms: the longest task ${b.longest.toFixed(0)} ms (${b.longTasks} over 50 ms), ` +
        `the longest wait of a 5 ms timer ${b.gap.toFixed(0)} ms`);
      // Four seconds a move, which a falling score may stretch to about ten.
      assert.ok(took > 1500 && took < 30000, `the search took ${took} ms`);
      assert.ok(b.gap < 200, `the page was blocked for ${b.gap} ms`);
    });

    await t.test("CTRL-C ends the program; a key then starts it again", async () => {
      await page.keyboard.down("Control");
      await page.keyboard.press("c");
      await page.keyboard.up("Control");
      await page.waitForFunction(() => window.zorbTest.ended() !== null, { timeout: 20000 });
      assert.ok(!(await page.evaluate(() => document.getElementById("ended").hidden)), "the note shows");
      assert.strictEqual((await pageFrame(page)).height, 400, "text mode at the end");
      await Promise.all([page.waitForNavigation({ timeout: LOAD_MS }), page.keyboard.press("x")]);
      await page.waitForFunction(() => window.zorbTest && window.zorbTest.ready(), { timeout: LOAD_MS });
      await waitIdle(page);
      assert.strictEqual(await page.evaluate(() => window.zorbTest.ended()), null);
    });
    await page.close();
  } finally {
    await close();
    server.close();
  }
});

// ---- the picture as the window draws it -------------------------------------------

// Stretches of columns of the emulated CGA picture that cross several rows
// of squares with the same colour as both neighbours all the way (so that
// nothing blends across), each with its runs of equal colour down:
// [{ x, y0, y1, runs }].
function cgaColumns(f) {
  const at = (x, y) => f.rgb[y * f.width + x];
  const out = [];
  for (let x = 8; x < 400 && out.length < 12; x += 3) {
    let y0 = 0;
    for (let y = 0; y <= f.height; ++y) {
      if (y < f.height && at(x - 1, y) === at(x, y) && at(x + 1, y) === at(x, y)) continue;
      const runs = [];
      for (let k = y0; k < y; ++k) {
        if (runs.length && runs[runs.length - 1].c === at(x, k)) runs[runs.length - 1].n++;
        else runs.push({ c: at(x, k), n: 1 });
      }
      if (runs.length >= 5) {
        out.push({ x, y0, y1: y - 1, runs });
        break;
      }
      y0 = y + 1;
    }
  }
  return out;
}

// The runs down one column of a screenshot: pure black or white rows and
// blended (grey) ones.
function runsDown(shot, x, top, bottom) {
  const runs = [];
  for (let y = top; y <= bottom; ++y) {
    const c = shot.rgb[y * shot.width + x];
    const r = c >> 16, g = (c >> 8) & 255, b = c & 255;
    const kind = Math.max(r, g, b) < 8 ? "black" : Math.min(r, g, b) > 247 ? "white" : "grey";
    if (runs.length && runs[runs.length - 1].kind === kind) runs[runs.length - 1].n++;
    else runs.push({ kind, n: 1 });
  }
  return runs;
}

pageTest("the picture as the window draws it: even rows and crisp pixels at any size", 300000, async (t) => {
  const { server, url } = await h.serve(WEB_DIR);
  const { browser, close } = await h.launch(puppeteer);
  try {
    const { page } = await openGame(browser, url);
    // The CGA board: 200 rows, striped squares.
    await press(page, ["c"]);
    await waitIdle(page);
    await press(page, ["Space"]);
    await waitIdle(page);
    const f = await pageFrame(page);
    assert.strictEqual(f.height, 200, "CGA's 200 rows");
    const columns = cgaColumns(f);
    assert.ok(columns.length > 0, "columns across the CGA board's rows");
    // A tablet's 1024 x 768 (x 1.6) and a desktop's x 2.09, at one and two
    // device pixels a CSS pixel.
    for (const [w, hgt, dpr] of [[1024, 768, 1], [1337, 1003, 1], [512, 384, 2]]) {
      await t.test(`${w} x ${hgt} at ${dpr}`, async () => {
        await page.setViewport({ width: 1400, height: 1100, deviceScaleFactor: dpr });
        await page.evaluate((w, hgt) => {
          const s = document.getElementById("screen");
          Object.assign(s.style, { flex: "none", width: w + "px", height: hgt + "px", minHeight: "0" });
        }, w, hgt);
        await sleep(500);
        const box = await page.evaluate(() => {
          const r = document.getElementById("screen").getBoundingClientRect();
          return { x: r.left, y: r.top, w: r.width, h: r.height };
        });
        const shot = h.readPng(await page.screenshot({ clip: { x: box.x, y: box.y, width: box.w, height: box.h } }));
        // The 4:3 view as the window fits it, in device pixels.
        const W = shot.width, H = shot.height;
        let vw = W, vh = Math.floor((W * 3) / 4);
        if (vh > H) {
          vh = H;
          vw = Math.floor((H * 4) / 3);
        }
        const vx = Math.floor((W - vw) / 2), vy = Math.floor((H - vh) / 2);
        const scale = vh / 200;
        for (const column of columns) {
          const c = { ...column };
          const x = vx + Math.floor(((c.x + 0.5) * vw) / 640);
          // The stretch's first and last runs are cut where it ends.
          const all = runsDown(shot, x, vy + Math.ceil(c.y0 * scale), vy + Math.floor((c.y1 + 1) * scale) - 1);
          c.runs = c.runs.slice(1, -1);
          const first = all.findIndex((r, i) => i > 0 && r.kind !== "grey");
          const runs = all.slice(first, all.length - 1);
          while (runs.length && runs[runs.length - 1].kind === "grey") runs.pop();
          const where = `column ${c.x} at x ${scale.toFixed(2)}: ${JSON.stringify(runs)} for ${JSON.stringify(c.runs.map((r) => r.n))}`;
          // Every row of the mode as high as the others: each run of n rows
          // n x scale high, give or take the one blended row at its ends.
          assert.ok(runs.every((r) => r.kind !== "grey" || r.n === 1), `at most one blended row between two, ${where}`);
          const pure = runs.filter((r) => r.kind !== "grey");
          if (c.x === columns[0].x)
            console.log(`# CGA rows at x ${scale.toFixed(2)} (${dpr} a CSS pixel): ${runs.map((r) => r.n + r.kind[0]).join(" ")}`);
          assert.strictEqual(pure.length, c.runs.length, `a run for each, ${where}`);
          pure.forEach((r, i) => {
            const want = c.runs[i].n * scale;
            assert.ok(r.n >= want - 2 && r.n <= want + 1, `run ${i}: ${r.n} rows for ${want.toFixed(1)}, ${where}`);
          });
        }
      });
    }
    await page.close();
  } finally {
    await close();
    server.close();
  }
});

// ---- from disk, over the wire ----------------------------------------------------

const FILE_URL = require("url").pathToFileURL(path.join(WEB_DIR, "index.html")).href;

// What the page loads, as the server sends it to a browser that takes gzip.
pageTest("the server sends gzip to a browser that takes it, and the page travels small", 300000, async (t) => {
  const http = require("http");
  const zlib = require("zlib");
  const { server, url } = await h.serve(WEB_DIR);
  const get = (file, encoding) =>
    new Promise((resolve, reject) => {
      const headers = encoding ? { "Accept-Encoding": encoding } : {};
      http.get(url + file, { headers }, (res) => {
        const parts = [];
        res.on("data", (d) => parts.push(d));
        res.on("end", () => resolve({ headers: res.headers, body: Buffer.concat(parts) }));
      }).on("error", reject);
    });
  try {
    await t.test("each file with and without gzip", async () => {
      const cases = [
        ["gzip, deflate, br", "gzip"],
        ["deflate", undefined],
        ["gzip;q=0", undefined],
        ["*", "gzip"],
        [undefined, undefined],
      ];
      for (const file of ["index.html", "zorbelmantiko.js"]) {
        const data = fs.readFileSync(path.join(WEB_DIR, file));
        for (const [accept, sent] of cases) {
          const r = await get(file, accept);
          const what = `${file} for Accept-Encoding ${accept}`;
          assert.strictEqual(r.headers["content-encoding"], sent, what);
          assert.strictEqual(r.headers.vary, "Accept-Encoding", what);
          const body = sent ? zlib.gunzipSync(r.body) : r.body;
          assert.ok(body.equals(data), `${what}: the file's bytes`);
          if (sent) assert.ok(r.body.length < data.length / 2, `${what}: ${r.body.length} of ${data.length} bytes`);
        }
      }
    });

    await t.test("the page's transfer size in Chromium", async () => {
      const { browser, close } = await h.launch(puppeteer);
      try {
        const page = await browser.newPage();
        const cdp = await page.createCDPSession();
        await cdp.send("Network.enable");
        const sizes = new Map();
        const encodings = new Map();
        cdp.on("Network.responseReceived", (e) =>
          encodings.set(e.requestId, [e.response.url, (e.response.headers["Content-Encoding"] || e.response.headers["content-encoding"]) || "none"]));
        cdp.on("Network.loadingFinished", (e) => sizes.set(e.requestId, e.encodedDataLength));
        await page.goto(url, { waitUntil: "load", timeout: LOAD_MS });
        await page.waitForFunction(() => window.zorbTest && window.zorbTest.ready(), { timeout: LOAD_MS });
        await waitIdle(page);
        let total = 0;
        const lines = [];
        for (const [id, [u, enc]] of encodings) {
          if (!u.startsWith(url)) continue;  // the program's own data: URL
          const n = sizes.get(id) || 0;
          total += n;
          lines.push(`${u.slice(url.length) || "/"} ${n} bytes (${enc})`);
          assert.strictEqual(enc, "gzip", `${u} sent with gzip`);
        }
        console.log(`# transfer: ${lines.join(", ")}; in all ${total} bytes`);
        assert.ok(lines.length >= 2, `the page and its program: ${lines}`);
        assert.ok(total < 200 * 1024, `the page travels ${total} bytes`);
      } finally {
        await close();
      }
    });
  } finally {
    server.close();
  }
});

// The sizes of the function bodies of the page's program, the WebAssembly
// module that zorbelmantiko.js carries.
function wasmFunctionSizes(jsFile) {
  const m = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/.exec(fs.readFileSync(jsFile, "utf8"));
  assert.ok(m, `the program inside ${jsFile}`);
  const b = Buffer.from(m[1], "base64");
  let p = 8;  // magic and version
  const leb = () => {
    let v = 0;
    for (let shift = 0; ; shift += 7) {
      const x = b[p++];
      v += (x & 127) * 2 ** shift;
      if (!(x & 128)) return v;
    }
  };
  while (p < b.length) {
    const id = b[p++];
    const size = leb();
    if (id !== 10) {
      p += size;
      continue;
    }
    const sizes = [];
    for (let n = leb(); n > 0; --n) {
      const body = leb();
      sizes.push(body);
      p += body;
    }
    return sizes;
  }
  return [];
}

// The browser compiles each function again, for speed, once it has run a
// while, at a cost in proportion to its size; for the functions of the
// program's waiting loops that falls while the page waits. With every function
// of one caller merged into it, the game was one function of 24 KB, 25 ms of
// compiling some seconds into the title screen.
pageTest("no function of the page's program is large enough to cost the waiting page a long compilation", 60000, () => {
  const sizes = wasmFunctionSizes(path.join(WEB_DIR, "zorbelmantiko.js"));
  assert.ok(sizes.length > 100, `${sizes.length} functions`);
  const largest = Math.max(...sizes);
  console.log(`# the program's largest function: ${largest} bytes of ${sizes.length} functions`);
  assert.ok(largest < 8192, `a function of ${largest} bytes`);
});

// ---- installed, offline ------------------------------------------------------------

// The page's files in a folder of their own, so that a test can serve a new build.
function copyPage(into) {
  for (const f of ["index.html", "zorbelmantiko.js", "manifest.webmanifest", "sw.js"])
    fs.copyFileSync(path.join(WEB_DIR, f), path.join(into, f));
  fs.cpSync(path.join(WEB_DIR, "icons"), path.join(into, "icons"), { recursive: true });
}

pageTest("the page installs, plays offline once opened over http, and takes a new build", 300000, async (t) => {
  const snaps = h.runHeadless(HEADLESS, "idle\nsnap start\nkey v\nidle\nsnap title\nkey Space\nidle\nsnap board\n");
  const want = (name) => h.readPng(path.join(snaps, name + ".png"));
  const dir = fs.mkdtempSync(path.join(require("os").tmpdir(), "zorb-offline-"));
  copyPage(dir);
  const { server, url } = await h.serve(dir);
  let served = 0;
  server.on("request", () => ++served);
  const { browser, close } = await h.launch(puppeteer);
  try {
    const { page, errors } = await openGame(browser, url);
    const cdp = await page.createCDPSession();

    await t.test("the manifest parses and names icons that exist at their sizes", async () => {
      const m = await cdp.send("Page.getAppManifest");
      assert.deepStrictEqual(m.errors, [], "the browser's complaints about the manifest");
      const manifest = JSON.parse(m.data);
      assert.strictEqual(manifest.name, "Zorbelmantiko");
      assert.strictEqual(manifest.short_name, "Zorbelmantiko");
      assert.strictEqual(manifest.display, "standalone");
      assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
      const kinds = new Set();
      for (const icon of manifest.icons) {
        const [w, hgt] = icon.sizes.split("x").map(Number);
        const png = h.readPng(path.join(dir, icon.src));
        assert.deepStrictEqual([png.width, png.height], [w, hgt], icon.src);
        kinds.add(`${w} ${icon.purpose}`);
      }
      for (const k of ["192 any", "512 any", "512 maskable"]) assert.ok(kinds.has(k), `an icon of ${k}: ${[...kinds]}`);
      await page.evaluate(() => navigator.serviceWorker.ready);
      const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
      assert.deepStrictEqual(installabilityErrors, [], "what keeps the browser from installing the page");
    });

    await t.test("with the network off a reload shows the start page and a game starts", () => step(page, "offline-reload", async () => {
      await page.evaluate(() => navigator.serviceWorker.ready);
      const worker = await browser.waitForTarget((w) => w.type() === "service_worker" && w.url().startsWith(url),
                                                 { timeout: LOAD_MS });
      const workerCdp = await worker.createCDPSession();
      const offline = { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 };
      for (const c of [cdp, workerCdp]) {
        await c.send("Network.enable");
        await c.send("Network.emulateNetworkConditions", offline);
      }
      const before = served;
      await page.reload({ waitUntil: "load", timeout: LOAD_MS });
      await page.waitForFunction(() => window.zorbTest && window.zorbTest.ready(), { timeout: LOAD_MS });
      await waitIdle(page);
      assert.strictEqual(served, before, "requests that reached the server while offline");
      assertSame(await pageFrame(page), want("start"), "start page offline");
      const shot = path.join(process.env.ZORB_WEB_SHOTS || require("os").tmpdir(), "zorb-offline-start.png");
      await page.screenshot({ path: shot });
      console.log(`# the page reloaded offline: ${shot}`);
      await press(page, ["v"]);
      await waitIdle(page);
      await press(page, ["Space"]);
      await waitIdle(page);
      assertSameButCursor(await pageFrame(page), want("board"), "a game offline");
      for (const c of [cdp, workerCdp])
        await c.send("Network.emulateNetworkConditions", { ...offline, offline: false });
    }));

    await t.test("back online, a reload plays the build the server has now", async () => {
      const html = path.join(dir, "index.html");
      fs.writeFileSync(html, fs.readFileSync(html, "utf8").replace("<title>Zorbelmantiko</title>",
                                                                    "<title>Zorbelmantiko new build</title>"));
      await page.reload({ waitUntil: "load", timeout: LOAD_MS });
      await page.waitForFunction(() => window.zorbTest && window.zorbTest.ready(), { timeout: LOAD_MS });
      assert.strictEqual(await page.title(), "Zorbelmantiko new build");
      await waitIdle(page);
      assertSame(await pageFrame(page), want("start"), "start page of the new build");
      assert.deepStrictEqual(errors, [], "errors in the page");
    });
    await page.close();
  } finally {
    await close();
    server.close();
    fs.rmSync(dir, { recursive: true, force: true });
    fs.rmSync(snaps, { recursive: true, force: true });
  }
});

pageTest("the page plays from file:// in Chromium and Firefox, and says so in words where it cannot", 300000, async (t) => {
  const snaps = h.runHeadless(HEADLESS, "idle\nsnap start\nkey v\nidle\nsnap title\n");
  const want = (name) => h.readPng(path.join(snaps, name + ".png"));
  const { browser, close } = await h.launch(puppeteer);
  try {
    await t.test("the start page and VGA's title screen", async () => {
      const { page, errors } = await openGame(browser, FILE_URL);
      assertSame(await pageFrame(page), want("start"), "start page");
      await press(page, ["v"]);
      await waitIdle(page);
      const f = await pageFrame(page);
      assertSame(f, want("title"), "title text", TITLE_TEXT);
      assert.ok(await page.evaluate(() => document.getElementById("refused").hidden), "no note of a refusal");
      assert.deepStrictEqual(errors, [], "errors in the page");
      await page.close();
    });

    await t.test("in Firefox too", { skip: h.findFirefox() ? false : "no Firefox (FIREFOX=/path/to/firefox)" }, async () => {
      const ff = await h.launchFirefox(puppeteer, h.findFirefox());
      try {
        const page = await ff.browser.newPage();
        const errors = [];
        page.on("pageerror", (e) => errors.push(e.message));
        await page.setViewport({ width: 1000, height: 780 });
        await page.goto(FILE_URL, { waitUntil: "load", timeout: LOAD_MS });
        await page.waitForFunction(() => window.zorbTest && window.zorbTest.ready(), { timeout: LOAD_MS });
        await waitIdle(page);
        assertSame(await pageFrame(page), want("start"), "start page");
        await press(page, ["v"]);
        await waitIdle(page);
        assertSame(await pageFrame(page), want("title"), "title text", TITLE_TEXT);
        assert.deepStrictEqual(errors, [], "errors in the page");
      } finally {
        await ff.close();
      }
    });

    await t.test("a browser without WebAssembly gets words, not a black box", async () => {
      const page = await browser.newPage();
      await page.evaluateOnNewDocument(() => {
        delete window.WebAssembly;
      });
      await page.goto(FILE_URL, { waitUntil: "load", timeout: LOAD_MS });
      await page.waitForFunction(() => !document.getElementById("refused").hidden, { timeout: 20000 });
      const note = await page.evaluate(() => document.getElementById("refused").textContent);
      assert.match(note, /WebAssembly/);
      await page.close();
    });

    await t.test("a page without its program says that the program did not load", async () => {
      // The page alone, copied without the program beside it.
      const dir = fs.mkdtempSync(path.join(require("os").tmpdir(), "zorb-page-"));
      fs.copyFileSync(path.join(WEB_DIR, "index.html"), path.join(dir, "index.html"));
      const page = await browser.newPage();
      await page.goto(require("url").pathToFileURL(path.join(dir, "index.html")).href, { waitUntil: "load" });
      await page.waitForFunction(() => !document.getElementById("refused").hidden, { timeout: 20000 });
      assert.match(await page.evaluate(() => document.getElementById("refused").textContent), /did not load/);
      await page.close();
      fs.rmSync(dir, { recursive: true, force: true });
    });
  } finally {
    await close();
    fs.rmSync(snaps, { recursive: true, force: true });
  }
});

// ---- on a phone ------------------------------------------------------------------

const PHONE = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// The headless machine through the phone's run: a tap is a click, a long
// press the right button held while the finger moves to a menu item. The
// waits after the mouse's actions let the next screen come up: the script's
// idle counts only keyboard polls, and a screen first waits for the buttons
// to be up, which would swallow a click that came too soon.
const TOUCH_SCRIPT = `idle
snap start
click 320 200
wait 10
idle
snap title
key F3
key F3
key F3
key F5
key F5
key F5
key -
idle
snap variant
key Space
idle
snap board
key KP3
key Enter
key KP7
wait 40
idle
snap reply1
key F10
idle
snap help1
click 320 240
wait 10
idle
snap help2
click 320 240
wait 10
idle
click 320 240
wait 10
idle
snap afterhelp
mouse 176 186
press right
wait 9
mouse 80 40
wait 9
snap menu
release right
wait 30
idle
snap moves
click 320 240
wait 10
idle
snap back
click 176 186
idle
click 128 138
wait 40
idle
snap reply2
key Esc
idle
snap title2
key F1
key F1
key Space
idle
snap board2
key x
idle
snap typed
`;

// The settings line's text, short of the border's tiles at its right.
const SETTINGS_TEXT = { x: 40, y: 25 * 16, w: 566, h: 16 };
// The panel's line of the side to move.
const SIDE_LINE = { x: 400, y: 264, w: 240, h: 32 };
// The help page's text, inside its border of tiles.
const HELP_TEXT = { x: 32, y: 36, w: 574, h: 412 };

// A tap on emulated pixel (x, y) of the picture.
async function tap(page, x, y) {
  const p = await pagePoint(page, x, y, 640, 480);
  await page.touchscreen.tap(p.x, p.y);
}

// The white man's capture by two presses, one on the man and one on the
// square it lands on, and the computer's answer: with the mouse (the first
// click pressed and released in one task) and with a finger.
const TWO_PRESS_MOVES = {
  clicks: { name: "a move by two clicks, the first pressed and released in one task", shot: "a-move-by-two-clicks-and-the-c", first: clickInOneTask, second: click },
  taps: { name: "a move by two taps, and the computer's answer", shot: "phone-reply2", first: tap, second: tap },
};
function moveByTwoPresses(t, page, want, how) {
  return t.test(how.name, () => step(page, how.shot, async () => {
    // Were the first press lost, the second would pick its own square.
    await how.first(page, 176, 186);
    await sleep(400);
    await waitIdle(page);
    await how.second(page, 128, 138);
    await sleep(2500);
    await waitIdle(page);
    assertSameButCursor(await pageFrame(page), want("reply2"), "after the capture");
  }));
}

// A tap on an on-screen key, which must lie wholly in the page's view.
async function tapKey(page, selector) {
  const r = await page.evaluate((sel) => {
    const b = document.querySelector(sel);
    if (!b) return null;
    const r = b.getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height, vw: innerWidth, vh: innerHeight };
  }, selector);
  assert.ok(r, `a key ${selector}`);
  assert.ok(r.w >= 24 && r.h >= 24 && r.x >= 0 && r.y >= 0 && r.x + r.w <= r.vw && r.y + r.h <= r.vh,
    `the key ${selector} at ${JSON.stringify(r)} is whole in the view`);
  await page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
  await sleep(60);
}
const key = (k) => `#keys button[data-key="${k}"]`;
const KEY_SPACE = '#keys .cmd button[data-key=" "]';
const KEY_ENTER = '#keys .cmd button[data-key="Enter"]';

// Polls the picture until it is `want`'s but for the board cursor's blink
// (the menu's loop never waits for the keyboard, so the page's idle cannot
// tell when it is drawn).
async function waitPictureButCursor(page, want, what, timeout = 10000) {
  const until = Date.now() + timeout;
  while (Date.now() < until) {
    const d = differences(await pageFrame(page), want);
    if (d.count === 0 || (d.box.w <= 48 && d.box.h <= 48)) return;
    await sleep(100);
  }
  assertSameButCursor(await pageFrame(page), want, what);
}

// Where the picture and the keys are, and whether anything is cut off.
async function phoneLayout(page) {
  return page.evaluate(() => {
    const box = (el) => {
      const r = el.getBoundingClientRect();
      return { x: r.left, y: r.top, w: r.width, h: r.height };
    };
    const shownKeys = Array.from(document.querySelectorAll("#keys button")).filter((b) => b.getClientRects().length);
    const keys = shownKeys.map(box);
    const fullscreen = ["fullscreen", "keys-fullscreen"].map((id) => document.getElementById(id)).find((b) => b.getClientRects().length);
    const se = document.scrollingElement;
    return {
      view: { w: innerWidth, h: innerHeight },
      canvas: box(document.getElementById("canvas")),
      keys,
      fullscreen: fullscreen ? box(fullscreen) : null,
      scroll: { w: se.scrollWidth, h: se.scrollHeight },
      shown: document.documentElement.classList.contains("keys"),
      touchAction: getComputedStyle(document.getElementById("screen")).touchAction,
      keyTouchAction: getComputedStyle(document.querySelector("#keys button")).touchAction,
      userSelect: getComputedStyle(document.body).userSelect,
    };
  });
}

// Every key whole in the view and at least 48 CSS pixels on its short side,
// as phone guidelines ask, and a Fullscreen button within reach.
function assertKeysWhole(l, where) {
  for (const k of l.keys)
    assert.ok(Math.min(k.w, k.h) >= 48 && k.x >= 0 && k.y >= 0 && k.x + k.w <= l.view.w + 0.5 && k.y + k.h <= l.view.h + 0.5,
      `${where}: a key at ${JSON.stringify(k)} in ${JSON.stringify(l.view)}`);
  const f = l.fullscreen;
  assert.ok(f && f.w > 0 && f.x >= 0 && f.y >= 0 && f.x + f.w <= l.view.w + 0.5 && f.y + f.h <= l.view.h + 0.5,
    `${where}: a Fullscreen button in the view, ${JSON.stringify(f)}`);
  assert.ok(l.scroll.w <= l.view.w && l.scroll.h <= l.view.h, `${where}: nothing to scroll, ${JSON.stringify(l.scroll)}`);
}

pageTest("a phone plays the whole game by taps and the on-screen keys", 900000, async (t) => {
  const snaps = h.runHeadless(HEADLESS, TOUCH_SCRIPT);
  const want = (name) => h.readPng(path.join(snaps, name + ".png"));
  const { browser, close } = await h.launch(puppeteer);
  try {
    // From disk, as a phone's saved page would open.
    const { page, errors } = await openGame(browser, FILE_URL, PHONE);

    await t.test("portrait: the picture full width, the keys below it, nothing cut off", () => step(page, "phone-portrait", async () => {
      await sleep(300);
      const l = await phoneLayout(page);
      assert.ok(l.shown, "a touch screen shows the keys");
      assert.ok(Math.abs(l.canvas.x) <= 0.5 && Math.abs(l.canvas.w - l.view.w) <= 1, `full width: ${JSON.stringify(l.canvas)}`);
      assert.ok(Math.abs(l.canvas.w * 3 - l.canvas.h * 4) <= 4, `4:3: ${JSON.stringify(l.canvas)}`);
      for (const k of l.keys) assert.ok(k.y >= l.canvas.y + l.canvas.h - 0.5, `a key at ${JSON.stringify(k)} below the picture`);
      assertKeysWhole(l, "portrait");
      assert.strictEqual(l.touchAction, "none", "the picture takes every touch: no zoom, no scrolling");
      assert.strictEqual(l.keyTouchAction, "manipulation", "a double tap on the keys does not zoom");
      assert.strictEqual(l.userSelect, "none", "taps select no text");
    }));

    await t.test("landscape: the picture takes the height, the keys beside it", () => step(page, "phone-landscape", async () => {
      for (const [width, height] of [[844, 390], [667, 375]]) {
        await page.setViewport({ ...PHONE, width, height });
        await sleep(400);
        const l = await phoneLayout(page);
        const where = `landscape ${width} x ${height}`;
        assert.ok(Math.abs(l.canvas.y) <= 0.5 && Math.abs(l.canvas.h - l.view.h) <= 1, `${where}: full height: ${JSON.stringify(l.canvas)}`);
        for (const k of l.keys) assert.ok(k.x >= l.canvas.x + l.canvas.w - 0.5, `${where}: a key at ${JSON.stringify(k)} beside the picture`);
        assertKeysWhole(l, where);
        if (width == 844) {
          const shot = path.join(process.env.ZORB_WEB_SHOTS || require("os").tmpdir(), "zorb-phone-landscape.png");
          await page.screenshot({ path: shot });
          console.log(`# the phone in landscape: ${shot}`);
        }
      }
      await page.setViewport(PHONE);
      await sleep(400);
    }));

    await t.test("the start page; a tap chooses VGA", () => step(page, "phone-start", async () => {
      assertSame(await pageFrame(page), want("start"), "start page");
      await tap(page, 320, 240);
      await waitIdle(page);
      const f = await pageFrame(page);
      assertSame(f, want("title"), "title text", TITLE_TEXT);
      assertSame(f, want("title"), "settings line", SETTINGS_TEXT);
    }));

    await t.test("the keys F3, F5 and - change the board on the title screen", () => step(page, "phone-variant", async () => {
      for (const k of ["F3", "F3", "F3", "F5", "F5", "F5", "-"]) await tapKey(page, key(k));
      await waitIdle(page);
      assertSame(await pageFrame(page), want("variant"), "settings line", SETTINGS_TEXT);
    }));

    await t.test("the Space key starts the game", () => step(page, "phone-board", async () => {
      await tapKey(page, KEY_SPACE);
      await waitIdle(page);
      assertSameButCursor(await pageFrame(page), want("board"), "board");
    }));

    await t.test("a move by the keypad's keys and Enter, and the computer's answer", () => step(page, "phone-reply1", async () => {
      await tapKey(page, key("PageDown"));
      await tapKey(page, KEY_ENTER);
      await tapKey(page, key("Home"));
      await sleep(2500);
      await waitIdle(page);
      assertSameButCursor(await pageFrame(page), want("reply1"), "after the first moves");
      const shot = path.join(process.env.ZORB_WEB_SHOTS || require("os").tmpdir(), "zorb-phone-portrait.png");
      await page.screenshot({ path: shot });
      console.log(`# the phone in portrait: ${shot}`);
    }));

    await t.test("F10 opens the help, taps turn its pages and lead back to the board", () => step(page, "phone-help", async () => {
      await tapKey(page, key("F10"));
      await waitIdle(page);
      assertSame(await pageFrame(page), want("help1"), "first help page", HELP_TEXT);
      await tap(page, 320, 240);
      await waitIdle(page);
      assertSame(await pageFrame(page), want("help2"), "second help page", HELP_TEXT);
      await tap(page, 320, 240);
      await waitIdle(page);
      await tap(page, 320, 240);
      await waitIdle(page);
      assertSameButCursor(await pageFrame(page), want("afterhelp"), "the board after the help");
    }));

    await t.test("a long press opens the menu, which follows the finger and chooses where it lifts", () => step(page, "phone-menu", async () => {
      // Held on the white man: a left press there would pick it.
      const from = await pagePoint(page, 176, 186, 640, 480);
      const to = await pagePoint(page, 80, 40, 640, 480);
      await page.touchscreen.touchStart(from.x, from.y);
      await sleep(900);
      await page.touchscreen.touchMove(to.x, to.y);
      try {
        await waitPictureButCursor(page, want("menu"), "the menu with Show Moves marked");
      } finally {
        await page.touchscreen.touchEnd();
      }
      await waitIdle(page);
      assertSameButCursor(await pageFrame(page), want("moves"), "the movable pieces");
      await tap(page, 320, 240);
      await waitIdle(page);
      assertSameButCursor(await pageFrame(page), want("back"), "the board again");
    }));

    await moveByTwoPresses(t, page, want, TWO_PRESS_MOVES.taps);

    await t.test("the Esc key leaves the game for the title screen", () => step(page, "phone-esc", async () => {
      await tapKey(page, key("Escape"));
      await waitIdle(page);
      const f = await pageFrame(page);
      assertSame(f, want("title2"), "title text", TITLE_TEXT);
      assertSame(f, want("title2"), "settings line", SETTINGS_TEXT);
    }));

    await t.test("a double tap on a key is two keys, without a zoom or a scroll", () => step(page, "phone-double-tap", async () => {
      // F1 twice turns the corner setting over and back.
      const r = await page.evaluate(() => {
        const b = document.querySelector('#keys button[data-key="F1"]').getBoundingClientRect();
        return { x: b.left + b.width / 2, y: b.top + b.height / 2 };
      });
      await page.touchscreen.tap(r.x, r.y);
      await page.touchscreen.tap(r.x, r.y);
      await waitIdle(page);
      await sleep(500);
      const v = await page.evaluate(() => ({ scale: visualViewport.scale, x: scrollX, y: scrollY }));
      assert.deepStrictEqual(v, { scale: 1, x: 0, y: 0 });
      assertSame(await pageFrame(page), want("title2"), "settings line after F1 twice", SETTINGS_TEXT);
    }));

    await t.test("abc opens the device's keyboard, whose letters reach the program", () => step(page, "phone-typing", async () => {
      await tapKey(page, KEY_SPACE);
      await waitIdle(page);
      assertSameButCursor(await pageFrame(page), want("board2"), "a new game");
      await tapKey(page, "#typing-button");
      assert.strictEqual(await page.evaluate(() => document.activeElement.id), "typing", "the field for the keyboard has the focus");
      // As a phone's keyboard types: text into the field, no key event that names the key.
      const cdp = await page.createCDPSession();
      await cdp.send("Input.insertText", { text: "x" });
      await waitIdle(page);
      // x: the user takes the other side.
      const f = await pageFrame(page);
      assertSame(f, want("typed"), "the side to move", SIDE_LINE);
      assertSameButCursor(f, want("typed"), "the board");
      // A key of the row leaves the device's keyboard open; abc again closes it.
      await tapKey(page, key("F8"));
      assert.strictEqual(await page.evaluate(() => document.activeElement.id), "typing", "still typing after a key of the row");
      await tapKey(page, "#typing-button");
      assert.strictEqual(await page.evaluate(() => document.activeElement.id), "screen", "the game has the focus again");
      assert.strictEqual(await page.evaluate(() => window.zorbTest.audioStarted()), true, "the taps started the sound");
      assert.deepStrictEqual(errors, [], "errors in the page");
    }));
    await page.close();
  } finally {
    await close();
    fs.rmSync(snaps, { recursive: true, force: true });
  }
});
