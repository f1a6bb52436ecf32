// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// What the browser tests share: a static server for the built site, the three
// engines (Chromium and Firefox ESR through puppeteer, WebKit through
// WebDriver, webdriver.mjs, with the same page methods), the page opened and
// ready, the board read from the page and from screenshots, and real input
// (mouse or touch) on the board.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import os from "node:os";
import zlib from "node:zlib";
import { createHash } from "node:crypto";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";
import { BEFORE_PATH, WebKit } from "./webdriver.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
export const SITE = process.env.TARVOLINE_SITE || path.resolve(here, "../../build/web/site");
export const SHOTS = process.env.TARVOLINE_SHOTS || path.resolve(here, "../../build/web/shots");

// The browsers started here see the machine's fonts but the page's own face
// (fonts.conf): the page fetches its face, as on a phone that lacks it. A
// browser launched with `systemFace` sees it, as Android's do.
const HIDDEN_FACE = path.join(here, "fonts.conf");
process.env.FONTCONFIG_FILE ??= HIDDEN_FACE;

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".png": "image/png",
  ".webp": "image/webp",
  ".webmanifest": "application/manifest+json",
  ".woff2": "font/woff2",
  ".txt": "text/plain; charset=utf-8",
};

// Serves the site on a free port of 127.0.0.1; counts the bytes it sends.
// Files named in `lose` are answered 404, as a copy lost on the way. A page
// asked for with scripts to run before its own (WebDriver has no way to run
// them; webdriver.mjs puts them in an address of their own, which the page's
// service worker does not keep) gets them in its head before any of its
// own, run under its policy by their hash.
export async function serveSite(root = SITE, { lose = [] } = {}) {
  if (!fs.existsSync(path.join(root, "index.html"))) {
    throw new Error(`no site at ${root}: build it with bash scripts/web.sh --build-only`);
  }
  const stats = { bytes: 0, requests: [] };
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://localhost");
    let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
    if (!file.startsWith(root)) {
      res.writeHead(403).end();
      return;
    }
    if (url.pathname.endsWith("/")) file = path.join(file, "index.html");
    const before = BEFORE_PATH.exec(url.pathname);
    if (before) file = path.join(root, "index.html");
    fs.readFile(file, (err, body) => {
      if (err || lose.includes(path.basename(file))) {
        res.writeHead(404).end();
        return;
      }
      if (before) {
        // Run under the page's policy, as the page's own inline script is:
        // just after the policy, which names it by its hash (the base first,
        // which the policy would refuse).
        const script = Buffer.from(before[1], "base64url").toString();
        const hash = `'sha256-${createHash("sha256").update(script).digest("base64")}'`;
        const element = `<script>${script}</script>`;
        let page = body.toString();
        const policy = /<meta http-equiv="Content-Security-Policy" content="[^"]*">/.exec(page)?.[0];
        page = policy
          ? page.replace(policy, () => policy.replace("script-src", `script-src ${hash}`) + element)
          : page.replace("<head>", () => `<head>${element}`);
        body = Buffer.from(page.replace("<head>", '<head><base href="/">'));
      }
      stats.bytes += body.length;
      stats.requests.push(url.pathname);
      res.writeHead(200, {
        "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
        "Content-Length": body.length,
        "Cache-Control": "no-store",
      });
      res.end(body);
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    stats,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// Debian's Chromium (headless, no sandbox as root, nothing fetched in the
// background, a fresh profile), Firefox ESR over WebDriver BiDi, or WebKit's
// MiniBrowser on an X display of its own (extra MiniBrowser options in
// `args`; Firefox's own settings in `prefs`).
export const ENGINES = ["chromium", "firefox", "webkit"];
// Debian's Chromium as every test starts it: as root, with no GPU, asking
// nothing of the network (this machine reaches none), fonts drawn alike.
const CHROMIUM_FLAGS = [
  "--no-sandbox",
  "--disable-gpu",
  "--disable-background-networking",
  "--disable-component-update",
  "--no-first-run",
  "--disable-sync",
  "--font-render-hinting=none",
];

export async function launch(name, { args = [], prefs = {}, systemFace = false } = {}) {
  if (name === "webkit") return WebKit.launch({ args });
  if (name === "chromium") {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tarvoline-chromium-"));
    const env = { ...process.env };
    if (systemFace && env.FONTCONFIG_FILE === HIDDEN_FACE) delete env.FONTCONFIG_FILE;
    const browser = await puppeteer.launch({
      executablePath: "/usr/bin/chromium",
      headless: true,
      userDataDir: profile,
      env,
      args: [...CHROMIUM_FLAGS, "--force-color-profile=srgb"],
    });
    browser.once("disconnected", () => {
      try {
        fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
      } catch {
        // Chromium may still be writing its profile as it goes; the next
        // cleaning of the temporary folder takes what is left.
      }
    });
    return browser;
  }
  if (name === "firefox") {
    return puppeteer.launch({
      browser: "firefox",
      executablePath: "/usr/bin/firefox-esr",
      headless: true,
      extraPrefsFirefox: { "gfx.color_management.mode": 0, ...prefs },
    });
  }
  throw new Error(`unknown browser ${name}`);
}

// Lighthouse (the version package.json pins) in a Debian Chromium of its
// own, headless, nothing fetched but the page: run(url, preset, categories)
// judges a page as a phone ("mobile", Lighthouse's default) or a computer
// ("desktop") and returns its report, as an object (lhr) and as JSON text.
export async function startLighthouse() {
  const { default: lighthouse } = await import("lighthouse");
  const { default: desktopConfig } = await import("lighthouse/core/config/desktop-config.js");
  const chromeLauncher = await import("chrome-launcher");
  const chrome = await chromeLauncher.launch({
    chromePath: "/usr/bin/chromium",
    logLevel: "silent",
    chromeFlags: ["--headless=new", ...CHROMIUM_FLAGS],
  });
  return {
    run: async (url, preset, categories) => {
      const flags = { port: chrome.port, onlyCategories: categories, logLevel: "error", output: "json" };
      const result = await lighthouse(url, flags, preset === "desktop" ? desktopConfig : undefined);
      return { lhr: result.lhr, report: result.report };
    },
    close: () => chrome.kill(),
  };
}

// A phone's window as its browser leaves it to the page (CSS pixels), with
// touch.
export function phoneWindow(width, height, deviceScaleFactor = 3) {
  return { width, height, deviceScaleFactor, isMobile: true, hasTouch: true, isLandscape: width > height };
}

// Ways of holding the page: a desktop browser with a mouse, a phone in
// landscape or portrait at device pixel ratio 3 with touch, smaller and
// larger phones upright, a tablet upright, a narrow window held upright at
// one device pixel per CSS pixel (as narrow as WebKit's MiniBrowser goes),
// and the short windows a small phone's browser leaves, upright and
// sideways, its bars shown.
export const DEVICES = {
  shortUpright: phoneWindow(375, 548, 2),
  shortSideways: phoneWindow(568, 320, 2),
  desktop: { width: 1280, height: 800, deviceScaleFactor: 1 },
  exact: { width: 792, height: 566, deviceScaleFactor: 1 },
  phoneLandscape: {
    width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true,
  },
  phonePortrait: {
    width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false,
  },
  smallPhone: {
    width: 360, height: 780, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false,
  },
  largePhone: {
    width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: false,
  },
  tablet: {
    width: 768, height: 1024, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: false,
  },
  narrowUpright: { width: 460, height: 900, deviceScaleFactor: 1 },
};

export async function openGame(browser, url, device = DEVICES.desktop, before) {
  const page = await browser.newPage();
  await page.setViewport(device);
  if (before) await before(page);
  await page.goto(url);
  await page.waitForSelector('body[data-state="ready"]', { timeout: 30000 });
  return page;
}

// ---- The board as the page shows it ------------------------------------------------

// Where the board stands and every control's rectangle, in CSS pixels of the
// viewport; which slots show a box and the slots' tops (twips).
export async function readPage(page) {
  return page.evaluate(() => {
    const board = document.getElementById("board");
    const r = board.getBoundingClientRect();
    const controls = {};
    for (const el of board.querySelectorAll("[data-key]")) {
      const b = el.getBoundingClientRect();
      controls[el.dataset.key] = {
        x: b.left, y: b.top, width: b.width, height: b.height,
        shown: !el.hidden, disabled: el.disabled === true,
      };
    }
    const shown = [];
    for (let i = 0; i <= 28; i++) {
      if (controls[`Image3(${i})`]?.shown) shown.push(i);
    }
    return {
      board: { x: r.left, y: r.top, width: r.width, height: r.height },
      // CSS pixels per pixel of the board, and how the board is arranged.
      scale: r.width / board.offsetWidth,
      arrangement: board.dataset.arrangement || "design",
      controls,
      shown,
      state: document.body.dataset.state,
      dragging: board.dataset.dragging === "1",
      cursor: board.style.cursor,
      notice: document.getElementById("notice").hidden ? null
        : document.getElementById("notice-text").textContent,
    };
  });
}

export const ZONES = {
  answer: [0, 0], tray: [1, 9], rightPan: [10, 14], leftPan: [15, 19], trash: [20, 28],
};
export const DROP = { leftPan: "Image4", rightPan: "Image5", trash: "Image8", answer: "Image9" };

export function inZone(shown, zone) {
  const [first, last] = ZONES[zone];
  return shown.filter((s) => s >= first && s <= last);
}

export function topBox(shown, zone) {
  const boxes = inZone(shown, zone);
  return boxes.length ? boxes[boxes.length - 1] : null;
}

// A point on the visible part of a box: its front face, below the box in
// front of it.
export function boxPoint(info, slot) {
  const c = info.controls[`Image3(${slot})`];
  return { x: c.x + c.width * 0.35, y: c.y + c.height * 0.8 };
}

// A point of a drop zone that no shown box covers.
export function freePoint(info, zoneKey) {
  const z = info.controls[zoneKey];
  const boxes = info.shown.map((s) => info.controls[`Image3(${s})`]);
  for (let fy = 0.1; fy < 0.95; fy += 0.05) {
    for (let fx = 0.15; fx < 0.9; fx += 0.1) {
      const x = z.x + z.width * fx;
      const y = z.y + z.height * fy;
      const covered = boxes.some((b) => x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height);
      if (!covered) return { x, y };
    }
  }
  throw new Error(`no free point on ${zoneKey}`);
}

// ---- Real input -------------------------------------------------------------------

// Fingers on the screen, as Chromium's input takes them (touch is tested in
// Chromium only): a touch event with the points that touch the screen now.
const sessions = new WeakMap();
export async function touch(page, type, points) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  await sessions.get(page).send("Input.dispatchTouchEvent", {
    type,
    touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i })),
  });
}

