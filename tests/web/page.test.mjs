// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The page itself: the board against the desktop window's pixels, its fit on
// every screen and the pictures it asks for there, its first frame before
// the core is in, the pointer's shapes, what a screen reader is told, drags
// that are interrupted or joined by a second finger, and browsers that
// cannot run the game; the fit and the failures to start in WebKit too.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import * as S from "./support.mjs";

const TRAY = [1, 2, 3, 4, 5, 6, 7, 8, 9];

let site;
let chromium;
let webkit = null;
before(async () => {
  site = await S.serveSite();
  chromium = await S.launch("chromium");
});
after(async () => {
  await chromium.close();
  if (webkit) await webkit.close();
  await site.close();
});

// Chromium and WebKit are started once for the file (WebKit when a test
// first asks for it), Firefox for each test that wants it.
async function engine(name) {
  if (name === "chromium") return chromium;
  if (name === "webkit") return (webkit ??= await S.launch("webkit"));
  return S.launch(name);
}
async function release(browser) {
  if (browser !== chromium && browser !== webkit) await browser.close();
}

// Board pixels (in a screenshot of `scale` device pixels per board pixel)
// under a control's rectangle, to leave out what is drawn with fonts.
function captionRects(info) {
  return Object.entries(info.controls)
    .filter(([key, c]) => c.shown && /^(Command|Label)/.test(key))
    .map(([, c]) => c);
}

describe("the board", () => {
  test("at ratio 1 it shows the desktop window's pictures in the same places", async (t) => {
    const program = process.env.TARVOLINE_DESKTOP_BOARD;
    assert.ok(program && fs.existsSync(program),
      `the desktop board program is missing (${program}): build the dev preset first`);
    const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "tarvoline-")), "desktop.png");
    execFileSync(program, [file], { stdio: "pipe" });
    const desktop = S.decodePng(fs.readFileSync(file));
    fs.rmSync(path.dirname(file), { recursive: true, force: true });

    const page = await S.openGame(chromium, site.url, S.DEVICES.exact);
    // No focus ring on the page's first button: the desktop's is a caption's.
    await page.evaluate(() => document.activeElement.blur());
    await S.pictureDrawn(page);
    const info = await S.readPage(page);
    assert.deepEqual(info.board, { x: 0, y: 0, width: 792, height: 566 });
    const web = await S.shoot(page, "board-ratio-1");
    await page.close();
    assert.equal(web.width, desktop.width);
    assert.equal(web.height, desktop.height);

    const skip = captionRects(info);
    let compared = 0;
    let different = 0;
    for (let y = 0; y < web.height; y++) {
      for (let x = 0; x < web.width; x++) {
        if (skip.some((r) => x >= r.x - 1 && x < r.x + r.width + 1 && y >= r.y - 1 &&
            y < r.y + r.height + 1)) {
          continue;
        }
        compared++;
        const a = web.pixel(x, y);
        const b = desktop.pixel(x, y);
        if (Math.max(Math.abs(a[0] - b[0]), Math.abs(a[1] - b[1]), Math.abs(a[2] - b[2])) > 24) {
          different++;
        }
      }
    }
    // Only the edge of the red circle may differ a little: it is drawn, not
    // a picture.
    assert.ok(compared > 200000, `only ${compared} pixels compared`);
    t.diagnostic(`${different} of ${compared} pixels differ`);
    assert.ok(different < 40, `${different} of ${compared} pixels differ from the desktop window's`);
  });

  // The board's size in the arrangement a page shows (board pixels), with
  // its fold where it has one (the playing part above it), as the build
  // wrote them from the core's tables into the page.
  const arrangedSize = (page, name) => page.evaluate((n) => {
    const a = JSON.parse(document.getElementById("arrangement-media").textContent)
      .arrangements.find((x) => x.name === n);
    return [a.width, a.height, a.fold];
  }, name);
  const FITS = [
    // device, browser, the board's expected rectangle (CSS px), density, arrangement
    ["exact", "chromium", { x: 0, y: 0, width: 792, height: 566 }, 1, "design"],
    ["exact", "firefox", { x: 0, y: 0, width: 792, height: 566 }, 1, "design"],
    ["desktop", "chromium", { y: 0, height: 800 }, 2, "design"],
    ["tablet", "chromium", { x: 0, width: 768 }, 2, "design"],
    ["phoneLandscape", "chromium", { x: 0, width: 844 }, 2, "sideways"],
    ["phonePortrait", "chromium", { x: 0, width: 390 }, 2, "upright"],
    // WebKit's window has one device pixel per CSS pixel, and is never
    // narrower than the MiniBrowser's toolbar (447 px): upright, a narrow
    // window stands for the phone.
    ["exact", "webkit", { x: 0, y: 0, width: 792, height: 566 }, 1, "design"],
    ["desktop", "webkit", { y: 0, height: 800 }, 2, "design"],
    // Sideways the background covers a board wider than its own 792 px:
    // at 844 CSS px it needs its 2x file where everything else takes 1x.
    ["phoneLandscape", "webkit", { x: 0, width: 844 }, 1, "sideways", 2],
    ["narrowUpright", "webkit", { y: 0, height: 900 }, 2, "upright"],
    ["narrowUpright", "chromium", { y: 0, height: 900 }, 2, "upright"],
    // A phone browser's short windows: the playing part fills the window.
    ["shortUpright", "chromium", { x: 20, y: 0, width: 335 }, 2, "upright-short"],
    ["shortSideways", "chromium", { x: 0, y: 3, width: 568 }, 2, "sideways-short"],
    ["390x664", "chromium", { x: 0, width: 390 }, 2, "upright-short"],
    ["667x375", "chromium", { x: 0, y: 3, width: 667 }, 2, "sideways-short"],
  ];
  // The pictures the page has asked for (Resource Timing: whether the
  // network, the HTTP cache or the service worker answered), all or only
  // before the board was ready.
  const asked = (page, beforeReady) => page.evaluate((before) => {
    const ready = performance.getEntriesByName("board-ready")[0].startTime;
    return performance.getEntriesByType("resource")
      .filter((e) => /\/pictures\//.test(e.name) && (!before || e.startTime < ready)).map((e) => e.name);
  }, beforeReady);
  const stem = (url) => /\/pictures\/(.+?)(@\d+x)?\.webp$/.exec(url)[1];
  for (const [device, browserName, expected, density, arrangement, backgroundDensity = density] of FITS) {
    test(`fits a ${device} viewport in ${browserName}, pictures drawn for ${density}x, each asked for once`, async () => {
      const browser = await engine(browserName);
      try {
        const d = S.DEVICES[device] ?? S.phoneWindow(...device.split("x").map(Number), 2);
        const page = await S.openGame(browser, site.url, d);
        await S.pictureDrawn(page);
        const info = await S.readPage(page);
        for (const [k, v] of Object.entries(expected)) {
          assert.ok(Math.abs(info.board[k] - v) < 0.5, `board ${k} ${info.board[k]}, expected ${v}`);
        }
        // Arranged for the window, centred, proportions kept, inside the
        // viewport, nothing to scroll; or, where there is a fold, the
        // playing part in the middle of the window and the page scrolling
        // to the texts below it, not sideways.
        assert.equal(info.arrangement, arrangement);
        const [w, h, fold] = await arrangedSize(page, arrangement);
        assert.ok(Math.abs(info.board.width / info.board.height - w / h) < 0.01);
        assert.ok(Math.abs(info.board.x * 2 + info.board.width - d.width) < 1.5);
        const playing = fold ? (info.board.height * fold) / h : info.board.height;
        assert.ok(Math.abs(info.board.y * 2 + playing - d.height) < 1.5 || (fold && info.board.y === 0));
        const scroll = await page.evaluate(() => [
          document.scrollingElement.scrollWidth - innerWidth,
          document.scrollingElement.scrollHeight - innerHeight,
        ]);
        assert.equal(scroll[0], 0);
        const below = fold ? info.board.y * 2 + info.board.height - d.height : 0;
        assert.ok(Math.abs(scroll[1] - below) < 1.01, `scrolls ${scroll[1]}, the board ${below} below`);
        const sources = await page.evaluate(() =>
          Array.from(document.querySelectorAll("#board > :not([hidden]) > img[srcset], #board > img[srcset]"),
            (i) => i.currentSrc));
        assert.ok(sources.length >= 10);
        const drawnFor = (d) => (d === 2 ? /@2x\.webp$/ : /\/[^@]+\.webp$/);
        for (const src of sources) {
          assert.match(src, drawnFor(/\/background[.@]/.test(src) ? backgroundDensity : density));
        }
        await S.shoot(page, `fit-${device}-${browserName}`);
        // Until the board was ready only the pictures it shows were asked
        // for; then, the page idle, the bubbles and the tilted scales; every
        // picture once, at the density it is drawn at.
        const drawn = new Set(sources.map(stem));
        let all = null;
        const beforeReady = await asked(page, true);
        assert.ok(beforeReady.length > 0);
        for (const url of beforeReady) assert.ok(drawn.has(stem(url)), `${url} asked for before the board was ready`);
        const later = ["bubble-success", "bubble-failure", "scale-left-down", "scale-right-down-103x30"];
        for (let i = 0; i < 100 && !later.every((p) => (all ?? []).some((u) => u.includes(p))); i++) {
          if (i) await new Promise((resolve) => setTimeout(resolve, 100));
          all = await asked(page, false);
        }
        assert.ok(later.every((p) => all.some((u) => u.includes(p))), `not asked for later: ${all.join(" ")}`);
        assert.equal(new Set(all).size, all.length, `a picture asked for twice: ${all.join(" ")}`);
        assert.equal(new Set(all.map(stem)).size, all.length, `a picture at two densities: ${all.join(" ")}`);
        for (const url of all) {
          assert.match(url, drawnFor(/\/background[.@]/.test(url) ? backgroundDensity : density));
        }
        await page.close();
      } finally {
        await release(browser);
      }
    });
  }
  // The page is written with the board as the game starts; the game takes
  // those elements over. Anything it had to change on start would be a
  // first frame that is not the game's: a caption's size too, which the
  // build fitted to its label.
  test("comes with the page as the game starts, and starting the game changes none of it", async () => {
    const page = await chromium.newPage();
    await page.setViewport(S.DEVICES.desktop);
    await page.evaluateOnNewDocument(() => {
      window.__changes = [];
      // From the moment the game has its elements until it takes input.
      document.addEventListener("tarvoline-start", () => {
        let ready = false;
        new MutationObserver((list) => {
          for (const m of list) {
            if (m.target === document.body && m.attributeName === "data-state") ready = true;
            const el = m.target.nodeType === 1 ? m.target : m.target.parentElement;
            const control = el?.closest("#board [data-key]");
            if (control && !ready) {
              window.__changes.push(`${control.dataset.key}: ${m.type} ${m.attributeName || ""}`);
            }
          }
        }).observe(document.body,
          { subtree: true, childList: true, attributes: true, characterData: true });
      }, { capture: true, once: true });
    });
    const served = await (await fetch(site.url)).text();
    await page.goto(site.url);
    await page.waitForSelector('body[data-state="ready"]');
    const { changes, keys, overflowing } = await page.evaluate(() => ({
      changes: window.__changes,
      keys: Array.from(document.querySelectorAll("#board [data-key]"), (e) => e.dataset.key),
      // Its captions fit their labels in the page's own faces.
      overflowing: Array.from(document.querySelectorAll("#board > .label:not([hidden])"))
        .filter((e) => e.scrollHeight > e.clientHeight + 1 || e.scrollWidth > e.clientWidth + 1)
        .map((e) => `${e.dataset.key} ${e.textContent}`),
    }));
    await page.close();
    assert.deepEqual(changes, []);
    assert.deepEqual(overflowing, []);
    assert.equal(keys.length, 60);
    for (const key of keys) assert.ok(served.includes(`data-key="${key}"`), `${key} not in the page`);
  });
});

