// Debian's Chromium, headless, with WebGL 2 drawn by SwiftShader, and the
// helpers the web tests share: opening the game page at a device size,
// reading the game's status, drawing a stored solution with touch or mouse,
// and checking a screenshot for content.
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const puppeteer = require("puppeteer-core");

const URL = process.env.DRAWGUARD_URL || "http://127.0.0.1:8080/";
const SCREENS = process.env.DRAWGUARD_SCREENS || os.tmpdir();
const ASSETS = process.env.DRAWGUARD_ASSETS || path.join(__dirname, "../../assets");
const DESIGN_WIDTH = 720;
const DESIGN_HEIGHT = 1280;

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "drawguard-chromium-"));
  const args = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
    // WebGL 2 on the CPU: ANGLE over SwiftShader.
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args,
    protocolTimeout: 120000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page of its own storage (a new browser context) at the given device size.
async function openGame(browser, viewport, query = "") {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(String(e)));
  await page.setViewport(viewport);
  const started = Date.now();
  await page.goto(URL + query, { waitUntil: "load" });
  await waitForFirstFrame(page);
  return { context, page, problems, firstFrameMs: Date.now() - started };
}

async function waitForFirstFrame(page, timeout = 60000) {
  await page.waitForFunction(
    () => Module.gameEvents.some((e) => e === "first-frame" || e.startsWith("error ")),
    { timeout, polling: 50 });
  const events = await page.evaluate(() => Module.gameEvents);
  const error = events.find((e) => e.startsWith("error "));
  if (error) throw new Error("the game did not start: " + error);
}

async function status(page) {
  return page.evaluate(() => JSON.parse(Module.ccall("drawguard_status", "string", [], [])));
}

async function waitForResult(page, timeout = 90000) {
  await page.waitForFunction(
    () => JSON.parse(Module.ccall("drawguard_status", "string", [], [])).result !== "none",
    { timeout, polling: 100 });
  return status(page);
}

// Waits until the data folder has been saved to the browser's storage.
async function waitForStorage(page) {
  await page.waitForFunction(() => Module.storageIdle(), { timeout: 20000, polling: 50 });
}

function solution(level) {
  return JSON.parse(fs.readFileSync(path.join(ASSETS, "solutions", `Level ${level}.json`), "utf8"));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Draws a stroke file's points on the page at the file's pace, with one
// finger or the mouse. A file in world units (version 2) is placed through the
// game's camera, as the game replays it; an older one holds design pixels
// (origin top-left), scaled to the viewport.
async function drawStroke(page, stroke, viewport, how) {
  let points;
  if (stroke.version === 2) {
    const fractions = await page.evaluate((pts) => pts.map(([x, y]) =>
      JSON.parse(Module.ccall("drawguard_stroke_point", "string", ["number", "number"], [x, y]))), stroke.points);
    points = fractions.map(([fx, fy]) => [fx * viewport.width, fy * viewport.height]);
  } else {
    points = stroke.points.map(([x, y]) => [x / DESIGN_WIDTH * viewport.width, y / DESIGN_HEIGHT * viewport.height]);
  }
  const interval = (stroke.interval || 0.04) * 1000;
  if (how === "touch") {
    await page.touchscreen.touchStart(...points[0]);
    for (const p of points.slice(1)) {
      await sleep(interval);
      await page.touchscreen.touchMove(...p);
    }
    await sleep((stroke.hold || 0.05) * 1000);
    await page.touchscreen.touchEnd();
  } else {
    await page.mouse.move(...points[0]);
    await page.mouse.down();
    for (const p of points.slice(1)) {
      await sleep(interval);
      await page.mouse.move(...p);
    }
    await sleep((stroke.hold || 0.05) * 1000);
    await page.mouse.up();
  }
}

// Saves a screenshot as SCREENS/name.png and returns its pixels.
async function screenshot(page, name) {
  const file = path.join(SCREENS, name + ".png");
  await page.screenshot({ path: file });
  return decodePng(fs.readFileSync(file));
}

// Enough of PNG for Chromium's screenshots: 8-bit RGB or RGBA, not interlaced.
function decodePng(buffer) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString("ascii", offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]];
      if (body[8] !== 8 || !channels || body[12] !== 0) throw new Error("unsupported PNG");
    } else if (type === "IDAT") {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = v & 0xff;
    }
  }
  return { width, height, channels, pixels };
}

// How many distinct colours (at 4 bits a channel) a picture has.
function colourCount(image) {
  const seen = new Set();
  const { pixels, channels } = image;
  for (let i = 0; i < pixels.length; i += channels * 7)
    seen.add(((pixels[i] >> 4) << 8) | ((pixels[i + 1] >> 4) << 4) | (pixels[i + 2] >> 4));
  return seen.size;
}

module.exports = {
  launch, openGame, waitForFirstFrame, status, waitForResult, waitForStorage, solution, drawStroke,
  screenshot, colourCount, sleep,
};
