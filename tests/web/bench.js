// Figures of the page: the engine bench searched in the page (build-web/bench/)
// against the native tool, and the page's transfer size with gzip.
//   node bench.js        (ZORB_WEB_DIR and ZORB_ENGINE override the defaults)
"use strict";

const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { execFileSync } = require("child_process");
const puppeteer = require("puppeteer-core");
const h = require("./harness");

const ROOT = path.resolve(__dirname, "../..");
const WEB_DIR = path.resolve(process.env.ZORB_WEB_DIR || path.join(ROOT, "build-web"));
const ENGINE = path.resolve(process.env.ZORB_ENGINE || path.join(ROOT, "build/bin/zorb-engine"));

function lastLine(text) {
  const lines = text.trim().split("\n");
  return lines[lines.length - 1];
}

(async () => {
  // The page's files as a server would send them, each compressed on its own.
  let raw = 0,
    gz = 0;
  // The manifest and the worker come with every visit over http; the icons
  // only when the browser installs the page.
  for (const f of ["index.html", "zorbelmantiko.js", "zorbelmantiko.wasm", "manifest.webmanifest", "sw.js"]) {
    if (!fs.existsSync(path.join(WEB_DIR, f))) continue;  // the .wasm may be inside the .js
    const data = fs.readFileSync(path.join(WEB_DIR, f));
    const z = zlib.gzipSync(data, { level: 9 }).length;
    raw += data.length;
    gz += z;
    console.log(`${f}: ${data.length} bytes, ${z} with gzip`);
  }
  console.log(`page: ${raw} bytes, ${gz} with gzip`);

  const native = lastLine(execFileSync(ENGINE, ["bench"], { encoding: "utf8" }));
  console.log(`native: ${native}`);

  const { server, url } = await h.serve(WEB_DIR);
  const { browser, close } = await h.launch(puppeteer);
  try {
    const page = await browser.newPage();
    await page.goto(url + "bench/", { waitUntil: "load" });
    await page.waitForFunction(() => document.title.startsWith("done"), { timeout: 600000, polling: 500 });
    const page_line = lastLine(await page.evaluate(() => document.getElementById("out").textContent));
    console.log(`page:   ${page_line}`);
    const nps = (line) => Number(/nps (\d+)/.exec(line)[1]);
    const nodes = (line) => Number(/bench (\d+)/.exec(line)[1]);
    if (nodes(native) !== nodes(page_line)) console.log("the signatures differ!");
    console.log(`page / native: ${(nps(page_line) / nps(native)).toFixed(2)}`);
  } finally {
    await close();
    server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
