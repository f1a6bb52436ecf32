// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// What one outcome costs the page's main thread, in headless Chromium with
// the CPU slowed (THROTTLE, 4 unless set): the script time of a drop (the
// pointerup of a mouse drag of the tray's top box onto the left pan, from
// the first listener of the event to the last, the page's own handler and
// its words between) and of one tick of a selector's clock (the page's
// interval callback, called as its timer calls it). The median of RUNS
// drops and of RUNS * 4 runs of ten ticks (RUNS=25 unless set).
//
//   node bench/web/outcome_cost.mjs [site folder]
import path from "node:path";
import * as S from "../../tests/web/support.mjs";

const RUNS = Number(process.env.RUNS || 25);
const THROTTLE = Number(process.env.THROTTLE || 4);
const site = path.resolve(process.argv[2] || S.SITE);

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  const m = Math.floor(v.length / 2);
  return v.length % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Before the page's scripts: the clocks it starts kept where the bench can
// call them, and each pointerup timed from the window's capture to its
// bubbling (the board's own handler lies between).
function probe() {
  window.benchClocks = [];
  const setInterval = window.setInterval.bind(window);
  window.setInterval = (callback, ms, ...rest) => {
    window.benchClocks.push(callback);
    return setInterval(callback, ms, ...rest);
  };
  window.benchDrops = [];
  let start = 0;
  window.addEventListener("pointerup", () => { start = performance.now(); }, true);
  window.addEventListener("pointerup", () => window.benchDrops.push(performance.now() - start));
}

const server = await S.serveSite(site);
const browser = await S.launch("chromium");
try {
  const page = await S.openGame(browser, server.url, S.DEVICES.desktop,
    (p) => p.evaluateOnNewDocument(probe));
  await S.pictureDrawn(page);
  const cdp = await page.createCDPSession();
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: THROTTLE });

  const drops = [];
  for (let i = 0; i < RUNS; i++) {
    const info = await S.readPage(page);
    const slot = S.topBox(info.shown, "tray");
    await page.evaluate(() => { window.benchDrops = []; });
    await S.drag(page, "mouse", S.boxPoint(info, slot), S.freePoint(info, S.DROP.leftPan));
    const after = await S.readPage(page);
    if (after.shown.includes(slot)) throw new Error(`box ${slot} was not dropped on the left pan`);
    drops.push(...(await page.evaluate(() => window.benchDrops)));
    // New attempt: every box back in the tray for the next drop.
    await page.evaluate(() => document.querySelector('[data-key="Command3"]').click());
    await S.waitFor(page, "the boxes back in the tray", (s) => S.inZone(s.shown, "tray").length === 9);
  }

  const ticks = await page.evaluate((n) => {
    const clock = window.benchClocks[0];
    // Ten ticks at a time: one alone may take less than the clock's grain.
    const out = [];
    for (let i = 0; i < n; i++) {
      const start = performance.now();
      for (let k = 0; k < 10; k++) clock();
      out.push((performance.now() - start) / 10);
    }
    return out;
  }, RUNS * 4);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });

  console.log(`site: ${site}`);
  console.log(`CPU slowed ${THROTTLE}x; medians of ${drops.length} drops and ${ticks.length} runs of ten ticks`);
  console.log(`drop (pointerup): ${median(drops).toFixed(3)} ms`);
  console.log(`tick (a selector's clock): ${median(ticks).toFixed(3)} ms`);
} finally {
  await browser.close();
  await server.close();
}
