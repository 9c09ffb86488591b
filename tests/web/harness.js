// What the browser test needs around the page: a static server for the built
// folder, the system's Chromium under puppeteer-core, the headless machine
// for reference pictures, and a PNG reader for its snapshots.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const http = require("http");
const zlib = require("zlib");
const { execFileSync } = require("child_process");

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".css": "text/css",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

// Whether an Accept-Encoding header takes gzip (and not with q=0).
function acceptsGzip(header) {
  for (const part of (header || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    if (name.trim() !== "gzip" && name.trim() !== "*") continue;
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    return !q || Number(q.slice(2)) > 0;
  }
  return false;
}

// Serves `root` on 127.0.0.1 at `port` (default: a free one); resolves to
// { server, url }.
function serve(root, port = 0) {
  const server = http.createServer((req, res) => {
    let rel = decodeURIComponent(new URL(req.url, "http://x").pathname);
    if (rel.endsWith("/")) rel += "index.html";
    const file = path.join(root, path.normalize(rel));
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end("not found");
      return;
    }
    const headers = {
      "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
      "Cache-Control": "no-store",
      Vary: "Accept-Encoding",
    };
    // Compressed for a browser that takes gzip: a third of the size.
    if (acceptsGzip(req.headers["accept-encoding"])) {
      headers["Content-Encoding"] = "gzip";
      res.writeHead(200, headers);
      fs.createReadStream(file).pipe(zlib.createGzip({ level: 9 })).pipe(res);
      return;
    }
    res.writeHead(200, headers);
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.on("error", reject);
    server.listen(port, "127.0.0.1", () => resolve({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

// The first of the programs NAMES on PATH, or null.
function findOnPath(names) {
  for (const name of names) {
    for (const dir of (process.env.PATH || "").split(path.delimiter)) {
      const p = path.join(dir, name);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch (e) {
        // not here
      }
    }
  }
  return null;
}

// The browser: CHROMIUM or CHROME_PATH if set, else the first on PATH.
function findChromium() {
  for (const v of ["CHROMIUM", "CHROME_PATH", "PUPPETEER_EXECUTABLE_PATH"]) {
    if (process.env[v]) return process.env[v];
  }
  return findOnPath(["chromium", "chromium-browser", "google-chrome", "google-chrome-stable"]);
}

// Firefox: FIREFOX if set, else the first on PATH; null when there is none.
function findFirefox() {
  if (process.env.FIREFOX) return process.env.FIREFOX;
  return findOnPath(["firefox-esr", "firefox"]);
}

// Firefox under puppeteer (WebDriver BiDi), headless, in a profile of its own.
async function launchFirefox(puppeteer, executablePath) {
  const browser = await puppeteer.launch({ browser: "firefox", executablePath, headless: true, protocolTimeout: 120000 });
  return { browser, close: () => browser.close().catch(() => {}) };
}

async function launch(puppeteer) {
  const executablePath = findChromium();
  if (!executablePath) throw new Error("no Chromium found (set CHROMIUM to its path)");
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), "zorb-chromium-"));
  const args = [
    "--headless",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    `--user-data-dir=${userDataDir}`,
    "--window-size=1024,800",
  ];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath,
    headless: true,
    args,
    ignoreDefaultArgs: true,
    protocolTimeout: 120000,
  });
  const close = async () => {
    await browser.close().catch(() => {});
    fs.rmSync(userDataDir, { recursive: true, force: true });
  };
  return { browser, close };
}

// ---- the headless machine ----------------------------------------------------

// Runs the headless game with a script; returns the folder of its snapshots.
function runHeadless(binary, script) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "zorb-headless-"));
  const file = path.join(dir, "script.txt");
  fs.writeFileSync(file, script);
  execFileSync(binary, ["--script", file, "--out", dir], { stdio: ["ignore", "ignore", "inherit"], timeout: 120000 });
  return dir;
}

// Reads an 8-bit RGB or RGBA PNG without interlace (what the headless
// machine and the browser's screenshots write): { width, height, rgb:
// Uint32Array of 0xRRGGBB }, alpha dropped.
function readPng(file) {
  const data = Buffer.isBuffer(file) ? file : fs.readFileSync(file);
  let pos = 8;
  let width = 0,
    height = 0,
    bpp = 3;
  const idat = [];
  while (pos < data.length) {
    const len = data.readUInt32BE(pos);
    const type = data.toString("latin1", pos + 4, pos + 8);
    const body = data.subarray(pos + 8, pos + 8 + len);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0) throw new Error(`${file}: not 8-bit RGB`);
      bpp = body[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      idat.push(body);
    }
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * bpp;
  const rgb = new Uint32Array(width * height);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= bpp ? line[i - bpp] : 0,
        b = prev[i],
        c = i >= bpp ? prev[i - bpp] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c,
          pa = Math.abs(p - a),
          pb = Math.abs(p - b),
          pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; ++x)
      rgb[y * width + x] = (line[x * bpp] << 16) | (line[x * bpp + 1] << 8) | line[x * bpp + 2];
    prev = line;
  }
  return { width, height, rgb };
}

module.exports = { serve, acceptsGzip, findChromium, launch, findFirefox, launchFirefox, runHeadless, readPng };
