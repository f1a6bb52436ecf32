// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The page as an app: Chromium finds it installable, with icons drawn from the
// icon's design; after one visit it opens and plays with the network cut, in
// Chromium and Firefox ESR; a new build replaces the old one whole, and a
// build half put in place replaces nothing; and what a first visit costs
// stays under its ceiling, with a repeat visit costing nothing.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";
import * as S from "./support.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const WEB_SOURCES = path.resolve(here, "../../src/ui/web");
const SURROUND = [0x2e, 0x25, 0x10];
// What a first visit may transfer, compressed as a static host sends it.
const CEILING = 400 * 1000;

// The files the service worker keeps, and its cache's name, from a built sw.js.
function workerList(site) {
  const text = fs.readFileSync(path.join(site, "sw.js"), "utf8");
  const cache = text.match(/const CACHE = "([^"]+)";/)[1];
  const files = JSON.parse(text.match(/const FILES = (\[[\s\S]*?\]);/)[1]);
  return { cache, files };
}

// Every file of a site folder, as paths relative to it.
function siteFiles(site) {
  return fs.readdirSync(site, { recursive: true })
    .filter((f) => fs.statSync(path.join(site, f)).isFile())
    .map((f) => f.split(path.sep).join("/"))
    .sort();
}

// The page's service worker is active and controls the page, its cache filled.
async function workerReady(page) {
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) =>
        navigator.serviceWorker.addEventListener("controllerchange", resolve, { once: true }));
    }
  });
}

// What the page has of the app: the worker's caches and the build marker.
async function appState(page) {
  return page.evaluate(async () => ({
    caches: await caches.keys(),
    build: window.tarvolineBuild || "A",
    controlled: navigator.serviceWorker.controller !== null,
  }));
}

// Asks the browser to look for a new worker, and waits until it is installed
// and waiting, or has failed to install ("redundant").
async function lookForUpdate(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    try {
      await registration.update();
    } catch (error) {
      return "redundant";
    }
    const worker = registration.installing || registration.waiting;
    if (!worker) return "none";
    if (worker.state === "installed" || worker.state === "redundant") return worker.state;
    return new Promise((resolve) => worker.addEventListener("statechange", () => {
      if (worker.state === "installed" || worker.state === "redundant") resolve(worker.state);
    }));
  });
}

// Every picture of the board is drawn (a picture that failed to load is
// "complete" too, but has no size), those the page asks for once it is
// idle (the bubbles, the tilted scales) included: checked before they are
// asked for, a picture would be caught on its way.
async function picturesShown(page) {
  await page.waitForFunction(() => document.querySelector("img[data-srcset]") === null,
    { timeout: 10000 });
  await S.pictureDrawn(page);
  const broken = await page.evaluate(() => Array.from(document.images)
    .filter((i) => i.getAttribute("src") || i.getAttribute("srcset"))
    .filter((i) => i.naturalWidth === 0).map((i) => i.currentSrc || i.src));
  assert.deepEqual(broken, [], "pictures that did not load");
}

// A box dropped on each pan and the first weighing: the scale's picture
// changes to what the weighing decided, and the pans' boxes follow it.
async function dropAndWeigh(page, name) {
  let info = await S.readPage(page);
  info = await S.moveBox(page, "mouse", S.topBox(info.shown, "tray"), "leftPan");
  info = await S.moveBox(page, "mouse", S.topBox(info.shown, "tray"), "rightPan");
  await S.pressButton(page, "mouse", "Command1");
  info = await S.waitFor(page, "the weighing", (i) => i.controls.Command1.disabled);
  const verdict = await S.readScale(page, name);
  const lean = (info.controls["Image3(15)"].y - info.controls["Image3(10)"].y) / info.scale;
  assert.ok(Math.abs(lean - { level: 0, "left-down": 20, "right-down": -20 }[verdict]) < 1,
    `the scale shows ${verdict}, the left pan stands ${lean} pixels below the right one`);
  await picturesShown(page);
  return verdict;
}

let chromium;
before(async () => {
  chromium = await S.launch("chromium");
});
after(async () => {
  await chromium.close();
});