function between(from, to, f) {
  return { x: from.x + (to.x - from.x) * f, y: from.y + (to.y - from.y) * f };
}

// A drag from one point to another with the mouse or a finger, in steps.
// Input "touch" is a finger through Chromium's DevTools protocol, "finger"
// one through puppeteer's touchscreen (Firefox too), "mouse" the mouse.
export async function drag(page, input, from, to, steps = 6) {
  if (input === "finger") {
    const hand = finger(page);
    await hand.down(from);
    for (let i = 1; i <= steps; i++) await hand.move(between(from, to, i / steps));
    await hand.up();
  } else if (input === "touch") {
    await touch(page, "touchStart", [from]);
    for (let i = 1; i <= steps; i++) {
      await touch(page, "touchMove", [between(from, to, i / steps)]);
    }
    // A quick player's finger lifts the moment it arrives, and taps the
    // next button straight after: the page must not take the drag for a
    // fling that swallows that tap.
    await touch(page, "touchEnd", []);
  } else {
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(to.x, to.y, { steps });
    await page.mouse.up();
  }
}

export async function tap(page, input, point) {
  if (input === "finger") {
    await finger(page).down(point);
    await finger(page).up();
  } else if (input === "touch") {
    await touch(page, "touchStart", [point]);
    await touch(page, "touchEnd", []);
  } else {
    await page.mouse.click(point.x, point.y);
  }
}