// Screen pixels that differ between two screenshots by more than `levels`
// of a colour, leaving out the rectangles given (CSS px, `ratio` device
// pixels each). A level or two is not a difference: Chromium may resample a
// picture's edge pixels a level apart when it draws the board again.
function differing(a, b, ratio, leaveOut, levels = 2) {
  let different = 0;
  for (let y = 0; y < a.height; y++) {
    for (let x = 0; x < a.width; x++) {
      const cx = x / ratio;
      const cy = y / ratio;
      if (leaveOut.some((r) => cx >= r.x - 3 && cx < r.x + r.width + 3 && cy >= r.y - 3 &&
          cy < r.y + r.height + 3)) {
        continue;
      }
      const p = a.pixel(x, y);
      const q = b.pixel(x, y);
      if (Math.max(Math.abs(p[0] - q[0]), Math.abs(p[1] - q[1]), Math.abs(p[2] - q[2])) > levels) different++;
    }
  }
  return different;
}

// The ready board at five windows, as a player saw it before its first frame
// was made lighter (tests/web/reference/, taken with
// TARVOLINE_WRITE_REFERENCES=1): however the page loads, the board it ends
// at is the same picture, leaving out only the focused button's ring. A
// pixel may differ by as much as the page's pictures may differ from the
// desktop's (24 levels: the background is lossy, and the edges of the
// buttons' faces blend a few levels apart from one build to the next); a
// box, a caption or a picture out of place, or at another density, differs
// by far more.
describe("the ready board", () => {
  const REFERENCES = path.join(path.dirname(new URL(import.meta.url).pathname), "reference");
  for (const [width, height] of [[1280, 800], [390, 844], [844, 390], [375, 548], [568, 320]]) {
    test(`at ${width}x${height} is the reference picture`, async () => {
      const phone = width < 1000;
      const device = phone ? S.phoneWindow(width, height, 1) : { width, height, deviceScaleFactor: 1 };
      const page = await S.openGame(chromium, site.url, device);
      try {
        await S.pictureDrawn(page);
        const focused = await page.evaluate(() => {
          const r = document.activeElement.getBoundingClientRect();
          return [{ x: r.left, y: r.top, width: r.width, height: r.height }];
        });
        const file = path.join(REFERENCES, `board-${width}x${height}.png`);
        const shot = Buffer.from(await page.screenshot());
        if (process.env.TARVOLINE_WRITE_REFERENCES) fs.writeFileSync(file, shot);
        const now = S.decodePng(shot);
        const then = S.decodePng(fs.readFileSync(file));
        assert.deepEqual([now.width, now.height], [then.width, then.height]);
        const different = differing(then, now, 1, focused, 24);
        if (different) await S.shoot(page, `reference-${width}x${height}-now`);
        assert.equal(different, 0, `${different} pixels differ from ${file}`);
      } finally {
        await page.close();
      }
    });
  }
});