describe("the app", () => {
  test("Chromium finds its manifest sound and the page installable", async () => {
    const host = await S.hostSite();
    try {
      const page = await S.openGame(chromium, host.url);
      await workerReady(page);
      const session = await page.createCDPSession();
      const manifest = await session.send("Page.getAppManifest");
      assert.deepEqual(manifest.errors, [], "the manifest's errors");
      const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
      assert.deepEqual(installabilityErrors, [], "why Chromium would not install it");

      const m = JSON.parse(manifest.data);
      assert.equal(m.short_name, "تارفولين");
      assert.match(m.name, /تارفولين/);
      // Held either way: the board is arranged for the phone upright too.
      assert.deepEqual([m.lang, m.dir, m.display, m.orientation], ["ar", "rtl", "standalone",
        "any"]);
      // The app's window opens on the colour around the board.
      const surround = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
      assert.equal(surround, `rgb(${SURROUND.join(", ")})`);
      assert.equal(m.theme_color.toLowerCase(), "#2e2510");
      assert.equal(m.background_color.toLowerCase(), "#2e2510");
      const purposes = m.icons.map((i) => `${i.sizes} ${i.purpose ?? "any"}`).sort();
      assert.deepEqual(purposes, ["192x192 any", "512x512 any", "512x512 maskable"]);
      await page.close();
    } finally {
      await host.stop();
    }
  });

  test("its icons are the icon's design; the maskable one keeps the disc in the safe zone", () => {
    const read = (name) => S.decodePng(fs.readFileSync(path.join(S.SITE, "icons", name)));
    const manifest = JSON.parse(fs.readFileSync(path.join(S.SITE, "manifest.webmanifest"), "utf8"));
    for (const icon of manifest.icons) {
      const image = S.decodePng(fs.readFileSync(path.join(S.SITE, icon.src)));
      const size = Number(icon.sizes.split("x")[0]);
      assert.deepEqual([image.width, image.height], [size, size], icon.src);
      const c = size / 2;
      // Sampled on rings around the middle: the share of the radius.
      const ring = (share, angle) => image.pixel(
        Math.min(size - 1, Math.floor(c + Math.cos(angle) * share * c)),
        Math.min(size - 1, Math.floor(c + Math.sin(angle) * share * c)));
      const angles = Array.from({ length: 24 }, (_, i) => (i * Math.PI) / 12);
      const rimShare = icon.purpose === "maskable" ? 0.8 * 0.93 : 0.93;
      for (const a of angles) {
        // The disc's black rim, where the design has it.
        const rim = ring(rimShare, a);
        assert.ok(rim[3] === 255 && Math.max(rim[0], rim[1], rim[2]) < 40,
          `${icon.src}: no black rim at ${rimShare} of the radius: ${[...rim]}`);
        if (icon.purpose === "maskable") {
          // Outside the safe circle (40 % of the side from the middle) only
          // the surround, opaque: any mask leaves the whole disc.
          for (const share of [0.82, 0.9, 0.99]) {
            assert.deepEqual([...ring(share, a)], [...SURROUND, 255],
              `${icon.src}: not the surround at ${share} of the half side`);
          }
        }
      }
      if (icon.purpose !== "maskable") {
        assert.equal(image.pixel(0, 0)[3], 0, `${icon.src}: the corners are not clear`);
      }
      // The question mark's dot below the middle (at 24.6 of the design's
      // 32 pixels), red on the white disc.
      const share = icon.purpose === "maskable" ? 0.8 : 1;
      const dot = image.pixel(Math.floor(c), Math.floor(c + (8.6 / 16) * share * c));
      assert.ok(dot[0] > 200 && dot[1] < 80 && dot[2] < 80,
        `${icon.src}: no red dot under the question mark: ${[...dot]}`);
    }
  });
});