export async function pressButton(page, input, key) {
  const info = await readPage(page);
  const c = info.controls[key];
  await tap(page, input, { x: c.x + c.width / 2, y: c.y + c.height / 2 });
}

// A finger through puppeteer's own touchscreen, in any browser it drives
// with touch (Chromium over the DevTools protocol, Firefox over WebDriver
// BiDi): down, move and up at points in CSS pixels of the viewport. Another
// driver's finger with the same three calls plays the scenarios below.
export function finger(page) {
  return {
    down: (p) => page.touchscreen.touchStart(p.x, p.y),
    move: (p) => page.touchscreen.touchMove(p.x, p.y),
    up: () => page.touchscreen.touchEnd(),
  };
}

// A quick player: the tray's top box dragged onto the left pan in a few
// quick moves and lifted at once, then the first weighing button tapped
// straight after the drop. Returns the page's time from the drop to the tap
// (ms), whether the box landed on the pan and whether the scale weighed.
export async function quickTapAfterDrop(page, hand) {
  let info = await readPage(page);
  const slot = topBox(info.shown, "tray");
  const from = boxPoint(info, slot);
  const to = freePoint(info, DROP.leftPan);
  const c = info.controls.Command1;
  const button = { x: c.x + c.width / 2, y: c.y + c.height / 2 };
  await page.evaluate(() => {
    window.quickTap = {};
    const board = document.getElementById("board");
    board.addEventListener("pointerup", (e) => { window.quickTap.drop ??= e.timeStamp; });
    board.addEventListener("pointerdown", (e) => {
      if (e.target.closest("button")) window.quickTap.tap ??= e.timeStamp;
    });
  });
  await hand.down(from);
  for (let i = 1; i <= 4; i++) await hand.move(between(from, to, i / 4));
  await hand.up();
  await hand.down(button);
  await hand.up();
  let weighed = true;
  try {
    info = await waitFor(page, "the weighing", (i) => i.controls.Command1.disabled, 3000);
  } catch {
    weighed = false;
    info = await readPage(page);
  }
  const times = await page.evaluate(() => window.quickTap);
  return {
    gap: times.tap - times.drop,
    dropped: !info.shown.includes(slot) && inZone(info.shown, "leftPan").length === 1,
    weighed,
  };
}

