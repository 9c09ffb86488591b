// The browser test: the built page (build-web/) in headless Chromium, played
// by keys and clicks as a user plays it, its emulated picture compared with
// the headless machine's after the same inputs; the speaker, the browser keys
// the page keeps for itself, the page's idle load and its responsiveness
// while the computer thinks.
//
//   node web_test.js    (ZORB_WEB_DIR, ZORB_HEADLESS and CHROMIUM override the defaults)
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

async function openGame(browser, url) {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.setViewport({ width: 1000, height: 780 });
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
  let count = 0,
    x0 = Infinity,
    y0 = Infinity,
    x1 = -1,
    y1 = -1;
  for (let y = r.y; y < r.y + r.h; ++y)
    for (let x = r.x; x < r.x + r.w; ++x) {
      const i = y * a.width + x;
      if (a.rgb[i] === b.rgb[i]) continue;
      ++count;
      x0 = Math.min(x0, x);
      y0 = Math.min(y0, y);
      x1 = Math.max(x1, x);
      y1 = Math.max(y1, y);
    }
  return { count, box: { x: x0, y: y0, w: x1 - x0 + 1, h: y1 - y0 + 1 } };
}

function assertSame(a, b, what, region) {
  const d = differences(a, b, region);
  assert.strictEqual(d.count, 0, `${what}: ${d.count} pixels differ within ${JSON.stringify(d.box)}`);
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

// A click as quick as the headless machine's: the page holds the press
// until one of the program's mouse reads has seen it, and lets it go at the
// next, so the program sees it as the headless machine's script gives it.
async function click(page, x, y) {
  const p = await pagePoint(page, x, y, 640, 480);
  await page.mouse.move(p.x, p.y);
  // Both go to the page at once, so the program cannot act on the press
  // before the release is on its way too.
  await Promise.all([page.mouse.down(), page.mouse.up()]);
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

test("the page against the headless machine", { timeout: 900000 }, async (t) => {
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

    await t.test("a move by two clicks and the computer's answer", () => step(page, "a-move-by-two-clicks-and-the-c", async () => {
      await click(page, 176, 186);
      await sleep(400);
      await waitIdle(page);
      await click(page, 128, 138);
      await sleep(2500);
      await waitIdle(page);
      assertSameButCursor(await pageFrame(page), want("reply2"), "after the capture");
    }));

    await t.test("the speaker's tones reached the page's sound", () => step(page, "the-speaker-s-tones-reached-th", async () => {
      assert.ok((await page.evaluate(() => window.zorbTest.tones())) > 5, "tones played");
      assert.strictEqual(await page.evaluate(() => window.zorbTest.audioState()), "running");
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
test("the computer thinks in the page without blocking it", { timeout: 600000 }, async (t) => {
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

    await t.test("the picture keeps 4:3, whole-factor enlarged, as the page resizes", async () => {
      for (const [w, h] of [
        [1000, 780],
        [1500, 700],
        [500, 900],
      ]) {
        await page.setViewport({ width: w, height: h });
        await sleep(400);
        const c = await page.evaluate(() => {
          const canvas = document.getElementById("canvas");
          const r = canvas.getBoundingClientRect();
          const s = document.getElementById("screen").getBoundingClientRect();
          return { w: r.width, h: r.height, bw: canvas.width, bh: canvas.height, sw: s.width, sh: s.height };
        });
        const where = `${w} x ${h}: ${JSON.stringify(c)}`;
        assert.ok(Math.abs(c.w * 3 - c.h * 4) <= 4, `4:3 at ${where}`);
        assert.ok(Math.abs(c.w - c.sw) <= 1 || Math.abs(c.h - c.sh) <= 1, `fills the box at ${where}`);
        assert.strictEqual(c.bw % 640, 0, `whole factor across at ${where}`);
        assert.ok(c.bw >= c.w && c.bh >= c.h, `enlarged to at least the view at ${where}`);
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
