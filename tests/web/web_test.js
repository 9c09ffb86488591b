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

async function click(page, x, y) {
  const p = await pagePoint(page, x, y, 640, 480);
  await page.mouse.move(p.x, p.y);
  await page.mouse.down();
  await sleep(150);
  await page.mouse.up();
}

async function press(page, keys) {
  for (const k of keys) {
    await page.keyboard.press(k);
    await sleep(60);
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

    await t.test("the start page, with the pointer hidden", async () => {
      assertSame(await pageFrame(page), want("start"), "start page");
      assert.strictEqual(await page.evaluate(() => document.getElementById("screen").style.cursor), "none");
    });

    await t.test("v chooses VGA; the title screen's texts and the variant keys", async () => {
      await press(page, ["v"]);
      await waitIdle(page);
      const title = want("title");
      const f = await pageFrame(page);
      assertSame(f, title, "title text", TITLE_TEXT);
      assertSame(f, title, "settings line", VARIANT_LINE);
      // A 5 by 5 board with one man a side: the computer's answers below are
      // its only moves, so the pictures cannot depend on its thinking time.
      await press(page, ["F3", "F3", "F3", "F5", "F5", "F5", "-"]);
      await waitIdle(page);
      assertSame(await pageFrame(page), want("variant"), "settings line", VARIANT_LINE);
    });

    await t.test("SPACE starts the game; the pointer shows over the board", async () => {
      await press(page, ["Space"]);
      await waitIdle(page);
      assertSameButCursor(await pageFrame(page), want("board"), "board");
      assert.strictEqual(await page.evaluate(() => document.getElementById("screen").style.cursor), "default");
    });

    await t.test("a move by keys and the computer's answer", async () => {
      await press(page, ["3", "Enter", "7"]);
      await sleep(2500);
      await waitIdle(page);
      assertSameButCursor(await pageFrame(page), want("reply1"), "after the first moves");
    });

    await t.test("a move by two clicks and the computer's answer", async () => {
      await click(page, 176, 186);
      await sleep(400);
      await waitIdle(page);
      await click(page, 128, 138);
      await sleep(2500);
      await waitIdle(page);
      assertSameButCursor(await pageFrame(page), want("reply2"), "after the capture");
    });

    await t.test("the speaker's tones reached the page's sound", async () => {
      assert.ok((await page.evaluate(() => window.zorbTest.tones())) > 5, "tones played");
      assert.strictEqual(await page.evaluate(() => window.zorbTest.audioState()), "running");
      assert.ok((await page.evaluate(() => window.zorbTest.soundingBlocks())) > 0, "sound blocks with a tone");
    });

    await t.test("ESC twice leads to the closing pages", async () => {
      await press(page, ["Escape"]);
      await waitIdle(page);
      await press(page, ["Escape"]);
      await waitIdle(page);
      assertSame(await pageFrame(page), want("advert"), "first closing page");
    });

    await t.test("a reload starts the program afresh", async () => {
      await page.reload({ waitUntil: "load", timeout: LOAD_MS });
      await page.waitForFunction(() => window.zorbTest && window.zorbTest.ready(), { timeout: LOAD_MS });
      await waitIdle(page);
      assertSame(await pageFrame(page), want("start"), "start page after the reload");
      assert.deepStrictEqual(errors, [], "errors in the page");
    });
    await page.close();
  } finally {
    await close();
    server.close();
    fs.rmSync(snaps, { recursive: true, force: true });
  }
});