// The page's faces: a phone that has the face (Android's) asks for none; one
// without it asks for those the first frame draws its words in, each once.
describe("the faces", () => {
  for (const systemFace of [true, false]) {
    test(`${systemFace ? "on a machine that has the face, none is" : "are only those the first frame draws,"} asked for`,
      async () => {
        const browser = await S.launch("chromium", { systemFace });
        try {
          const page = await S.openGame(browser, site.url, S.DEVICES.phonePortrait);
          const { asked, drawn } = await page.evaluate(() => {
            const drawn = new Set();
            for (const el of document.querySelectorAll("#board > :not([hidden])")) {
              if (!el.textContent.trim()) continue;
              const bold = Number(getComputedStyle(el).fontWeight) >= 600;
              drawn.add(`NotoNaskhArabicUI-${bold ? "Bold" : "Regular"}.woff2`);
            }
            return {
              asked: performance.getEntriesByType("resource").map((e) => e.name)
                .filter((name) => /\/fonts\//.test(name)).map((name) => name.replace(/.*\//, "")).sort(),
              drawn: [...drawn].sort(),
            };
          });
          assert.ok(drawn.length > 0);
          assert.deepEqual(asked, systemFace ? [] : drawn);
        } finally {
          await browser.close();
        }
      });
  }
});

describe("before the core is in", () => {
  // The page opened in a context of its own (no service worker answers)
  // with tarvoline.wasm held back until release() is called; every script
  // error and error message noted.
  async function heldBack(device) {
    const context = await chromium.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(device);
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    page.on("console", (m) => m.type() === "error" && errors.push(m.text()));
    let held = null;
    let arrived;
    const wasm = new Promise((resolve) => { arrived = resolve; });
    await page.setRequestInterception(true);
    page.on("request", (request) => {
      if (request.url().endsWith("/tarvoline.wasm")) {
        held = request;
        arrived();
      } else {
        request.continue();
      }
    });
    await page.goto(site.url, { waitUntil: "domcontentloaded" });
    await wasm;
    await page.evaluate(() => document.fonts.ready);
    await S.pictureDrawn(page);
    return {
      page,
      errors,
      release: async () => {
        await held.continue();
        await page.waitForSelector('body[data-state="ready"]', { timeout: 30000 });
        await S.pictureDrawn(page);
      },
      close: () => context.close(),
    };
  }

  // The board as a player sees it: where it stands, how it is arranged, and
  // every control's place, whether it shows, its state and its words.
  async function seen(page) {
    const info = await S.readPage(page);
    const words = await page.evaluate(() => Array.from(document.querySelectorAll("#board [data-key]"),
      (el) => `${el.dataset.key} ${el.textContent} ${el.getAttribute("aria-label") ?? ""}`));
    const scroll = await page.evaluate(() => [document.scrollingElement.scrollWidth,
      document.scrollingElement.scrollHeight, document.documentElement.className]);
    return { board: info.board, arrangement: info.arrangement, controls: info.controls, shown: info.shown, words,
      scroll };
  }


  for (const [device, arrangement] of [["desktop", "design"], ["phonePortrait", "upright"],
    ["phoneLandscape", "sideways"], ["shortUpright", "upright-short"], ["shortSideways", "sideways-short"]]) {
    test(`${device}: the first frame is the board, arranged ${arrangement}, and the ready board the same picture`, async () => {
      const d = S.DEVICES[device];
      const held = await heldBack(d);
      try {
        const { page } = held;
        const first = await seen(page);
        assert.equal(first.arrangement, arrangement);
        assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("board")).visibility),
          "visible");
        assert.ok(first.board.width > 300 && first.board.height > 300, JSON.stringify(first.board));
        assert.equal(await page.evaluate(() => document.body.dataset.state ?? null), null, "the core is held back");
        // The loading words come after a second, over the board (tested
        // below): the board under them is what is compared.
        await page.addStyleTag({ content: "#stage::before, #stage::after { content: none !important; }" });
        const before = await S.shoot(page, `first-frame-${device}`);

        await held.release();
        const ready = await seen(page);
        assert.deepEqual(ready, first);
        const after = await S.shoot(page, `first-frame-${device}-ready`);
        // The ring of the keys and the focused button are the ready board's own.
        const leaveOut = await page.evaluate(() => Array.from(
          document.querySelectorAll(".key-ring:not([hidden]), .keys-hint:not([hidden])"))
          .concat(document.activeElement && document.activeElement !== document.body ? [document.activeElement] : [])
          .map((el) => { const r = el.getBoundingClientRect(); return { x: r.left, y: r.top, width: r.width, height: r.height }; }));
        assert.equal(after.width, before.width);
        const different = differing(before, after, d.deviceScaleFactor, leaveOut);
        assert.equal(different, 0, `${different} pixels differ from the first frame`);
        assert.deepEqual(held.errors, []);
      } finally {
        await held.close();
      }
    });
  }

  // The page's first frame chooses the arrangement by media conditions the
  // build writes; the game, once in, by the core. At windows all over, and
  // at and beside every shape and size where the choice changes, the two
  // choose alike.
  test("the first frame's arrangement is the core's at every window", async () => {
    const page = await S.openGame(chromium, site.url, S.DEVICES.desktop);
    try {
      const shapes = await page.evaluate(() =>
        JSON.parse(document.getElementById("arrangement-media").textContent));
      const windows = [];
      for (let w = 240; w <= 1500; w += 84) {
        for (let h = 240; h <= 1200; h += 64) windows.push([w, h]);
      }
      // Where the design board becomes too small, and each edge between shapes,
      // in windows too small for the design board.
      for (const w of [712, 713]) for (const h of [400, 509, 510, 900]) windows.push([w, h], [h, w]);
      // A phone browser's short windows, upright and sideways.
      windows.push([375, 548], [390, 664], [360, 640], [412, 780], [320, 568], [667, 375], [740, 360], [568, 320]);
      // Where a window stops being a phone's (480 px across one way), and
      // where a whole arrangement shows the board at 0.9 of its size.
      for (const [, media] of shapes.media) {
        for (const [, side, at] of media.matchAll(/\((width|height) >=? ([\d.]+)px\)/g)) {
          for (const x of [Math.floor(Number(at)), Math.floor(Number(at)) + 1]) {
            for (const y of [320, 375, 481, 560, 700, 900]) windows.push(side === "width" ? [x, y] : [y, x]);
          }
        }
      }
      for (const [, media] of shapes.media) {
        for (const [, p, q] of media.matchAll(/aspect-ratio [<>]=? (\d+)\/(\d+)/g)) {
          const k = Math.max(1, Math.floor(480 / Math.max(Number(p), Number(q))));
          const [w, h] = [Number(p) * k, Number(q) * k];
          windows.push([w, h], [w + 1, h], [w, h + 1]);
        }
      }
      assert.ok(windows.length > 300);
      const wrong = [];
      let lastWidth = 0;
      for (const [width, height] of windows) {
        // The height alone changing by as much as a phone's bars take keeps
        // what a scrolling page was arranged for: a window of another width
        // (by more than a scroll bar), drawn between, makes the game choose
        // for this one.
        if (width === lastWidth) {
          await page.setViewport({ width: width + 40, height, deviceScaleFactor: 1 });
          await page.evaluate(() => new Promise((resolve) =>
            requestAnimationFrame(() => requestAnimationFrame(resolve))));
        }
        lastWidth = width;
        await page.setViewport({ width, height, deviceScaleFactor: 1 });
        const [media, core] = await page.evaluate(() => new Promise((resolve) => {
          requestAnimationFrame(() => requestAnimationFrame(() => {
            const s = JSON.parse(document.getElementById("arrangement-media").textContent);
            const chosen = s.media.find(([, m]) => matchMedia(m).matches);
            resolve([chosen ? s.arrangements[chosen[0]].name : "none",
              document.getElementById("board").dataset.arrangement]);
          }));
        }));
        if (media !== core) wrong.push(`${width}x${height}: ${media}, the core ${core}`);
      }
      assert.deepEqual(wrong, []);
    } finally {
      await page.close();
    }
  });

  test("presses, a tap and keys before the core is in leave a fresh game", async () => {
    const d = S.DEVICES.phonePortrait;
    const held = await heldBack(d);
    try {
      const { page } = held;
      const info = await S.readPage(page);
      const centre = (key) => {
        const c = info.controls[key];
        return { x: c.x + c.width / 2, y: c.y + c.height / 2 };
      };
      // A box dragged to a pan with the mouse and with a finger, a weighing
      // button clicked and tapped, keys pressed on it and on the board.
      const box = S.boxPoint(info, S.topBox(info.shown, "tray"));
      const pan = S.freePoint(info, S.DROP.leftPan);
      await S.drag(page, "mouse", box, pan);
      await S.drag(page, "touch", box, pan);
      await S.tap(page, "mouse", centre("Command1"));
      await S.tap(page, "touch", centre("Command2"));
      await S.tap(page, "touch", box);
      for (const key of ["Tab", "Enter", "Space", "ArrowLeft", "Tab", "Enter"]) await page.keyboard.press(key);
      // Held long enough for the loading words.
      await page.waitForFunction(() => getComputedStyle(document.getElementById("stage"), "::before")
        .visibility === "visible", { timeout: 10000 });
      await held.release();
      const played = await seen(page);

      const fresh = await S.openGame(chromium, site.url, d);
      await S.pictureDrawn(fresh);
      const opened = await seen(fresh);
      await fresh.close();
      assert.deepEqual(played, opened);
      assert.deepEqual(held.errors, []);
    } finally {
      await held.close();
    }
  });

  // A slow link: the page's text comes in two parts, the board first and
  // the lines that place it later, and the faces only once the board is
  // drawn. Nothing on the board moves from the first frame it is drawn in
  // to the ready board, by Chromium's own record of layout shifts, at
  // Lighthouse's phone and on a desktop.
  for (const [name, device] of [["a phone", { width: 412, height: 823, deviceScaleFactor: 1.75, isMobile: true,
    hasTouch: true }], ["a desktop", S.DEVICES.desktop]]) {
    test(`on a slow link, on ${name}, nothing on the board moves from its first frame to the ready board`, async () => {
      const page = fs.readFileSync(path.join(S.SITE, "index.html"), "utf8");
      const cut = page.indexOf('<div id="board-keys"');
      assert.ok(cut > page.indexOf('<div id="board"'));
      let sendRest;
      const rest = new Promise((resolve) => { sendRest = resolve; });
      const server = http.createServer(async (req, res) => {
        if (req.url === "/" || req.url === "/index.html") {
          res.writeHead(200, { "Content-Type": "text/html; charset=utf-8", "Cache-Control": "no-store" });
          res.write(page.slice(0, cut));
          await rest;
          res.end(page.slice(cut));
          return;
        }
        const answer = await fetch(new URL(req.url, site.url));
        res.writeHead(answer.status, { "Content-Type": answer.headers.get("content-type") ?? "" });
        res.end(Buffer.from(await answer.arrayBuffer()));
      });
      await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
      const context = await chromium.createBrowserContext();
      try {
        const tab = await context.newPage();
        await tab.setViewport(device);
        await tab.evaluateOnNewDocument(() => {
          window.__shifts = [];
          new PerformanceObserver((list) => {
            for (const e of list.getEntries()) {
              // Words alone, laid out in another face while the page's is
              // on its way and drawn in nobody's sight (font-display:
              // block), then in the page's: not a move a player sees.
              if (e.sources.every((s) => s.node?.nodeType === Node.TEXT_NODE)) continue;
              window.__shifts.push(e.sources.map((s) => s.node?.dataset?.key ?? s.node?.nodeName ?? "?")
                .join(" ") + ` ${e.value.toFixed(4)}`);
            }
          }).observe({ type: "layout-shift", buffered: true });
        });
        // The faces held until the board is drawn; asked for again meanwhile
        // (Chromium may drop a face's first request and make another), every
        // request of them goes on from then.
        const faces = [];
        let facesFree = false;
        await tab.setRequestInterception(true);
        tab.on("request", (request) => {
          if (request.url().endsWith(".woff2") && !facesFree) faces.push(request);
          else request.continue();
        });
        const frame = () => tab.evaluate(() => new Promise((resolve) =>
          requestAnimationFrame(() => requestAnimationFrame(resolve))));
        const opened = tab.goto(`http://127.0.0.1:${server.address().port}/`);
        // The board read (the page's style is in its head): drawn as it stands.
        await tab.waitForFunction(() => document.querySelector('#board > [data-key="Label5"]') !== null);
        await frame();
        sendRest();
        await tab.waitForFunction(() => document.getElementById("board").dataset.arrangement !== undefined);
        await frame();
        while (faces.length < 2) await new Promise((resolve) => setTimeout(resolve, 50));
        facesFree = true;
        for (const face of faces) await face.continue().catch(() => {});
        await opened;
        await tab.waitForSelector('body[data-state="ready"]', { timeout: 30000 });
        await S.pictureDrawn(tab);
        await frame();
        assert.deepEqual(await tab.evaluate(() => window.__shifts), []);
      } finally {
        await context.close();
        server.closeAllConnections();
        await new Promise((resolve) => server.close(resolve));
      }
    });
  }
});

