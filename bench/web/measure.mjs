// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The web page measured against a floor page (bench/web.sh runs it): the time
// from navigation to a board ready for input, cold and warm, in headless
// Chromium on loopback; what the first and a repeat visit transfer; long
// tasks during load; memory after load; one drag frame's work with the CPU
// slowed four times.
//
// The floor page is the game's own page as it stands ready, saved as static
// HTML: the same pictures, texts, style and font, with no script and no wasm.
// Ready means: for the game, its board taking input (body[data-state=ready]);
// for the floor, the document loaded; then for both, every picture decoded,
// the fonts loaded and the next frame painted.
//
// Last, Lighthouse's performance category, the site served gzipped as a
// static host serves it: with its mobile preset for the game and for the
// floor page saved at Lighthouse's phone screen, then with its desktop
// preset for the game (the page's other categories are held in the tests,
// tests/web/lighthouse.test.mjs). Beside Lighthouse's figures: how many
// pictures the page asked for at two densities, the bytes sent before the
// board was ready, at the same phone screen, and the element of the
// largest contentful paint.
//
//   node bench/web/measure.mjs <site folder>
//   (RUNS=15, PARTS=visit,load,drag,lighthouse, THROTTLE=4,1 and LH_RUNS=5
//   unless set: the drag is measured at each of those CPU slowdowns, and
//   Lighthouse's figures are the median of LH_RUNS runs)
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import * as S from "../../tests/web/support.mjs";

const RUNS = Number(process.env.RUNS || 15);
// Which parts to run: "visit", "load", "drag", "lighthouse" (all unless set).
const PARTS = (process.env.PARTS || "visit,load,drag,lighthouse").split(",");
const LH_RUNS = Number(process.env.LH_RUNS || 5);
const site = path.resolve(process.argv[2] || S.SITE);
const DEVICE = S.DEVICES.desktop;

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  const m = Math.floor(v.length / 2);
  return v.length % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}
const ms = (v) => `${v.toFixed(1)} ms`;
const kb = (v) => `${(v / 1000).toFixed(1)} KB`;

// Put in every page before its own scripts: watches long tasks, finds the
// wasm module's memory, and tells when the board is ready.
function probe() {
  const longTasks = [];
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) longTasks.push(Math.round(e.duration));
    }).observe({ type: "longtask", buffered: true });
  } catch {
    // No long task timing in this browser.
  }
  let wasmMemory = null;
  for (const name of ["instantiate", "instantiateStreaming"]) {
    const original = WebAssembly[name];
    WebAssembly[name] = async function (...args) {
      const result = await original.apply(this, args);
      const instance = result.instance || result;
      for (const v of Object.values(instance.exports || {})) {
        if (v instanceof WebAssembly.Memory) wasmMemory = v;
      }
      return result;
    };
  }
  const loaded = new Promise((resolve) => {
    // The game's page has scripts (it asks for game.js once its first frame
    // is drawn); the floor has none.
    const game = () => document.querySelector("script") !== null;
    const check = () => {
      if (!document.body) return false;
      if (game() ? document.body.dataset.state === "ready" : document.readyState === "complete") {
        resolve();
        return true;
      }
      return false;
    };
    new MutationObserver(check).observe(document, { attributes: true, subtree: true,
      attributeFilter: ["data-state"] });
    document.addEventListener("readystatechange", check);
  });
  window.__ready = loaded
    .then(() => Promise.all([document.fonts.ready,
      ...Array.from(document.images).map((i) => i.decode().catch(() => null))]))
    .then(() => new Promise((resolve) => requestAnimationFrame(() => {
      // Right after the frame this callback runs before.
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve(performance.now());
      channel.port2.postMessage(0);
    })))
    .then((ready) => ({
      ready,
      longTasks,
      wasm: wasmMemory ? wasmMemory.buffer.byteLength : 0,
    }));
}

