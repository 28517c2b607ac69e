// The browser build played in headless Chromium: it starts and draws, a
// stored solution drawn with a finger on a phone-sized page or with the mouse
// wins, progress survives a reload, and an attempt without a stroke is lost.
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const web = require("./browser.cjs");

const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const DESKTOP = { width: 540, height: 960, deviceScaleFactor: 1 };

let browser;
before(async () => { browser = await web.launch(); });
after(async () => { if (browser) await browser.close(); });

// Lets the level settle before the stroke, as the stored solutions expect.
async function drawSolution(page, viewport, how) {
  const stroke = web.solution(1);
  await web.sleep((stroke.start || 0.5) * 1000 + 300);
  await web.drawStroke(page, stroke, viewport, how);
}

test("the first frame draws the level on a phone-sized page", async () => {
  const { context, page, problems, firstFrameMs } = await web.openGame(browser, PHONE);
  try {
    await web.sleep(500);
    const image = await web.screenshot(page, "phone-first-frame");
    assert.equal(image.width, PHONE.width * PHONE.deviceScaleFactor);
    assert.ok(web.colourCount(image) > 20, "the page shows a picture, not a blank canvas");
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    assert.deepEqual(canvas, [PHONE.width * 3, PHONE.height * 3], "the canvas has the device's pixels");
    const s = await web.status(page);
    assert.equal(s.persistent, true, "the settings store opened on the browser's storage");
    // Sound is on (headless Chromium does not hold sound back until a first
    // touch as phones do, so only the opened output can be seen here).
    const audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none");
    assert.equal(audio, "running");
    const lines = await page.evaluate(() => Module.logLines);
    assert.ok(!lines.some((l) => l.startsWith("sound is off")), lines.filter((l) => l.startsWith("sound")).join());
    assert.deepEqual(problems, []);
    console.log(`first frame after ${firstFrameMs} ms`);
  } finally {
    await context.close();
  }
});

test("level 1's solution drawn by touch on a phone wins, and a reload keeps the level and coins", async () => {
  const { context, page, problems } = await web.openGame(browser, PHONE);
  try {
    const before = await web.status(page);
    assert.equal(before.level, 1);
    await drawSolution(page, PHONE, "touch");
    const result = await web.waitForResult(page);
    assert.equal(result.result, "win");
    // The win screen comes after the celebration; it pays and stores the next level.
    await page.waitForFunction(
      () => JSON.parse(Module.ccall("drawguard_status", "string", [], [])).level === 2, { timeout: 30000, polling: 100 });
    await web.sleep(1500);
    await web.screenshot(page, "phone-win");
    await web.waitForStorage(page);
    const won = await web.status(page);
    assert.ok(won.coin > before.coin, `the win pays coins (${before.coin} before, ${won.coin} after)`);

    await page.reload({ waitUntil: "load" });
    await web.waitForFirstFrame(page);
    const reloaded = await web.status(page);
    assert.equal(reloaded.level, won.level);
    assert.equal(reloaded.coin, won.coin);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("level 1's solution drawn with the mouse wins", async () => {
  const { context, page, problems } = await web.openGame(browser, DESKTOP);
  try {
    await drawSolution(page, DESKTOP, "mouse");
    const result = await web.waitForResult(page);
    assert.equal(result.result, "win");
    await web.sleep(1500);
    await web.screenshot(page, "desktop-win");
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// The SDK's event posts go through the browser's fetch to the log server of
// another origin (the server allows it), and arrive whole.
test("the game's login event reaches the log server from the page", { skip: !process.env.DRAWGUARD_LOGSERVER }, async () => {
  const server = process.env.DRAWGUARD_LOGSERVER;
  const query = "?server=" + encodeURIComponent(server);
  const { context, page, problems } = await web.openGame(browser, DESKTOP, query);
  try {
    let events = [];
    for (let i = 0; i < 100 && !events.some((e) => e.kind === "login"); i++) {
      await web.sleep(100);
      events = await (await fetch(server + "api/events")).json();
    }
    const login = events.find((e) => e.kind === "login");
    assert.ok(login, "a login event arrived: " + JSON.stringify(events));
    assert.match(login.query, /gameid=\d+/);
    assert.equal(JSON.parse(login.body).country, "us", "the country from the browser's language (en-US)");
    const lines = await page.evaluate(() => Module.logLines);
    assert.ok(!lines.some((l) => l.includes("Could not reach")), "no post failed: " + lines.filter((l) => l.includes("reach")));
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// A notch and a home bar (the CSS safe-area insets, here set on the page's
// probe) keep the game's safe area clear of them, in the canvas's pixels
// with the origin at the bottom left.
test("the page's safe-area insets become the screen's safe area", async () => {
  const { context, page, problems } = await web.openGame(browser, PHONE);
  try {
    await page.addStyleTag({ content: "#safe { padding: 47px 0 34px 0 !important; }" });
    await page.waitForFunction(
      () => JSON.parse(Module.ccall("drawguard_status", "string", [], [])).safeArea[1] > 0, { timeout: 10000, polling: 50 });
    const { safeArea } = await web.status(page);
    assert.deepEqual(safeArea, [0, 34 * 3, 390 * 3, (844 - 47 - 34) * 3]);
    await web.screenshot(page, "phone-safe-area");
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// Going to the background and back, by the page being hidden (a phone's
// other app) or by the window losing focus, is the Window service's focus,
// as on the desktop (its listeners send the native messages).
test("hiding the page or leaving its window sends the game to the background and back", async () => {
  const { context, page, problems } = await web.openGame(browser, PHONE);
  const waitForLine = (text, count) => page.waitForFunction(
    (t, n) => Module.logLines.filter((l) => l.includes(t)).length >= n, { timeout: 10000, polling: 50 }, text, count);
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  try {
    await setHidden(true);
    await waitForLine("web: the game went to the background", 1);
    await setHidden(false);
    await waitForLine("web: the game is in front again", 1);
    await page.evaluate(() => window.dispatchEvent(new FocusEvent("blur")));
    await waitForLine("web: the game went to the background", 2);
    await page.evaluate(() => window.dispatchEvent(new FocusEvent("focus")));
    await waitForLine("web: the game is in front again", 2);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// A short stroke high in the left corner, clear of level 1's content: it
// starts the attempt and protects nothing.
const FAR_STROKE = { interval: 0.04, hold: 0.05, points: [...Array(9).keys()].map((i) => [30 + 10 * i, 170]) };

test("a stroke that protects nothing loses, is counted and the level starts again", async () => {
  const { context, page, problems } = await web.openGame(browser, PHONE);
  try {
    await web.sleep(800);
    await web.drawStroke(page, FAR_STROKE, PHONE, "touch");
    const result = await web.waitForResult(page);
    assert.equal(result.result, "lose");
    // The loss is counted, the screen fades out and the level starts again.
    await page.waitForFunction(
      () => JSON.parse(Module.ccall("drawguard_status", "string", [], [])).loseCount === 1, { timeout: 20000, polling: 100 });
    await web.screenshot(page, "phone-lose");
    await page.waitForFunction(
      () => JSON.parse(Module.ccall("drawguard_status", "string", [], [])).result === "none", { timeout: 20000, polling: 100 });
    await web.sleep(500);
    const image = await web.screenshot(page, "phone-lose-retry");
    assert.ok(web.colourCount(image) > 20);
    await web.waitForStorage(page);
    assert.equal((await web.status(page)).level, 1, "a loss keeps the level");
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