// A slow link that brings the board's first frame before its background: the
// board shows the picture's gold under the captions meanwhile, not the page's
// brown, and that gold is the picture's own average colour.
describe("the background on its way", () => {
  test("the first frame shows the background's gold until its picture comes", async () => {
    const context = await chromium.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.setViewport(S.DEVICES.phonePortrait);
      const held = [];
      let free = false;
      await page.setRequestInterception(true);
      page.on("request", (request) => {
        if (!free && /\/pictures\/background[@.]/.test(request.url())) held.push(request);
        else request.continue();
      });
      await page.goto(site.url, { waitUntil: "domcontentloaded" });
      await page.waitForFunction(() => document.getElementById("board").dataset.arrangement !== undefined);
      await page.evaluate(() => document.fonts.ready.then(() => new Promise((resolve) =>
        requestAnimationFrame(() => requestAnimationFrame(resolve)))));
      assert.ok(held.length > 0, "the background was asked for");

      // Points of the board that no control covers, 4 pixels clear of each.
      const info = await S.readPage(page);
      const rects = Object.values(info.controls).filter((c) => c.width > 0 && c.height > 0);
      const bare = [];
      for (let fy = 0.01; fy < 1; fy += 0.049) {
        for (let fx = 0.01; fx < 1; fx += 0.049) {
          const x = info.board.x + info.board.width * fx;
          const y = info.board.y + info.board.height * fy;
          if (rects.every((c) => x < c.x - 4 || x > c.x + c.width + 4 || y < c.y - 4 || y > c.y + c.height + 4)) {
            bare.push({ x, y });
          }
        }
      }
      assert.ok(bare.length >= 10, `only ${bare.length} bare points`);
      const shot = await S.shoot(page, "background-on-its-way");
      const ratio = shot.width / (await page.evaluate(() => window.innerWidth));
      const seen = bare.map(({ x, y }) => Array.from(shot.pixel(Math.round(x * ratio), Math.round(y * ratio))
        .subarray(0, 3)));
      const gold = seen[0];
      assert.ok(gold[0] > 150 && gold[1] > 110 && gold[2] < 120, `the board shows ${gold}, not a gold`);
      for (const p of seen) assert.ok(p.every((v, k) => Math.abs(v - gold[k]) <= 2), `${p} beside ${gold}`);

      free = true;
      for (const request of held) await request.continue().catch(() => {});
      await page.waitForSelector('body[data-state="ready"]', { timeout: 30000 });
      await S.pictureDrawn(page);
      const average = await page.evaluate(() => {
        const img = document.querySelector("#board > img.background");
        const canvas = document.createElement("canvas");
        canvas.width = img.naturalWidth;
        canvas.height = img.naturalHeight;
        const g = canvas.getContext("2d");
        g.drawImage(img, 0, 0);
        const d = g.getImageData(0, 0, canvas.width, canvas.height).data;
        const sum = [0, 0, 0];
        for (let i = 0; i < d.length; i += 4) for (let k = 0; k < 3; k++) sum[k] += d[i + k];
        return sum.map((v) => Math.round(v / (d.length / 4)));
      });
      assert.ok(average.every((v, k) => Math.abs(v - gold[k]) <= 6), `the picture's average ${average}, ${gold} shown`);
    } finally {
      await context.close();
    }
  });
});