async function visit(context, url) {
  const page = await context.newPage();
  await page.setViewport(DEVICE);
  await page.evaluateOnNewDocument(probe);
  await page.goto(url);
  const result = await page.evaluate(() => window.__ready);
  return { page, result };
}

// A build without a service worker (an older one, measured for comparison)
// has nothing to wait for.
let hasWorker = true;
async function workerReady(page) {
  if (!hasWorker) return;
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((r) => navigator.serviceWorker.addEventListener("controllerchange", r,
        { once: true }));
    }
  });
}

// Lighthouse's phone (its mobile preset's screen), and its desktop preset's.
const LH_PHONE = { width: 412, height: 823, deviceScaleFactor: 1.75, isMobile: true, hasTouch: true };
const LH_DESKTOP = { width: 1350, height: 940, deviceScaleFactor: 1 };

// The site and the floor page side by side in a folder of their own: the
// floor saved at the bench's screen (floor.html) and at Lighthouse's phone
// (floor-phone.html), each showing what the game shows there. Pictures the
// board does not show (its hidden controls') are left out of it.
async function makeFloor(root) {
  const browser = await S.launch("chromium");
  const host = await S.hostSite(root);
  try {
    for (const [file, device] of [["floor.html", DEVICE], ["floor-phone.html", LH_PHONE]]) {
      const page = await S.openGame(browser, host.url, device);
      await S.pictureDrawn(page);
      const html = await page.evaluate(() => {
        const doc = document.documentElement.cloneNode(true);
        for (const el of doc.querySelectorAll("script, link[rel=preload][as=fetch], link[rel=manifest]")) {
          el.remove();
        }
        for (const img of doc.querySelectorAll("#board > [hidden] img")) {
          img.removeAttribute("srcset");
          img.removeAttribute("src");
        }
        doc.querySelector("#board").removeAttribute("data-loading");
        return "<!DOCTYPE html>\n" + doc.outerHTML;
      });
      await page.close();
      fs.writeFileSync(path.join(root, file), html);
    }
  } finally {
    await host.stop();
    await browser.close();
  }
}

// Cold: a fresh profile, nothing cached. Warm: the page opened once before in
// the same profile (the game's service worker installed, the floor's files in
// the browser's cache), then opened again.
async function loadTimes(browser, host) {
  const times = { game: { cold: [], warm: [] }, floor: { cold: [], warm: [] } };
  const extra = { longTasks: [], floorLongTasks: [], wasm: [], heap: [], repeatBytes: [],
    repeatRequests: [] };
  for (let run = 0; run < RUNS; run++) {
    const order = run % 2 ? ["floor", "game"] : ["game", "floor"];
    for (const which of order) {
      const url = host.url + (which === "game" ? "" : "floor.html");
      const context = await browser.createBrowserContext();
      try {
        const cold = await visit(context, url);
        times[which].cold.push(cold.result.ready);
        if (which === "floor") extra.floorLongTasks.push(...cold.result.longTasks);
        if (which === "game") {
          extra.longTasks.push(...cold.result.longTasks);
          extra.wasm.push(cold.result.wasm);
          const session = await cold.page.createCDPSession();
          await session.send("HeapProfiler.collectGarbage");
          extra.heap.push((await session.send("Runtime.getHeapUsage")).usedSize);
          await workerReady(cold.page);
        }
        await cold.page.close();
        const seen = host.log.length;
        const warm = await visit(context, url);
        times[which].warm.push(warm.result.ready);
        if (which === "floor") extra.floorLongTasks.push(...warm.result.longTasks);
        if (which === "game") {
          const again = host.log.slice(seen);
          extra.repeatBytes.push(again.reduce((s, r) => s + r.bytes, 0));
          extra.repeatRequests.push(again.length);
          extra.longTasks.push(...warm.result.longTasks);
        }
        await warm.page.close();
      } finally {
        await context.close();
      }
    }
  }
  return { times, extra };
}