for (const browserName of S.ENGINES) {
  describe(`offline in ${browserName}`, () => {
    let browser;
    before(async () => {
      browser = browserName === "chromium" ? chromium : await S.launch(browserName);
    });
    after(async () => {
      if (browser !== chromium) await browser.close();
    });

    test("after one visit the game opens and plays with the network cut", async () => {
      const host = await S.hostSite();
      const context = await browser.createBrowserContext();
      try {
        let page = await S.openGame(context, host.url);
        await workerReady(page);
        await host.stop();
        if (browserName === "chromium") await page.setOfflineMode(true);
        const served = host.log.length;
        await page.reload();
        await page.waitForSelector('body[data-state="ready"]', { timeout: 30000 });
        await picturesShown(page);
        await dropAndWeigh(page, `offline-${browserName}`);
        assert.equal(host.log.length, served, "the stopped host answered");
        // A new window of the app, too.
        await page.close();
        page = await S.openGame(context, host.url);
        await picturesShown(page);
        await S.shoot(page, `offline-${browserName}-reopened`);
        await page.close();
      } finally {
        await context.close();
        await host.stop();
      }
    });

    test("a new build replaces the old one whole; a build half put in place replaces nothing",
      async () => {
        const folder = fs.mkdtempSync(path.join(os.tmpdir(), "tarvoline-builds-"));
        const version = workerList(S.SITE).cache.split("-")[1];
        // Build A is the site; build B changes the script and the page; the
        // half-put build has B's worker and page but A's script.
        const a = path.join(folder, "a");
        const b = path.join(folder, "b");
        const half = path.join(folder, "half");
        fs.cpSync(S.SITE, a, { recursive: true });
        fs.cpSync(S.SITE, b, { recursive: true });
        fs.appendFileSync(path.join(b, "game.js"), '\nwindow.tarvolineBuild = "B";\n');
        const index = path.join(b, "index.html");
        fs.writeFileSync(index, fs.readFileSync(index, "utf8").replace("<body>",
          '<body data-build="B">'));
        execFileSync("cmake", [`-DSITE=${b}`, `-DVERSION=${version}`,
          `-DTEMPLATE=${path.join(WEB_SOURCES, "sw.js.in")}`, "-P",
          path.join(WEB_SOURCES, "service_worker.cmake")]);
        fs.cpSync(b, half, { recursive: true });
        fs.copyFileSync(path.join(a, "game.js"), path.join(half, "game.js"));
        const listA = workerList(a);
        const listB = workerList(b);
        assert.notEqual(listA.cache, listB.cache);

        const host = await S.hostSite(a);
        const context = await browser.createBrowserContext();
        try {
          let page = await S.openGame(context, host.url);
          await workerReady(page);
          assert.deepEqual(await appState(page),
            { caches: [listA.cache], build: "A", controlled: true });

          host.root = half;
          assert.equal(await lookForUpdate(page), "redundant");
          await page.close();
          page = await S.openGame(context, host.url);
          assert.deepEqual(await appState(page),
            { caches: [listA.cache], build: "A", controlled: true },
            "a build half put in place changed the app");

          host.root = b;
          assert.equal(await lookForUpdate(page), "installed");
          // The old build plays on in its open window...
          assert.equal((await appState(page)).build, "A");
          await page.close();
          // ... and the next window is the new build, every file of it.
          page = await S.openGame(context, host.url);
          await workerReady(page);
          assert.deepEqual(await appState(page),
            { caches: [listB.cache], build: "B", controlled: true });
          assert.equal(await page.evaluate(() => document.body.dataset.build), "B");
          await host.stop();
          const hashes = await page.evaluate(async (files) => {
            const out = {};
            for (const [file] of files) {
              const body = await (await fetch(file)).arrayBuffer();
              out[file] = Array.from(new Uint8Array(await crypto.subtle.digest("SHA-256", body)),
                (x) => x.toString(16).padStart(2, "0")).join("");
            }
            return out;
          }, listB.files);
          assert.deepEqual(hashes, Object.fromEntries(listB.files));
          await page.close();
        } finally {
          await context.close();
          await host.stop();
          fs.rmSync(folder, { recursive: true, force: true });
        }
      });
  });
}