describe("the pointer", () => {
  test("shows what a press or a release would do, as on the desktop", async () => {
    const page = await S.openGame(chromium, site.url, S.DEVICES.exact);
    let info = await S.readPage(page);
    const cursorAt = async (point) => {
      await page.mouse.move(point.x, point.y);
      return (await S.readPage(page)).cursor;
    };
    const box = S.boxPoint(info, 9);
    const label = info.controls["Label5"];
    assert.equal(await cursorAt({ x: 300, y: 60 }), "default");
    assert.equal(await cursorAt(box), "grab");
    await page.mouse.move(box.x, box.y);
    await page.mouse.down();
    assert.equal(await cursorAt(S.freePoint(info, "Image4")), "grabbing");
    assert.equal(await cursorAt({ x: label.x + 20, y: label.y + 20 }), "not-allowed");
    // The box follows the pointer, see-through, while the slot keeps it.
    const to = S.freePoint(info, "Image8");
    await page.mouse.move(to.x, to.y, { steps: 4 });
    info = await S.readPage(page);
    assert.ok(info.dragging && info.shown.includes(9));
    const ghost = await page.evaluate(() => {
      const g = document.querySelector("#board .drag-box");
      const r = g.getBoundingClientRect();
      return { hidden: g.hidden, x: r.left, y: r.top, opacity: getComputedStyle(g).opacity };
    });
    assert.equal(ghost.hidden, false);
    assert.ok(Math.abs(ghost.x - (to.x - (box.x - info.controls["Image3(9)"].x))) < 1.5);
    assert.ok(Number(ghost.opacity) < 1);
    await S.shoot(page, "drag-in-flight");
    await page.mouse.up();
    info = await S.readPage(page);
    assert.deepEqual(S.inZone(info.shown, "trash"), [20], "the box was thrown away");
    // A box in the trash stays there.
    assert.equal(await cursorAt(S.boxPoint(info, 20)), "not-allowed");
    await page.close();
  });
});

describe("a screen reader", () => {
  test("hears the buttons' Arabic names and the failure once, from the live region", async () => {
    const page = await S.openGame(chromium, site.url, S.DEVICES.exact);
    const nodes = (tree) => [tree, ...(tree.children || []).flatMap(nodes)];
    let all = nodes(await page.accessibility.snapshot());
    const buttons = all.filter((n) => n.role === "button").map((n) => n.name);
    assert.deepEqual(buttons, [
      "تحرير الميزان المرة الأولى",
      "تحرير الميزان المرة الثانية",
      "محاولة جديدة",
      "خروج",
    ]);
    assert.ok(all.find((n) => n.role === "button" && n.name === "تحرير الميزان المرة الثانية").disabled);

    let info = await S.readPage(page);
    info = await S.moveBox(page, "mouse", 9, "answer");
    info = await S.moveBox(page, "mouse", 8, "trash");
    await S.waitFor(page, "the failure bubble", (i) => i.controls["Image7(0)"].shown);
    // Said one way only: by the polite live region that was there from the
    // start, not by an alert besides.
    const said = await page.evaluate(() => {
      const region = document.getElementById("board-keys-said");
      return region.getAttribute("aria-live") + ": " + region.textContent;
    });
    assert.match(said, /^polite: .*لقد وضعت العلبة المطلوبة في المهملات، حاول مرة أخرى/);
    all = nodes(await page.accessibility.snapshot({ interestingOnly: false }));
    assert.equal(all.filter((n) => n.role === "alert").length, 0, "an alert besides the live region");
    // The boxes' pictures are unnamed (the board's list names them); the
    // scale and the bubble keep their words.
    const pictures = await page.evaluate(() =>
      Array.from(document.querySelectorAll("#board [data-key] img")).map((i) => [i.closest("[data-key]").dataset.key, i.alt]));
    for (const [key, alt] of pictures) {
      if (/^Image[345689]\b/.test(key)) assert.equal(alt, "", key);
    }
    assert.match(Object.fromEntries(pictures)["Image7(0)"], /حاول مرة أخرى/);
    await page.close();
  });
});