// What a first visit transfers (the service worker's copies included), file
// by file, as the host sent it.
async function firstVisit(browser, host) {
  const context = await browser.createBrowserContext();
  try {
    const seen = host.log.length;
    const { page } = await visit(context, host.url);
    await workerReady(page);
    const log = host.log.slice(seen);
    await page.close();
    return log;
  } finally {
    await context.close();
  }
}

// One drag of a box across the board with the CPU slowed `rate` times, traced:
// the main thread's work in each frame that carries a pointer move.
async function dragFrames(browser, host, rate) {
  const context = await browser.createBrowserContext();
  try {
    const page = await S.openGame(context, host.url, DEVICE);
    await S.pictureDrawn(page);
    const info = await S.readPage(page);
    const from = S.boxPoint(info, S.topBox(info.shown, "tray"));
    const to = S.freePoint(info, S.DROP.leftPan);
    const session = await page.createCDPSession();
    await session.send("Emulation.setCPUThrottlingRate", { rate });
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "tarvoline-trace-")), "t.json");
    await page.tracing.start({ path: file, categories: ["devtools.timeline",
      "disabled-by-default-devtools.timeline", "disabled-by-default-devtools.timeline.frame"] });
    const steps = 40;
    for (let i = 1; i <= steps; i++) {
      await page.mouse.move(from.x + ((to.x - from.x) * i) / steps,
        from.y + ((to.y - from.y) * i) / steps);
      await new Promise((r) => setTimeout(r, 20));
    }
    await page.tracing.stop();
    await page.mouse.up();
    await session.send("Emulation.setCPUThrottlingRate", { rate: 1 });
    const events = JSON.parse(fs.readFileSync(file, "utf8")).traceEvents;
    fs.rmSync(path.dirname(file), { recursive: true, force: true });
    await page.close();
    return frameWork(events);
  } finally {
    await context.close();
  }
}

const SCRIPTING = new Set(["EventDispatch", "FunctionCall", "FireAnimationFrame", "RunMicrotasks"]);
const RENDERING = new Set(["UpdateLayoutTree", "Layout", "PrePaint", "Paint", "Layerize",
  "UpdateLayer", "Commit", "CompositeLayers", "PaintImage", "Decode Image", "RasterTask"]);

function frameWork(events) {
  // The renderer's main thread: where the pointer moves are dispatched.
  const moves = events.filter((e) => e.name === "EventDispatch" && e.ph === "X" &&
    /^(pointermove|mousemove)$/.test(e.args?.data?.type));
  if (!moves.length) return null;
  const { pid, tid } = moves[0];
  // Only the outermost of nested events counts (a function call inside an
  // event dispatch is part of it).
  const main = events
    .filter((e) => e.pid === pid && e.tid === tid && e.ph === "X" &&
      (SCRIPTING.has(e.name) || RENDERING.has(e.name)))
    .sort((a, b) => a.ts - b.ts);
  const outer = [];
  let until = -Infinity;
  for (const e of main) {
    if (e.ts < until) continue;
    outer.push(e);
    until = e.ts + (e.dur || 0);
  }
  // Each move starts a frame's work, which ends where the next move starts.
  const starts = moves.filter((e) => e.pid === pid && e.tid === tid).map((e) => e.ts)
    .sort((a, b) => a - b);
  const work = [];
  const byName = {};
  const byNameCpu = {};
  work.byName = byName;
  work.byNameCpu = byNameCpu;
  for (let i = 0; i < starts.length; i++) {
    const end = i + 1 < starts.length ? starts[i + 1] : starts[i] + 50000;
    let scripting = 0;
    let rendering = 0;
    let cpu = 0;
    for (const e of outer) {
      if (e.ts < starts[i] || e.ts >= end) continue;
      if (SCRIPTING.has(e.name)) scripting += e.dur || 0;
      else rendering += e.dur || 0;
      // The thread's own time (the slowdown counts in it), not the time it
      // waited while other processes held the CPU.
      cpu += e.tdur || 0;
      byName[e.name] = (byName[e.name] || 0) + (e.dur || 0) / 1000 / starts.length;
      byNameCpu[e.name] = (byNameCpu[e.name] || 0) + (e.tdur || 0) / 1000 / starts.length;
    }
    work.push({ scripting: scripting / 1000, rendering: rendering / 1000, cpu: cpu / 1000 });
  }
  return work;
}