// A finger's swipe from one point to another, lifted where it ends; then
// waits until the page has stopped scrolling. Returns how far it is
// scrolled.
export async function swipe(page, from, to, steps = 8) {
  await touch(page, "touchStart", [from]);
  for (let i = 1; i <= steps; i++) await touch(page, "touchMove", [between(from, to, i / steps)]);
  await touch(page, "touchEnd", []);
  let at = -1;
  for (let still = 0; still < 4;) {
    await new Promise((resolve) => setTimeout(resolve, 60));
    const now = await page.evaluate(() => window.scrollY);
    still = now === at ? still + 1 : 0;
    at = now;
  }
  return at;
}

// Two fingers that spread apart around a point, as a pinch that zooms in.
// Returns the page's zoom after it.
export async function pinch(page, centre) {
  const fingers = (d) => [{ x: centre.x - d, y: centre.y, id: 1 }, { x: centre.x + d, y: centre.y, id: 2 }];
  await touch(page, "touchStart", fingers(20));
  for (let d = 30; d <= 120; d += 10) await touch(page, "touchMove", fingers(d));
  await touch(page, "touchEnd", []);
  // The zoom settles after the fingers lift.
  let scale = 0;
  for (let i = 0; i < 10; i++) {
    await new Promise((resolve) => setTimeout(resolve, 50));
    const now = await page.evaluate(() => window.visualViewport.scale);
    if (now === scale) break;
    scale = now;
  }
  return scale;
}