// Text on the board is never taken for a selection: a drag across the
// instructions and a long press on them select nothing, in every engine, and
// the long press opens no menu of the browser's; one finger on the board
// starts no gesture of the browser's (touch-action: a pinch zooms, nothing
// pans). The long press is a finger held still where the engine takes touch
// (Chromium over its DevTools protocol, Firefox ESR through puppeteer's
// touchscreen); WebKit's driver gives the page no touch, so there it is the
// mouse held down.
describe("the board's text", () => {
  for (const browserName of S.ENGINES) {
    test(`is not selected by a drag or a long press (${browserName})`, async () => {
      const browser = await engine(browserName);
      const finger = browserName !== "webkit";
      try {
        const page = await S.openGame(
          browser, site.url, finger ? { ...S.DEVICES.exact, hasTouch: true } : S.DEVICES.exact);
        const info = await S.readPage(page);
        // The largest label: the instructions.
        const [, text] = Object.entries(info.controls)
          .filter(([key, c]) => key.startsWith("Label") && c.shown)
          .sort(([, a], [, b]) => b.width * b.height - a.width * a.height)[0];
        const at = (fx, fy) => ({ x: text.x + text.width * fx, y: text.y + text.height * fy });
        await page.mouse.move(at(0.9, 0.2).x, at(0.9, 0.2).y);
        await page.mouse.down();
        await page.mouse.move(at(0.1, 0.8).x, at(0.1, 0.8).y, { steps: 5 });
        await page.mouse.up();
        // What the long press reaches: the kind of pointer, and each menu
        // asked for, whether the page kept the browser's own from opening
        // (seen on the window, after the board has had it).
        await page.evaluate(() => {
          window.longPress = { pointers: [], menus: [] };
          window.addEventListener("pointerdown", (e) => window.longPress.pointers.push(e.pointerType), true);
          window.addEventListener("contextmenu", (e) => window.longPress.menus.push(e.defaultPrevented));
        });
        // A long press on the middle of the text, held still.
        const hold = () => new Promise((resolve) => setTimeout(resolve, 1000));
        const middle = at(0.5, 0.5);
        if (browserName === "chromium") {
          await S.touch(page, "touchStart", [middle]);
          await hold();
          await S.touch(page, "touchEnd", []);
        } else if (finger) {
          const hand = S.finger(page);
          await hand.down(middle);
          await hold();
          await hand.up();
        } else {
          await page.mouse.move(middle.x, middle.y);
          await page.mouse.down();
          await hold();
          await page.mouse.up();
        }
        const seen = await page.evaluate(() => {
          const board = getComputedStyle(document.getElementById("board"));
          return {
            selected: String(getSelection()),
            select: board.webkitUserSelect || board.userSelect,
            touch: board.touchAction,
            pointer: window.longPress.pointers.at(-1),
            menusOpened: window.longPress.menus.filter((prevented) => !prevented).length,
          };
        });
        assert.deepEqual(seen, {
          selected: "",
          select: "none",
          touch: "pinch-zoom",
          pointer: finger ? "touch" : "mouse",
          menusOpened: 0,
        });
        assert.deepEqual((await S.readPage(page)).shown, TRAY, "a box moved");
        await page.close();
      } finally {
        await release(browser);
      }
    });
  }
});

// The captions are fitted to their labels when the page is built, in
// every arrangement: the page never measures one (a caption measured
// before the faces are in, or the size it gets, depends on the browser and
// the moment). In every engine, at a window of each arrangement, each caption
// stands within its label at the size the build wrote for it there.
describe("the captions", () => {
  test("are never measured by the page, as it loads nor as it is arranged anew", async () => {
    const page = await S.openGame(chromium, site.url, S.DEVICES.desktop, (p) => p.evaluateOnNewDocument(() => {
      window.__measured = [];
      const note = (el, what) => {
        if (el instanceof Element && el.classList.contains("label")) window.__measured.push(`${el.dataset.key} ${what}`);
      };
      const watch = (proto, name) => {
        const d = Object.getOwnPropertyDescriptor(proto, name);
        const read = d.get ?? d.value;
        const watched = function (...args) {
          note(this, name);
          return read.apply(this, args);
        };
        Object.defineProperty(proto, name, d.get ? { ...d, get: watched } : { ...d, value: watched });
      };
      for (const name of ["scrollHeight", "scrollWidth", "clientHeight", "clientWidth", "getBoundingClientRect",
        "getClientRects"]) watch(Element.prototype, name);
      for (const name of ["offsetHeight", "offsetWidth"]) watch(HTMLElement.prototype, name);
      const computed = window.getComputedStyle;
      window.getComputedStyle = function (el, ...rest) {
        note(el, "getComputedStyle");
        return computed.call(this, el, ...rest);
      };
    }));
    try {
      // Ready; then turned upright and sideways, the game arranging the board anew.
      for (const [device, arrangement] of [[S.DEVICES.phonePortrait, "upright"],
        [S.DEVICES.phoneLandscape, "sideways"]]) {
        await page.setViewport(device);
        await page.waitForFunction((a) => document.getElementById("board").dataset.arrangement === a, {}, arrangement);
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      }
      assert.deepEqual(await page.evaluate(() => window.__measured), []);
    } finally {
      await page.close();
    }
  });

  const WINDOWS = [[1280, 800, "design"], [390, 844, "upright"], [844, 390, "sideways"], [375, 548, "upright-short"],
    [568, 320, "sideways-short"]];
  for (const browserName of S.ENGINES) {
    test(`stand within their labels at the sizes the build wrote, in every arrangement (${browserName})`, async () => {
      const browser = await engine(browserName);
      const wrong = [];
      try {
        for (const [width, height, arrangement] of WINDOWS) {
          // WebKit's window is never narrower than its toolbar: wider, of the
          // same height, it shows the same arrangement.
          const device = browserName === "webkit" ? { width: Math.max(width, S.DEVICES.narrowUpright.width), height,
            deviceScaleFactor: 1 } : width < 1000 ? S.phoneWindow(width, height, 1) : { width, height, deviceScaleFactor: 1 };
          const page = await S.openGame(browser, site.url, device);
          const labels = await page.evaluate(() => {
            const board = document.getElementById("board");
            // The sizes the build wrote for this arrangement, where a caption is fitted smaller.
            const written = new Map();
            for (const sheet of document.styleSheets) {
              for (const rule of sheet.href ? [] : sheet.cssRules) {
                const m = /\[data-arrangement="([^"]+)"\]\s*>\s*\[data-key="([^"]+)"\]/.exec(rule.selectorText ?? "");
                if (m && m[1] === board.dataset.arrangement && rule.style.fontSize) written.set(m[2], rule.style.fontSize);
              }
            }
            return {
              arrangement: board.dataset.arrangement,
              shown: Array.from(board.querySelectorAll(".label:not([hidden])"), (el) => {
                const style = getComputedStyle(el);
                return {
                  key: el.dataset.key,
                  size: style.fontSize,
                  written: written.get(el.dataset.key) ?? el.style.fontSize,
                  // Its lines no taller than the label's height and a pixel
                  // more (the box may grow, for a reader's own spacing), and
                  // no word wider than the label.
                  high: el.scrollHeight > parseFloat(style.minHeight) + 1 || el.scrollHeight > el.clientHeight + 1,
                  wide: el.scrollWidth > el.clientWidth + 1,
                };
              }),
            };
          });
          await page.close();
          if (labels.arrangement !== arrangement) wrong.push(`${width}x${height}: arranged ${labels.arrangement}`);
          if (labels.shown.length === 0) wrong.push(`${width}x${height}: no caption shown`);
          for (const l of labels.shown) {
            const at = `${arrangement} ${l.key}`;
            if (l.size !== l.written) wrong.push(`${at}: ${l.size}, the build wrote ${l.written}`);
            if (l.high) wrong.push(`${at}: taller than its label at ${l.size}`);
            if (l.wide) wrong.push(`${at}: wider than its label at ${l.size}`);
          }
        }
      } finally {
        await release(browser);
      }
      assert.deepEqual(wrong, []);
    });
  }
});