async function main() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "tarvoline-bench-"));
  const root = path.join(folder, "site");
  fs.cpSync(site, root, { recursive: true });
  hasWorker = fs.existsSync(path.join(root, "sw.js"));
  await makeFloor(root);
  const host = await S.hostSite(root);
  const browser = await S.launch("chromium");
  try {
    if (PARTS.includes("visit")) await reportFirstVisit(browser, host);
    if (PARTS.includes("load")) await reportLoad(browser, host);
    if (PARTS.includes("drag")) {
      for (const rate of (process.env.THROTTLE || "4,1").split(",")) {
        await reportDrag(browser, host, Number(rate));
      }
    }
    if (PARTS.includes("lighthouse")) await reportLighthouse(browser, root);
  } finally {
    await browser.close();
    await host.stop();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

async function reportFirstVisit(browser, host) {
    const files = await firstVisit(browser, host);
    const sent = files.filter((r) => r.status === 200);
    const total = sent.reduce((s, r) => s + r.bytes, 0);
    console.log(`First visit (Chromium, ${DEVICE.width}x${DEVICE.height} at ratio ` +
      `${DEVICE.deviceScaleFactor}; the service worker keeps every file): ${sent.length} files, ` +
      `${kb(total)} (target at most 400 KB)`);
    for (const r of [...sent].sort((a, b) => b.bytes - a.bytes)) {
      console.log(`  ${r.path.padEnd(44)} ${String(r.bytes).padStart(7)} B${r.encoding ? ` ${r.encoding}` : ""}`);
    }
}

async function reportLoad(browser, host) {
    const { times, extra } = await loadTimes(browser, host);
    console.log(`\nBoard ready for input, from navigation (median of ${RUNS}, headless Chromium, loopback):`);
    for (const state of ["cold", "warm"]) {
      const g = median(times.game[state]);
      const f = median(times.floor[state]);
      console.log(`  ${state}: game ${ms(g)}, floor ${ms(f)}: ${(g / f).toFixed(2)}x ` +
        `(target at most 1.25x)`);
      console.log(`    game  ${times.game[state].map((v) => v.toFixed(0)).join(" ")}`);
      console.log(`    floor ${times.floor[state].map((v) => v.toFixed(0)).join(" ")}`);
    }
    console.log(`Repeat visit: ${median(extra.repeatBytes)} bytes from the network ` +
      `(median; ${median(extra.repeatRequests)} requests)`);
    const long = extra.longTasks.filter((d) => d > 50);
    const floorLong = extra.floorLongTasks.filter((d) => d > 50);
    console.log(`Long tasks over 50 ms during load: ${long.length} in ${RUNS * 2} loads` +
      (long.length ? ` (${long.join(", ")} ms)` : "") + "; the floor's: " +
      `${floorLong.length} in ${RUNS * 2}` + (floorLong.length ? ` (${floorLong.join(", ")} ms)` : ""));
    console.log(`Memory after load: JavaScript heap ${(median(extra.heap) / 1048576).toFixed(2)} MiB ` +
      `(median, after a collection), wasm memory ${(median(extra.wasm) / 1048576).toFixed(2)} MiB`);
}

async function reportDrag(browser, host, rate) {
    const work = await dragFrames(browser, host, rate);
    if (!work) {
      console.log("Drag: no pointer moves found in the trace");
    } else {
      const totals = work.map((w) => w.scripting + w.rendering);
      const worst = Math.max(...totals);
      console.log(`One drag frame, CPU slowed ${rate}x (${work.length} moves): scripting ` +
        `${ms(median(work.map((w) => w.scripting)))} + layout and paint ` +
        `${ms(median(work.map((w) => w.rendering)))} = ${ms(median(totals))} (median; ` +
        `worst ${ms(worst)}; target under 4 ms)`);
      console.log(`  the main thread's own CPU time in it: ${ms(median(work.map((w) => w.cpu)))} ` +
        "(median; the rest of the frame's time it waited: for a CPU, or for the compositor " +
        "to take the commit)");
      const parts = Object.entries(work.byName).sort((a, b) => b[1] - a[1]);
      console.log(`  mean per move: ${parts.map(([n, v]) => `${n} ${v.toFixed(2)}`).join(", ")}`);
      // The commit's time is mostly the main thread blocked while the
      // compositor takes the frame: its own CPU time beside it.
      console.log(`  of which the main thread's own CPU: ${parts.map(([n]) =>
        `${n} ${(work.byNameCpu[n] || 0).toFixed(2)}`).join(", ")}`);
    }
}

// Lighthouse's performance score and metrics (its own simulated slow
// network and CPU on the mobile preset, as Lighthouse does by default), the
// median of LH_RUNS runs in one Chromium of its own.
const METRICS = [
  ["first-contentful-paint", "first contentful paint"],
  ["largest-contentful-paint", "largest contentful paint"],
  ["speed-index", "speed index"],
  ["total-blocking-time", "total blocking time"],
  ["cumulative-layout-shift", "cumulative layout shift"],
];
// A picture's file without its density ("box-55x27.webp" for
// "box-55x27@2x.webp"), or null for any other file.
function pictureStem(url) {
  const m = /\/pictures\/(.+?)(@\d+x)?\.webp$/.exec(new URL(url).pathname);
  return m ? m[1] : null;
}
// How many pictures a run asked for at more than one density.
function twoDensities(requests) {
  const densities = new Map();
  for (const r of requests) {
    const stem = pictureStem(r.url);
    if (stem === null) continue;
    if (!densities.has(stem)) densities.set(stem, new Set());
    densities.get(stem).add(r.url);
  }
  return [...densities.values()].filter((d) => d.size > 1).length;
}

// The bytes transferred for the requests made before the board was ready
// (the game: taking input, its "board-ready" mark; the floor: loaded), at
// Lighthouse's phone screen, by Resource Timing's transfer sizes.
async function bytesBeforeReady(browser, host, file) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(LH_PHONE);
    await page.goto(host.url + file);
    if (file === "") await page.waitForSelector('body[data-state="ready"]', { timeout: 30000 });
    await S.pictureDrawn(page);
    const sent = await page.evaluate(() => {
      const mark = performance.getEntriesByName("board-ready")[0];
      const ready = mark ? mark.startTime : Infinity;
      return performance.getEntriesByType("navigation").concat(performance.getEntriesByType("resource"))
        .filter((e) => e.startTime < ready).reduce((sum, e) => sum + e.transferSize, 0);
    });
    await page.close();
    return sent;
  } finally {
    await context.close();
  }
}

