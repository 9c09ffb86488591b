// Figures of the page at rest and under keys, in headless Chromium:
//  - the CPU share of one core that all the browser's processes take together
//    while the page waits on each screen (as tools/idle_cpu.sh measures the
//    window), against about:blank;
//  - key-down to changed canvas over 30 cursor keys on the board: median,
//    90th percentile and maximum.
//   node idle.js        (ZORB_WEB_DIR, IDLE_SECONDS override the defaults;
//   IDLE_SETTLE: seconds from a screen's keys to its sample, 1.5 as the
//   window's tool waits; the browser is busier for some seconds after a
//   screen first shows, which a longer wait leaves out; IDLE_WARM: seconds
//   on about:blank before the first sample: a freshly started Chromium does
//   its own chores for the first 100 s or so, a percent of a core now and
//   then, whatever page it shows, which 110 leaves out; IDLE_SAMPLES: samples
//   one after another on each screen, with their median: a 10 s sample of
//   the same screen varies by a third from one to the next)
// The CPU time is the kernel's own count of each thread's running time
// (schedstat), to the nanosecond; without it, the clock ticks of stat.
"use strict";

const fs = require("fs");
const path = require("path");
const puppeteer = require("puppeteer-core");
const h = require("./harness");

const ROOT = path.resolve(__dirname, "../..");
const WEB_DIR = path.resolve(process.env.ZORB_WEB_DIR || path.join(ROOT, "build-web"));
const SECONDS = Number(process.env.IDLE_SECONDS || 10);
const SETTLE_MS = 1000 * Number(process.env.IDLE_SETTLE || 1.5);
const WARM_MS = 1000 * Number(process.env.IDLE_WARM || 0);
const SAMPLES = Math.max(1, Number(process.env.IDLE_SAMPLES || 1));
const HZ = 100;  // the kernel's clock ticks a second (getconf CLK_TCK)