describe("a drag", () => {
  async function startDrag(page, input, slot, toward) {
    const info = await S.readPage(page);
    const from = S.boxPoint(info, slot);
    const to = S.freePoint(info, toward);
    if (input === "touch") {
      await S.touch(page, "touchStart", [from]);
      await S.touch(page, "touchMove", [to]);
    } else {
      await page.mouse.move(from.x, from.y);
      await page.mouse.down();
      await page.mouse.move(to.x, to.y, { steps: 3 });
    }
    assert.ok((await S.readPage(page)).dragging, "the drag did not start");
    return to;
  }

  const INTERRUPTIONS = [
    ["the window is resized", "mouse", S.DEVICES.desktop,
      (page) => page.setViewport({ ...S.DEVICES.desktop, width: 1000 })],
    ["the phone turns", "touch", S.DEVICES.phoneLandscape,
      (page) => page.setViewport(S.DEVICES.phonePortrait)],
    ["the pointer is cancelled", "touch", S.DEVICES.phoneLandscape,
      (page) => S.touch(page, "touchCancel", [])],
    ["the page is hidden behind another tab", "mouse", S.DEVICES.desktop, async (page) => {
      const other = await page.browser().newPage();
      await other.bringToFront();
      await page.waitForFunction(() => document.visibilityState === "hidden");
      await other.close();
      await page.bringToFront();
    }],
  ];
  for (const [what, input, device, interrupt] of INTERRUPTIONS) {
    test(`puts the box back when ${what}`, async () => {
      const page = await S.openGame(chromium, site.url, device);
      await startDrag(page, input, 9, "Image4");
      await interrupt(page);
      let info = await S.waitFor(page, "the drag to end", (i) => !i.dragging);
      // The release that follows drops nothing.
      if (input === "mouse") await page.mouse.up();
      else if (what !== "the pointer is cancelled") await S.touch(page, "touchEnd", []);
      info = await S.readPage(page);
      assert.deepEqual(info.shown, TRAY, "a box moved");
      // And the next drag works as ever.
      info = await S.moveBox(page, input, 9, "leftPan");
      await page.close();
    });
  }

  test("with a pen moves a box as the mouse does", async () => {
    const page = await S.openGame(chromium, site.url, S.DEVICES.desktop);
    const info = await S.readPage(page);
    const from = S.boxPoint(info, 9);
    const to = S.freePoint(info, "Image5");
    const cdp = await page.createCDPSession();
    const pen = (type, p, buttons) => cdp.send("Input.dispatchMouseEvent", {
      type, x: p.x, y: p.y, button: "left", buttons, clickCount: 1, pointerType: "pen",
    });
    await page.evaluate(() => document.getElementById("board").addEventListener("pointerdown",
      (e) => { window.pressedWith = e.pointerType; }));
    await pen("mouseMoved", from, 0);
    await pen("mousePressed", from, 1);
    assert.equal(await page.evaluate(() => window.pressedWith), "pen");
    for (let i = 1; i <= 4; i++) {
      await pen("mouseMoved", { x: from.x + ((to.x - from.x) * i) / 4, y: from.y + ((to.y - from.y) * i) / 4 }, 1);
    }
    assert.ok((await S.readPage(page)).dragging, "the pen did not take the box");
    await pen("mouseReleased", to, 0);
    assert.deepEqual((await S.readPage(page)).shown, [1, 2, 3, 4, 5, 6, 7, 8, 10]);
    await page.close();
  });

  test("takes no notice of a second finger", async () => {
    const page = await S.openGame(chromium, site.url, S.DEVICES.phoneLandscape);
    let info = await S.readPage(page);
    const first = S.boxPoint(info, 9);
    const pan = S.freePoint(info, "Image4");
    const trash = S.freePoint(info, "Image8");
    const other = S.boxPoint(info, 8);
    await S.touch(page, "touchStart", [{ ...first, id: 1 }]);
    await S.touch(page, "touchMove", [{ ...pan, id: 1 }]);
    // A second finger lands on another box, moves to the trash and lifts.
    await S.touch(page, "touchStart", [{ ...pan, id: 1 }, { ...other, id: 2 }]);
    await S.touch(page, "touchMove", [{ ...pan, id: 1 }, { ...trash, id: 2 }]);
    // The points that stay on the screen: the second finger lifts.
    await S.touch(page, "touchMove", [{ ...pan, id: 1 }]);
    info = await S.readPage(page);
    assert.ok(info.dragging, "the second finger ended the drag");
    assert.deepEqual(info.shown, TRAY);
    // The first finger drops its box where it lifts.
    await new Promise((resolve) => setTimeout(resolve, 150));
    await S.touch(page, "touchMove", [{ ...pan, id: 1 }]);
    await S.touch(page, "touchEnd", []);
    info = await S.readPage(page);
    assert.deepEqual(info.shown, [1, 2, 3, 4, 5, 6, 7, 8, 15]);
    await page.close();
  });
});

// A quick player taps a button straight after putting a box down, with the
// same finger; the tap must weigh, in every browser that plays with touch.
describe("a quick tap after a drop", () => {
  const TABLET = {
    width: 768, height: 1024, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false,
  };
  const SCREENS = [["a tablet, 768x1024", TABLET], ["a phone, 390x844", S.DEVICES.phonePortrait]];
  for (const browserName of ["chromium", "firefox"]) {
    test(`weighs in ${browserName}`, async (t) => {
      const browser = browserName === "chromium" ? chromium : await S.launch(browserName);
      try {
        for (const [screen, device] of SCREENS) {
          for (let round = 1; round <= 2; round++) {
            const page = await S.openGame(browser, site.url, device);
            const tried = await S.quickTapAfterDrop(page, S.finger(page));
            await page.close();
            const gap = Math.round(tried.gap);
            t.diagnostic(`${screen}, try ${round}: the tap came ${gap} ms after the drop`);
            assert.ok(tried.dropped, `${screen}: the box did not land on the pan`);
            assert.ok(tried.weighed, `${screen}: the tap ${gap} ms after the drop weighed nothing`);
          }
        }
      } finally {
        if (browser !== chromium) await browser.close();
      }
    });
  }
});

describe("zoom", () => {
  // Upright, the arranged board fills the screen: a pinch on it must zoom
  // the page, while one finger still drags a box and moves nothing else.
  const PINCH = [
    ["a phone upright, on the board", S.DEVICES.phonePortrait, (b, free) => free],
    ["a phone sideways, on the surround", S.DEVICES.phoneLandscape, (b) => ({ x: b.x + b.width / 2, y: b.y / 2 })],
  ];
  for (const [where, device, centre] of PINCH) {
    test(`a pinch zooms the page (${where}); a finger on the board plays`, async () => {
      const page = await S.openGame(chromium, site.url, device);
      let info = await S.moveBox(page, "touch", 9, "leftPan");
      const shown = info.shown;
      // Between the boxes: the instructions, which no press takes.
      const l = info.controls["Label5"];
      const free = { x: l.x + l.width / 2, y: l.y + l.height / 2 };
      const scale = await S.pinch(page, centre(info.board, free));
      assert.ok(scale >= 1.5, `a pinch zoomed the page to ${scale} only`);
      info = await S.readPage(page);
      assert.deepEqual(info.shown, shown, "the pinch moved a box");
      assert.ok(!info.dragging, "the pinch lifted a box");
      await page.close();
    });
  }
});