// Activates one of the board's items as a screen reader or voice control
// does: a click on the item itself, with no pointer event before it. Items
// are named by what they are: "box-12", "zone-Image4", "back".
export async function activateItem(page, item) {
  const done = await page.evaluate((id) => {
    const el = document.getElementById("board-item-" + id);
    if (!el) return false;
    el.click();
    return true;
  }, item);
  if (!done) throw new Error(`the board lists no item ${item}`);
}

// Moves a box onto a zone and waits until the page shows it there: by a
// drag, by a tap on the box and one on the zone ("taps"), or by activating
// the box's item and then the zone's ("items").
export async function moveBox(page, input, slot, zone, how = "drag") {
  const info = await readPage(page);
  const before = inZone(info.shown, zone).length;
  if (how === "items") {
    await activateItem(page, `box-${slot}`);
    await activateItem(page, `zone-${DROP[zone]}`);
  } else if (how === "taps") {
    await tap(page, input, boxPoint(info, slot));
    await tap(page, input, freePoint(info, DROP[zone]));
  } else {
    await drag(page, input, boxPoint(info, slot), freePoint(info, DROP[zone]));
  }
  const after = await readPage(page);
  if (after.shown.includes(slot) || inZone(after.shown, zone).length !== before + 1) {
    throw new Error(`box ${slot} did not move to the ${zone}: ${JSON.stringify(after.shown)}`);
  }
  return after;
}

// ---- Screenshots --------------------------------------------------------------------

// A PNG as width, height and RGBA rows (8-bit, not interlaced: what the
// browsers write).
export function decodePng(buffer) {
  let offset = 8;
  let width = 0, height = 0, colourType = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString("ascii", offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      colourType = body[9];
      if (body[8] !== 8 || body[12] !== 0) throw new Error("unexpected PNG layout");
    } else if (type === "IDAT") {
      data.push(body);
    }
    offset += length + 12;
  }
  const channels = { 2: 3, 6: 4 }[colourType];
  if (!channels) throw new Error(`unexpected PNG colour type ${colourType}`);
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = v & 255;
    }
    for (let x = 0; x < width; x++) {
      for (let k = 0; k < 3; k++) out[(y * width + x) * 4 + k] = line[x * channels + k];
      out[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    prev = line;
  }
  return { width, height, pixel: (x, y) => out.subarray((y * width + x) * 4, (y * width + x) * 4 + 4) };
}

// Waits until every picture the board shows is loaded and none is changing.
export async function pictureDrawn(page) {
  await page.waitForFunction(() => !document.getElementById("board").dataset.loading &&
    Array.from(document.images).every((i) => i.complete), { timeout: 5000 });
}

// A screenshot of the viewport in device pixels, saved for a look later.
export async function shoot(page, name) {
  fs.mkdirSync(SHOTS, { recursive: true });
  const file = path.join(SHOTS, `${name}.png`);
  const buffer = Buffer.from(await page.screenshot({ path: file }));
  return decodePng(buffer);
}

// The light top face of the scale's beam (#FFD684).
function isScaleTop(p) {
  return p[0] > 225 && p[1] >= 185 && p[1] <= 240 && p[2] >= 95 && p[2] <= 175;
}

// Which way the pictured beam leans: the height of its top face left and
// right of the pivot, between the pans, where no box stands.
export async function readScale(page, name) {
  await pictureDrawn(page);
  const info = await readPage(page);
  const image = await shoot(page, name);
  const ratio = image.width / (await page.evaluate(() => window.innerWidth));
  const s = info.controls["Image1"];
  const tops = [];
  for (const f of [0.31, 0.69]) {
    const x = Math.round((s.x + s.width * f) * ratio);
    let top = null;
    for (let y = Math.round(s.y * ratio); y < Math.round((s.y + s.height) * ratio); y++) {
      if (isScaleTop(image.pixel(x, y))) {
        top = y;
        break;
      }
    }
    if (top === null) throw new Error(`no beam to be seen in column ${x} of ${name}`);
    tops.push(top);
  }
  // In board pixels.
  const lean = (tops[1] - tops[0]) / (ratio * info.scale);
  if (lean > 4) return "right-down";
  if (lean < -4) return "left-down";
  if (Math.abs(lean) <= 2) return "level";
  throw new Error(`the beam leans by ${lean} pixels in ${name}`);
}

