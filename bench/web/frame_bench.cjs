// Frame time of the heaviest level (49) in the browser: the page's benchmark
// mode (drawguard.html?bench=49) replays the level's solution as touch 0 over
// 600 frames of 1/60 s in a 540x960 page of headless Chromium (WebGL 2 on
// SwiftShader) and reports the median and worst time of a frame's work on
// the page's thread. Also the time from opening the page to its first frame
// (median of 3) and the download's size compressed as the server sends it.
// Compare with BM_WindowFrame/49 of `make bench` (main thread, same size).
//   make web-bench
const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");
const web = require("../../tests/web/browser.cjs");

const LEVEL = 49;
const VIEWPORT = { width: 540, height: 960, deviceScaleFactor: 1 };

function downloadBytes(folder) {
  let total = 0;
  for (const name of ["drawguard.html", "drawguard.js", "drawguard.wasm", "drawguard.data"])
    total += zlib.gzipSync(fs.readFileSync(path.join(folder, name)), { level: 6 }).length;
  return total;
}

(async () => {
  const browser = await web.launch();
  try {
    const starts = [];
    for (let i = 0; i < 3; i++) {
      const { context, firstFrameMs } = await web.openGame(browser, VIEWPORT);
      starts.push(firstFrameMs);
      await context.close();
    }
    starts.sort((a, b) => a - b);

    const { context, page } = await web.openGame(browser, VIEWPORT, `?bench=${LEVEL}`);
    await page.waitForFunction(() => Module.gameEvents.some((e) => e.startsWith("bench ")),
                               { timeout: 300000, polling: 200 });
    const line = (await page.evaluate(() => Module.gameEvents)).find((e) => e.startsWith("bench "));
    const bench = JSON.parse(line.substring(6));
    await context.close();

    const folder = process.env.DRAWGUARD_BUILD || path.join(__dirname, "../../build-web");
    const mb = downloadBytes(folder) / 1e6;
    console.log(`web first frame: median ${starts[1]} ms (of ${starts.join(", ")})`);
    console.log(`web frame, level ${LEVEL}: median ${bench.medianMs} ms, worst after the first ` +
                `${bench.worstAfterFirstMs} ms, first ${bench.firstMs} ms (${bench.frames} frames)`);
    console.log(`web download, gzip: ${mb.toFixed(2)} MB`);
  } finally {
    await browser.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