describe("a browser that cannot run the game", () => {
  const NO_WASM = /لا يدعم WebAssembly/;
  for (const browserName of S.ENGINES) {
    test(`without WebAssembly (${browserName}) is told so in Arabic`, async () => {
      const browser = await engine(browserName);
      try {
        const page = await browser.newPage();
        await page.evaluateOnNewDocument(() => {
          delete window.WebAssembly;
        });
        await page.goto(site.url);
        await page.waitForSelector('body[data-state="failed"]', { timeout: 10000 });
        const info = await S.readPage(page);
        assert.match(info.notice, NO_WASM);
        assert.equal(await page.evaluate(() => document.getElementById("board").offsetHeight &&
          getComputedStyle(document.getElementById("board")).visibility), "hidden");
        await page.close();
      } finally {
        await release(browser);
      }
    });
  }

  for (const browserName of ["chromium", "webkit"]) {
    test(`whose copy of the page's script is lost says so in Arabic, not a blank page (${browserName})`,
      async () => {
        // A host of its own that has lost game.js, and a context of its
        // own: no service worker of an earlier visit answers.
        const lossy = await S.serveSite(S.SITE, { lose: ["game.js"] });
        const context = await (await engine(browserName)).createBrowserContext();
        try {
          await scriptLost(await context.newPage(), lossy.url);
        } finally {
          await context.close();
          await lossy.close();
        }
      });
  }

  async function scriptLost(page, url) {
    await page.goto(url);
    const said = (which) => page.evaluate((w) => {
      const s = getComputedStyle(document.getElementById("stage"), w);
      return s.visibility === "visible" ? s.content : "";
    }, which);
    await page.waitForFunction(() => {
      const after = getComputedStyle(document.getElementById("stage"), "::after");
      return after.content !== "none" && after.visibility === "visible";
    }, { timeout: 20000 });
    assert.match(await said("::before"), /جارٍ تحميل اللعبة/);
    assert.match(await said("::after"), /أعد تحميل الصفحة/);
  }

  // Chromium turns scripts off for one page; WebKit's MiniBrowser is started
  // with JavaScript off (the driver's own scripts still run).
  const BLOCKED = {
    chromium: async () => {
      const page = await chromium.newPage();
      await page.setJavaScriptEnabled(false);
      return [page, () => page.close()];
    },
    webkit: async () => {
      const browser = await S.launch("webkit", { args: ["--enable-javascript=false"] });
      return [await browser.newPage(), () => browser.close()];
    },
  };
  for (const [browserName, open] of Object.entries(BLOCKED)) {
    test(`with scripts blocked is told so in Arabic (${browserName})`, async () => {
      const [page, close] = await open();
      try {
        await scriptsBlocked(page);
      } finally {
        await close();
      }
    });
  }

  async function scriptsBlocked(page) {
    await page.goto(site.url);
    const text = await page.$eval("body", (b) => b.innerText);
    assert.match(text, /JavaScript/);
    assert.match(text, /لا تعمل هذه اللعبة/);
    // And no word of loading over it.
    await new Promise((resolve) => setTimeout(resolve, 1500));
    assert.equal(await page.evaluate(() =>
      getComputedStyle(document.getElementById("stage"), "::before").content), "none");
    assert.equal(await page.evaluate(() => document.body.dataset.state ?? null), null, "the game ran");
  }
});

// The door into the core takes any number the page can pass: a second game
// made in the page, asked with numbers that are no window's or pointer's.
// Every answer is JSON (no nan or inf in it), every number in it finite, and
// the board stays whole.
describe("the door into the core", () => {
  const WINDOWS = [
    ["no number", NaN, NaN],
    ["infinite", Infinity, Infinity],
    ["minus infinite", -Infinity, 600],
    ["of no size", 0, 0],
    ["negative", -800, -600],
    ["huge", 1e308, 1e308],
    ["a sliver", 1e-300, 500],
  ];
  const POINTS = [[NaN, NaN], [Infinity, -Infinity], [1e308, -1e308], [-5, -5], [1e9, 3]];

  test("answers in JSON to any window and any point, and the game goes on", async () => {
    const page = await S.openGame(chromium, site.url, S.DEVICES.desktop);
    const answers = await page.evaluate(async (windows, points) => {
      const m = await createTarvoline();
      const g = m._tv_new();
      const ask = (what, p) => {
        const text = m.UTF8ToString(p);
        try {
          return { what, answer: JSON.parse(text) };
        } catch {
          return { what, text };
        }
      };
      const out = [ask("start", m._tv_start(g))];
      for (const [name, w, h] of windows) {
        out.push(ask(`a window ${name}`, m._tv_view(g, w, h)));
        for (const [x, y] of points) {
          out.push(ask(`a press at ${x},${y} in a window ${name}`, m._tv_press(g, x, y)));
          out.push(ask(`a release at ${x},${y}`, m._tv_release(g, x, y, 2147483647, -2147483648)));
          out.push(ask(`a hover at ${x},${y}`, m._tv_hover(g, x, y)));
        }
      }
      out.push(ask("a key out of range", m._tv_key(g, 99, 1)));
      out.push(ask("an item out of range", m._tv_activate(g, -3)));
      out.push(ask("a button out of range", m._tv_click(g, 0)));
      out.push(ask("a timer out of range", m._tv_tick(g, 7)));
      // The game goes on: in a window of the board's own size, a tap on the
      // tray's top box lifts it.
      out.push(ask("a window of the board's size", m._tv_view(g, 792, 566)));
      const box = out[0].answer.items.find((i) => i.id === "box-9").frame;
      const x = box.left + box.width / 2;
      const y = box.top + box.height / 2;
      out.push(ask("a press on the tray's top box", m._tv_press(g, x, y)));
      out.push(ask("its release", m._tv_release(g, x, y, 0, 0)));
      return out;
    }, WINDOWS, POINTS);
    await page.close();
    const finite = (v) => (typeof v === "number" ? Number.isFinite(v)
      : v && typeof v === "object" ? Object.values(v).every(finite) : true);
    for (const { what, answer, text } of answers) {
      assert.ok(answer !== undefined, `${what}: not JSON: ${text}`);
      assert.ok(finite(answer), `${what}: a number that is not finite: ${JSON.stringify(answer)}`);
    }
    const views = answers.filter((a) => a.what.startsWith("a window"));
    for (const { what, answer } of views) {
      assert.ok(answer.scale > 0, `${what}: the board at scale ${answer.scale}`);
    }
    const [fitted, press, release] = answers.slice(-3).map((a) => a.answer);
    assert.deepEqual([fitted.scale, fitted.left, fitted.top], [1, 0, 0]);
    assert.ok(press.handled, "the press on the tray's top box was not taken");
    assert.deepEqual([release.lifted, release.liftedSlot], [true, 9]);
  });
});