// The running time of process `p`, in clock ticks: the sum of its threads'
// schedstat (nanoseconds), or utime + stime from `stat` (fields after the
// command's closing parenthesis) where there is none.
const SCHEDSTAT = fs.existsSync(`/proc/self/task/${process.pid}/schedstat`);
function processTicks(p, statFields) {
  if (!SCHEDSTAT) return Number(statFields[11]) + Number(statFields[12]);
  let ns = 0;
  let threads = [];
  try {
    threads = fs.readdirSync(`/proc/${p}/task`);
  } catch (e) {
    // gone meanwhile
  }
  for (const t of threads) {
    try {
      ns += Number(fs.readFileSync(`/proc/${p}/task/${t}/schedstat`, "utf8").split(" ")[0]);
    } catch (e) {
      // gone meanwhile
    }
  }
  return (ns * HZ) / 1e9;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The running time of `pid` and every process below it, in clock ticks.
function treeTicks(pid) {
  const children = new Map();
  const stats = new Map();
  for (const name of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${name}/stat`, "utf8");
    } catch (e) {
      continue;  // gone meanwhile
    }
    const f = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    const ppid = Number(f[1]);
    stats.set(Number(name), f);
    if (!children.has(ppid)) children.set(ppid, []);
    children.get(ppid).push(Number(name));
  }
  let sum = 0;
  const todo = [pid];
  while (todo.length) {
    const p = todo.pop();
    if (stats.has(p)) sum += processTicks(p, stats.get(p));
    for (const c of children.get(p) || []) todo.push(c);
  }
  return sum;
}

// Each process's ticks by its kind (--type=renderer, gpu-process, utility
// ...) among `pid` and the processes below it, for IDLE_PROCESSES=1.
function kindTicks(pid) {
  const parent = new Map();
  for (const name of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, "utf8");
      parent.set(Number(name), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
    } catch (e) {
      // gone meanwhile
    }
  }
  const inTree = (p) => {
    for (let q = p; q > 1; q = parent.get(q)) if (q === pid) return true;
    return false;
  };
  const out = {};
  for (const p of parent.keys()) {
    if (!inTree(p)) continue;
    try {
      const cmd = fs.readFileSync(`/proc/${p}/cmdline`, "utf8");
      const type = (/--type=([a-z-]+)/.exec(cmd) || [0, "browser"])[1] + ((/--utility-sub-type=([\w.]+)/.exec(cmd) || [0, ""])[1]);
      const stat = fs.readFileSync(`/proc/${p}/stat`, "utf8");
      const f = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      out[type] = (out[type] || 0) + processTicks(p, f);
    } catch (e) {
      // gone meanwhile
    }
  }
  return out;
}

async function sample(pid, name) {
  const shares = [];
  for (let i = 0; i < SAMPLES; ++i) {
    const before = treeTicks(pid);
    const kinds = process.env.IDLE_PROCESSES ? kindTicks(pid) : null;
    const t0 = Date.now();
    await sleep(SECONDS * 1000);
    const s = (Date.now() - t0) / 1000;
    const share = ((treeTicks(pid) - before) * 100) / HZ / s;
    shares.push(share);
    console.log(`  ${(i ? "" : name).padEnd(32)} ${share.toFixed(2)} % of one core`);
    if (kinds)
      for (const [k, v] of Object.entries(kindTicks(pid)))
        if (v > (kinds[k] || 0)) console.log(`      ${k.padEnd(40)} ${(((v - (kinds[k] || 0)) * 100) / HZ / s).toFixed(2)} %`);
  }
  if (SAMPLES > 1) {
    shares.sort((a, b) => a - b);
    console.log(`  ${"".padEnd(32)} median ${percentile(shares, 0.5).toFixed(2)} %`);
  }
}

async function keys(page, list) {
  for (const k of list) {
    await page.keyboard.press(k);
    await sleep(80);
  }
  await sleep(SETTLE_MS);
}

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

(async () => {
  const { server, url } = await h.serve(WEB_DIR);
  const { browser, close } = await h.launch(puppeteer);
  try {
    const pid = browser.process().pid;
    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    // Each drawing call on the page's canvas, timed, with the change count
    // of the picture it shows.
    await page.evaluateOnNewDocument(() => {
      window.zorbDraws = [];
      const P = CanvasRenderingContext2D.prototype;
      for (const name of ["putImageData", "drawImage"]) {
        const orig = P[name];
        P[name] = function (...args) {
          if (this.canvas.id === "canvas")
            window.zorbDraws.push({ t: performance.now(), gen: window.Module ? Module._web_video_generation() : 0 });
          return orig.apply(this, args);
        };
      }
    });
    await page.goto("about:blank");
    await sleep(Math.max(3000, WARM_MS));
    console.log(`All browser processes, ${SECONDS} s a screen:`);
    await sample(pid, "about:blank");
    await page.goto(url, { waitUntil: "load" });
    await page.waitForFunction(() => window.zorbTest && window.zorbTest.ready());
    await sleep(Math.max(2000, SETTLE_MS));
    await sample(pid, "start page");
    await keys(page, ["v"]);
    await sample(pid, "title screen");
    await keys(page, ["Space"]);
    await sample(pid, "board, waiting for a move");

    // Key-down (the event's time stamp) to the first drawing on the canvas
    // that shows the key's whole effect: the picture as the program left it
    // when it was next seen waiting for input after reading the key. The
    // program's turns are watched for that moment. The cursor keys move the
    // board cursor, each a change.
    await page.evaluate(() => {
      window.zorbKey = null;
      window.addEventListener("keydown", (e) => (window.zorbKey = { at: e.timeStamp, gen: null }), true);
      for (const name of ["zorbRest", "zorbYield"]) {
        const orig = Module[name];
        Module[name] = function (...args) {
          const k = window.zorbKey;
          if (k && k.gen === null && Module._web_test_waiting()) k.gen = Module._web_video_generation();
          return orig.apply(this, args);
        };
      }
    });
    const lat = [];
    const cursor = ["6", "4"];
    for (let i = 0; i < 30; ++i) {
      // Just after a drawing (a blink of the cursor), or with
      // IDLE_KEY_PHASE=any at any moment.
      await page.evaluate(async (sync) => {
        const n = window.zorbDraws.length;
        while (sync && window.zorbDraws.length === n) await new Promise((r) => setTimeout(r, 2));
        if (sync) await new Promise((r) => setTimeout(r, 10));
      }, process.env.IDLE_KEY_PHASE !== "any");
      await page.keyboard.press(cursor[i % 2]);
      await sleep(process.env.IDLE_KEY_PHASE === "any" ? 150 + ((i * 37) % 97) : 120);
      const ms = await page.evaluate(() => {
        const k = window.zorbKey;
        if (!k || k.gen === null) return null;
        const d = window.zorbDraws.find((x) => x.t >= k.at && ((x.gen - k.gen) | 0) >= 0);
        return d === undefined ? null : d.t - k.at;
      });
      lat.push(ms === null ? Infinity : ms);
    }
    lat.sort((a, b) => a - b);
    const f = (x) => x.toFixed(1);
    console.log(`Key-down to changed canvas over 30 keys: median ${f(percentile(lat, 0.5))} ms, ` +
      `p90 ${f(percentile(lat, 0.9))} ms, max ${f(lat[lat.length - 1])} ms`);

    await keys(page, ["F10"]);
    await sample(pid, "help page");
    await keys(page, ["Space", "Space", "Space", "Escape"]);
    await keys(page, ["Escape", "Space", "Space", "Space"]);
    await sample(pid, "free-typing page");
  } finally {
    await close();
    server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