describe("what it costs", () => {
  test("the service worker keeps every file of the site, and all of them, compressed as a " +
    "static host sends them, fit in 400 KB", () => {
    const { cache, files } = workerList(S.SITE);
    assert.match(cache, /^tarvoline-\d+\.\d+\.\d+-[0-9a-f]{16}$/);
    assert.deepEqual(files.map(([f]) => f), siteFiles(S.SITE).filter((f) => f !== "sw.js"));
    for (const [file, sha256] of files) {
      assert.equal(createHash("sha256").update(fs.readFileSync(path.join(S.SITE, file)))
        .digest("hex"), sha256, `${file} is not the file the worker lists`);
    }
    // gzip, the least a host offers; pictures and fonts as they are.
    let total = 0;
    for (const file of siteFiles(S.SITE)) {
      const body = fs.readFileSync(path.join(S.SITE, file));
      total += Math.min(body.length, zlib.gzipSync(body, { level: 9 }).length);
    }
    assert.ok(total <= CEILING, `the site is ${total} bytes with gzip, over ${CEILING}`);
  });

  test("a first visit fetches each file once, at most 400 KB, and a repeat visit nothing",
    async (t) => {
      const host = await S.hostSite();
      const context = await chromium.createBrowserContext();
      try {
        let page = await S.openGame(context, host.url, S.DEVICES.phoneLandscape);
        await workerReady(page);
        const first = host.log.filter((r) => r.status === 200);
        const total = first.reduce((sum, r) => sum + r.bytes, 0);
        t.diagnostic(`first visit: ${first.length} files, ${total} bytes: ` +
          first.map((r) => `${r.path} ${r.bytes}${r.encoding ? ` (${r.encoding})` : ""}`)
            .join(", "));
        const paths = first.map((r) => r.path);
        assert.deepEqual(paths.filter((p, i) => paths.indexOf(p) !== i), [],
          "files fetched twice");
        const expected = workerList(S.SITE).files.map(([f]) => `/${f}`);
        for (const f of expected) {
          assert.ok(paths.includes(f) || (f === "/index.html" && paths.includes("/")),
            `${f} was not kept`);
        }
        assert.ok(total <= CEILING, `a first visit transferred ${total} bytes, over ${CEILING}`);
        await page.close();

        const seen = host.log.length;
        page = await S.openGame(context, host.url, S.DEVICES.phoneLandscape);
        await picturesShown(page);
        const again = host.log.slice(seen);
        t.diagnostic(`repeat visit: ${again.map((r) => `${r.path} ${r.status}`).join(", ")}`);
        assert.equal(again.reduce((sum, r) => sum + r.bytes, 0), 0,
          "bytes sent on a repeat visit");
        await page.close();
      } finally {
        await context.close();
        await host.stop();
      }
    });

  // The page comes with the board in it: the browser asks for its pictures
  // as it reads the page, each once, at the density the board is drawn at;
  // those it does not show yet (the bubbles, the tilted scales) wait until
  // the board is ready.
  test("the pictures it asks for while it loads are the ones the board shows, each at one density", async () => {
    const host = await S.hostSite();
    try {
      for (const device of ["exact", "desktop", "phoneLandscape", "phonePortrait"]) {
        const context = await chromium.createBrowserContext();
        const page = await S.openGame(context, host.url, S.DEVICES[device]);
        await S.pictureDrawn(page);
        // Asked for before the board was ready, and shown then.
        const { asked, shown } = await page.evaluate(() => {
          const ready = performance.getEntriesByName("board-ready")[0].startTime;
          return {
            asked: performance.getEntriesByType("resource")
              .filter((e) => /\/pictures\//.test(e.name) && e.startTime < ready)
              .map((e) => e.name),
            shown: Array.from(document.querySelectorAll("#board > :not([hidden]) > img, #board > img"),
              (i) => i.currentSrc).filter((src) => src),
          };
        });
        await context.close();
        assert.deepEqual([...asked].sort(), [...new Set(shown)].sort(), device);
        const density = S.DEVICES[device].deviceScaleFactor > 1 || device === "desktop" ? 2 : 1;
        for (const url of asked) assert.equal(/@2x\./.test(url), density === 2, `${device}: ${url}`);
      }
      assert.deepEqual(host.log.filter((r) => r.status === 404), [], "files not found");
    } finally {
      await host.stop();
    }
  });

  test("the font has every letter the page shows", async () => {
    const host = await S.hostSite();
    try {
      const page = await S.openGame(chromium, host.url);
      let text = await page.evaluate(() => document.getElementById("board").innerText);
      await S.pressButton(page, "mouse", "Command5");
      await page.waitForSelector('body[data-state="ended"]');
      text += await page.evaluate(() => document.getElementById("notice").innerText);
      await page.close();
      const letters = [...new Set(text.replace(/\s/g, ""))].join("");
      assert.ok(letters.length > 20, `only ${letters} on the page`);
      const missing = {};
      for (const face of ["Regular", "Bold"]) {
        const file = path.join(S.SITE, "fonts", `NotoNaskhArabicUI-${face}.woff2`);
        const out = execFileSync("/usr/bin/python3", ["-c",
          "import sys; from fontTools.ttLib import TTFont; " +
          "cmap = TTFont(sys.argv[1]).getBestCmap(); " +
          "print(''.join(c for c in sys.argv[2] if ord(c) not in cmap))", file, letters],
        { encoding: "utf8" }).trim();
        if (out) missing[face] = out;
      }
      assert.deepEqual(missing, {}, "letters the page shows that its font lacks");
    } finally {
      await host.stop();
    }
  });
});