// The element of the largest contentful paint, as Chromium names it to the
// page (its own PerformanceObserver entries, the last before the page is
// ready and drawn), at the screen of Lighthouse's preset: Lighthouse 12.2's
// own audit of it fails with today's Chromium, whose traces name a field
// it reads (args.chrome_frame_reporter) args.frame_reporter.
async function largestPaintElement(browser, host, file, device) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(device);
    await page.evaluateOnNewDocument(() => {
      window.__largest = [];
      window.__largestObserver = new PerformanceObserver((list) => window.__largest.push(...list.getEntries()));
      window.__largestObserver.observe({ type: "largest-contentful-paint", buffered: true });
    });
    await page.goto(host.url + file);
    if (file === "") await page.waitForSelector('body[data-state="ready"]', { timeout: 30000 });
    await S.pictureDrawn(page);
    // A paint's entry comes once the frame is on the screen.
    await page.waitForFunction(() => {
      window.__largest.push(...window.__largestObserver.takeRecords());
      return window.__largest.length > 0;
    }, { timeout: 5000 }).catch(() => null);
    // Two frames on: the board's last pictures drawn, and their entries
    // taken even if the observer has not had them yet.
    const element = await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() =>
      requestAnimationFrame(() => setTimeout(() => {
        window.__largest.push(...window.__largestObserver.takeRecords());
        const e = window.__largest.at(-1);
        if (!e) return resolve("(none)");
        const el = e.element;
        const name = !el ? "(removed)" : el.tagName.toLowerCase() + (el.id ? `#${el.id}` : "") +
          (el.classList.length ? `.${[...el.classList].join(".")}` : "") +
          (el.parentElement?.dataset?.key ? ` in [data-key="${el.parentElement.dataset.key}"]` : "");
        const url = e.url ? ` ${new URL(e.url).pathname.replace(/^\//, "")}` : "";
        resolve(`${name}${url} (${Math.round(e.size)} px², at ${Math.round(e.startTime)} ms)`);
      }, 0)))));
    await page.close();
    return element;
  } finally {
    await context.close();
  }
}