export async function waitFor(page, what, predicate, timeout = 5000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const info = await readPage(page);
    if (predicate(info)) return info;
    if (Date.now() > deadline) throw new Error(`waited in vain for ${what}: ${JSON.stringify(info.shown)}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// ---- A static host -----------------------------------------------------------------

// The site served as a static web host serves it: text compressed (brotli
// where the browser offers it, gzip otherwise), an ETag on every file and
// "no-cache", so that a browser asks again and is answered 304 when nothing
// changed. It logs every answer with the bytes of its body. Its folder can be
// changed (a new build put in place) and it can be stopped and started again
// on the same port (the network cut and back). `brotli: false` makes it a
// host that compresses with gzip only.
const COMPRESSED = new Set([".html", ".css", ".js", ".wasm", ".webmanifest", ".txt"]);

export async function hostSite(root = SITE, { brotli = true } = {}) {
  const host = { root, log: [], url: null };
  const sockets = new Set();
  const packed = new Map();
  let server = null;
  let port = 0;
  const handler = (req, res) => {
    const url = new URL(req.url, "http://localhost");
    let file = path.normalize(path.join(host.root, decodeURIComponent(url.pathname)));
    if (!file.startsWith(host.root)) {
      res.writeHead(403).end();
      return;
    }
    if (url.pathname.endsWith("/")) file = path.join(file, "index.html");
    let body;
    try {
      body = fs.readFileSync(file);
    } catch {
      host.log.push({ path: url.pathname, status: 404, bytes: 0 });
      res.writeHead(404).end();
      return;
    }
    const ext = path.extname(file);
    const etag = `"${createHash("sha256").update(body).digest("hex").slice(0, 32)}"`;
    // Compressed once per content, as a host that keeps compressed copies.
    const compress = (how, make) => {
      const key = `${how} ${etag}`;
      if (!packed.has(key)) packed.set(key, make(body));
      return packed.get(key);
    };
    const headers = {
      "Content-Type": TYPES[ext] || "application/octet-stream",
      "Cache-Control": "no-cache",
      ETag: etag,
    };
    if (req.headers["if-none-match"] === etag) {
      host.log.push({ path: url.pathname, status: 304, bytes: 0 });
      res.writeHead(304, headers).end();
      return;
    }
    let encoding = null;
    if (COMPRESSED.has(ext)) {
      const accepted = String(req.headers["accept-encoding"] || "");
      headers.Vary = "Accept-Encoding";
      if (brotli && /\bbr\b/.test(accepted)) {
        body = compress("br", (b) => zlib.brotliCompressSync(b));
        encoding = "br";
      } else if (/\bgzip\b/.test(accepted)) {
        body = compress("gzip", (b) => zlib.gzipSync(b, { level: 9 }));
        encoding = "gzip";
      }
      if (encoding) headers["Content-Encoding"] = encoding;
    }
    headers["Content-Length"] = body.length;
    host.log.push({ path: url.pathname, status: 200, bytes: body.length, encoding });
    res.writeHead(200, headers);
    res.end(body);
  };
  host.start = async () => {
    server = http.createServer(handler);
    server.on("connection", (socket) => {
      sockets.add(socket);
      socket.on("close", () => sockets.delete(socket));
    });
    await new Promise((resolve) => server.listen(port, "127.0.0.1", resolve));
    port = server.address().port;
    host.url = `http://127.0.0.1:${port}/`;
  };
  host.stop = async () => {
    if (server === null) return;
    const closing = new Promise((resolve) => server.close(resolve));
    for (const socket of sockets) socket.destroy();
    await closing;
    server = null;
  };
  await host.start();
  return host;
}
