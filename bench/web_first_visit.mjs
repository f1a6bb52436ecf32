// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The web page's first visit, measured (not a test): the bytes a browser
// fetches with an empty cache, and the time from the start of navigation to
// a board ready for input (the page's "board-ready" mark), in Chromium and
// Firefox ESR on a desktop and in Chromium as a phone at ratio 3. Median of
// RUNS visits (5 unless set), each in a fresh browser.
//
//   bash scripts/web.sh --build-only && node bench/web_first_visit.mjs
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import * as S from "../tests/web/support.mjs";

const RUNS = Number(process.env.RUNS || 5);
const CASES = [
  ["chromium", "desktop"],
  ["firefox", "desktop"],
  ["chromium", "phoneLandscape"],
];

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
}

const site = await S.serveSite();
try {
  for (const [browserName, device] of CASES) {
    const times = [];
    let bytes = 0;
    let files = [];
    for (let run = 0; run < RUNS; run++) {
      const browser = await S.launch(browserName);
      try {
        const before = site.stats.bytes;
        const count = site.stats.requests.length;
        const page = await S.openGame(browser, site.url, S.DEVICES[device]);
        await S.pictureDrawn(page);
        times.push(await page.evaluate(() =>
          performance.getEntriesByName("board-ready")[0].startTime));
        bytes = site.stats.bytes - before;
        files = site.stats.requests.slice(count);
      } finally {
        await browser.close();
      }
    }
    // What a host that compresses text (gzip) would send.
    let compressed = 0;
    for (const f of files) {
      const body = fs.readFileSync(path.join(S.SITE, decodeURIComponent(f === "/" ? "/index.html" : f)));
      const gz = zlib.gzipSync(body, { level: 9 }).length;
      compressed += /\.(png|woff2)$/.test(f) ? body.length : Math.min(gz, body.length);
    }
    console.log(`${browserName} ${device}: board ready in ${median(times).toFixed(0)} ms ` +
      `(median of ${RUNS}; ${times.map((t) => t.toFixed(0)).join(", ")}); ` +
      `first visit ${files.length} files, ${(bytes / 1024).toFixed(1)} KiB ` +
      `(${(compressed / 1024).toFixed(1)} KiB with gzip for text)`);
    console.log(`  ${files.join(" ")}`);
  }
} finally {
  await site.close();
}