async function reportLighthouse(browser, root) {
  // gzip only: the static host of the figures to compare with.
  const host = await S.hostSite(root, { brotli: false });
  const lighthouse = await S.startLighthouse();
  try {
    console.log(`\nLighthouse 12 performance (median of ${LH_RUNS}, the site on loopback, gzipped):`);
    const rows = [];
    for (const [which, file, preset] of [["game", "", "mobile"], ["floor", "floor-phone.html", "mobile"],
      ["game", "", "desktop"]]) {
      const runs = [];
      for (let i = 0; i < LH_RUNS; i++) {
        runs.push((await lighthouse.run(host.url + file, preset, ["performance"])).lhr);
      }
      const figure = (id) => median(runs.map((r) => r.audits[id].numericValue));
      const requests = runs.map((r) => r.audits["network-requests"].details?.items ?? []);
      const bytes = [];
      for (let i = 0; preset === "mobile" && i < LH_RUNS; i++) {
        bytes.push(await bytesBeforeReady(browser, host, file));
      }
      const lcpAudit = runs[0].audits["largest-contentful-paint-element"];
      const lcpElement = lcpAudit?.details?.items?.[0]?.items?.[0]?.node?.selector ??
        await largestPaintElement(browser, host, file, preset === "mobile" ? LH_PHONE : LH_DESKTOP);
      rows.push({
        name: `${which} (${preset})`,
        score: median(runs.map((r) => r.categories.performance.score * 100)),
        fcp: figure("first-contentful-paint"),
        lcp: figure("largest-contentful-paint"),
        si: figure("speed-index"),
        tbt: figure("total-blocking-time"),
        cls: figure("cumulative-layout-shift"),
        twice: Math.max(...requests.map(twoDensities)),
        requests: median(requests.map((r) => r.length)),
        transferred: median(requests.map((r) => r.reduce((s, q) => s + (q.transferSize || 0), 0))),
        beforeReady: bytes.length ? median(bytes) : null,
        lcpElement,
      });
    }
    console.log("| | score | FCP | LCP | Speed Index | TBT | CLS | pictures at two densities | " +
      "requests | transferred | bytes before ready | LCP element |");
    console.log("|---|---|---|---|---|---|---|---|---|---|---|---|");
    for (const r of rows) {
      console.log(`| ${r.name} | ${r.score} | ${ms(r.fcp)} | ${ms(r.lcp)} | ${ms(r.si)} | ` +
        `${ms(r.tbt)} | ${r.cls.toFixed(3)} | ${r.twice} | ${r.requests} | ${kb(r.transferred)} | ` +
        `${r.beforeReady === null ? "-" : kb(r.beforeReady)} | ${r.lcpElement} |`);
    }
    console.log("Targets (game, mobile): LCP at most 1200 ms, Speed Index at most 850 ms, TBT at " +
      "most 120 ms, score at least 98, no picture at two densities, at most 130 KB before ready.");
  } finally {
    await lighthouse.close();
    await host.stop();
  }
}

await main();
