// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The desktop game's acceptance scenarios played on the web page with real
// input: with the mouse in Chromium, Firefox ESR and WebKit, and with a
// finger in Chromium as a phone held sideways and upright at device pixel
// ratio 3 (the board arranged for each), in the short windows a small
// phone's browser leaves upright and sideways (the texts below the playing
// part) and as a tablet (the design board).
// WebKit plays with the mouse as a computer and as a phone on its side. The
// board is read from the page; which way the scale leans, from screenshots.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import * as S from "./support.mjs";

const RUNS = [
  { name: "chromium-mouse", browser: "chromium", input: "mouse", device: S.DEVICES.desktop },
  { name: "firefox-mouse", browser: "firefox", input: "mouse", device: S.DEVICES.desktop },
  { name: "chromium-touch", browser: "chromium", input: "touch", device: S.DEVICES.phoneLandscape },
  { name: "chromium-touch-upright", browser: "chromium", input: "touch", device: S.DEVICES.phonePortrait },
  { name: "chromium-touch-short-upright", browser: "chromium", input: "touch", device: S.DEVICES.shortUpright },
  { name: "chromium-touch-short-sideways", browser: "chromium", input: "touch", device: S.DEVICES.shortSideways },
  { name: "chromium-touch-tablet", browser: "chromium", input: "touch", device: S.DEVICES.tablet },
  // WebKit's driver takes pointer actions of type "touch" but gives the page
  // a mouse (pointerType "mouse", no touch events): the mouse only, in a
  // large window and in a phone's on its side.
  { name: "webkit-mouse", browser: "webkit", input: "mouse", device: S.DEVICES.desktop },
  { name: "webkit-landscape", browser: "webkit", input: "mouse", device: S.DEVICES.phoneLandscape },
];

const TRAY = [1, 2, 3, 4, 5, 6, 7, 8, 9];

// Counts the page's running intervals, so that a test can tell the
// selectors' clocks have stopped.
function countClocks() {
  const running = new Map();
  const set = window.setInterval.bind(window);
  const clear = window.clearInterval.bind(window);
  window.setInterval = (fn, ms, ...args) => {
    const id = set(fn, ms, ...args);
    running.set(id, ms);
    return id;
  };
  window.clearInterval = (id) => {
    running.delete(id);
    clear(id);
  };
  // The intervals of the clocks that run, in milliseconds.
  window.runningClocks = () => Array.from(running.values()).sort((a, b) => a - b);
}

async function clocks(page) {
  return page.evaluate(() => window.runningClocks());
}

function expectOpening(info, what) {
  assert.deepEqual(info.shown, TRAY, `${what}: the nine boxes stand in the tray`);
  assert.ok(!info.controls["Image7(0)"].shown && !info.controls["Image7(1)"].shown,
    `${what}: a result bubble shows`);
  assert.ok(!info.controls.Command1.disabled && info.controls.Command2.disabled,
    `${what}: only the first weighing button is enabled`);
}

// The pans' boxes stand as the pictured scale leans: the lower pan's boxes
// lower than the other's.
function expectPansFollow(info, verdict) {
  const left = info.controls["Image3(15)"].y;
  const right = info.controls["Image3(10)"].y;
  const unit = info.scale;
  const lean = (left - right) / unit;
  const expected = { level: 0, "left-down": 20, "right-down": -20 }[verdict];
  assert.ok(Math.abs(lean - expected) < 1,
    `the scale shows ${verdict} but the left pan stands ${lean} pixels below the right one`);
}

// The lighter box rises: under a left-down scale it is on the right pan.
function candidateZone(verdict) {
  return { "left-down": "rightPan", "right-down": "leftPan", level: "off" }[verdict];
}

function zoneBox(shown, zone) {
  if (zone === "off") return S.topBox(shown, "tray") ?? S.topBox(shown, "answer");
  return S.topBox(shown, zone);
}

async function weighed(page, name, second) {
  const info = await S.waitFor(page, "the weighing",
    (i) => i.controls.Command1.disabled && i.controls.Command2.disabled === second);
  const verdict = await S.readScale(page, name);
  expectPansFollow(info, verdict);
  return [info, verdict];
}

async function textbookGame(page, run) {
  const { input } = run;
  const moveBox = (p, i, slot, zone) => S.moveBox(p, i, slot, zone, run.how);
  await S.pressButton(page, input, "Command3");
  let info = await S.waitFor(page, "New attempt", (i) => i.shown.join() === TRAY.join());
  expectOpening(info, "after New attempt");
  assert.equal(await S.readScale(page, `${run.name}-opening`), "level");
  assert.deepEqual(await clocks(page), [4500, 5000], "the selectors' clocks after New attempt");

  for (const zone of ["leftPan", "rightPan", "leftPan", "rightPan", "leftPan", "rightPan"]) {
    info = await moveBox(page, input, S.topBox(info.shown, "tray"), zone);
  }
  assert.deepEqual(["leftPan", "rightPan", "tray"].map((z) => S.inZone(info.shown, z).length),
    [3, 3, 3]);

  await S.pressButton(page, input, "Command1");
  let first;
  [info, first] = await weighed(page, `${run.name}-first-weighing`, false);
  assert.deepEqual(await clocks(page), [4500], "the first selector's clock runs on");

  let keep = candidateZone(first);
  for (const zone of ["off", "rightPan", "leftPan"]) {
    if (zone === keep) continue;
    while (zoneBox(info.shown, zone) !== null) {
      info = await moveBox(page, input, zoneBox(info.shown, zone), "trash");
      assert.ok(!info.controls["Image7(0)"].shown, "throwing a cleared box showed the failure bubble");
    }
  }
  assert.equal(S.inZone(info.shown, "trash").length, 6);

  // One candidate on each pan, the third off the scale.
  if (keep === "off") {
    info = await moveBox(page, input, zoneBox(info.shown, "off"), "leftPan");
    info = await moveBox(page, input, zoneBox(info.shown, "off"), "rightPan");
  } else {
    const other = keep === "leftPan" ? "rightPan" : "leftPan";
    info = await moveBox(page, input, S.topBox(info.shown, keep), other);
    info = await moveBox(page, input, S.topBox(info.shown, keep), "answer");
  }

  await S.pressButton(page, input, "Command2");
  let second;
  [info, second] = await weighed(page, `${run.name}-second-weighing`, true);
  assert.deepEqual(await clocks(page), [], "a selector's clock runs after both weighings");

  keep = candidateZone(second);
  for (const zone of ["off", "rightPan", "leftPan"]) {
    if (zone !== keep && zoneBox(info.shown, zone) !== null) {
      info = await moveBox(page, input, zoneBox(info.shown, zone), "trash");
      assert.ok(!info.controls["Image7(0)"].shown, "throwing a cleared box showed the failure bubble");
    }
  }
  if (S.inZone(info.shown, "answer").length === 0) {
    info = await moveBox(page, input, zoneBox(info.shown, keep), "answer");
  }
  info = await S.waitFor(page, "the success bubble", (i) => i.controls["Image7(1)"].shown);
  assert.ok(!info.controls["Image7(0)"].shown, "the failure bubble shows beside the success bubble");
  assert.equal(S.inZone(info.shown, "trash").length, 8);
  assert.equal(S.inZone(info.shown, "answer").length, 1);
  await S.shoot(page, `${run.name}-success`);
  return [first, second];
}

async function wrongThrow(page, run) {
  const { input } = run;
  let info = await S.readPage(page);
  info = await S.moveBox(page, input, S.topBox(info.shown, "tray"), "answer");
  info = await S.moveBox(page, input, S.topBox(info.shown, "tray"), "trash");
  info = await S.waitFor(page, "the failure bubble", (i) => i.controls["Image7(0)"].shown);
  assert.ok(!info.controls["Image7(1)"].shown, "the success bubble shows after a wrong throw");
  assert.ok(info.controls.Command1.disabled && info.controls.Command2.disabled,
    "a weighing button is still enabled after a wrong throw");
  await S.shoot(page, `${run.name}-failure`);

  // The tray is frozen: its boxes cannot be taken any more.
  const frozen = info.shown;
  for (const zone of ["leftPan", "rightPan", "trash", "answer"]) {
    await S.drag(page, input, S.boxPoint(info, S.topBox(frozen, "tray")),
      S.freePoint(info, S.DROP[zone]));
  }
  info = await S.readPage(page);
  assert.deepEqual(info.shown, frozen, "a tray box moved after the failure");

  // The box in the answer slot still can.
  info = await S.moveBox(page, input, 0, "leftPan");
  assert.ok(info.controls["Image7(0)"].shown, "the failure bubble went away");

  await S.pressButton(page, input, "Command3");
  info = await S.waitFor(page, "nine boxes back in the tray", (i) => i.shown.join() === TRAY.join());
  expectOpening(info, "after New attempt");
}

async function exitGame(page, run) {
  const { input } = run;
  let info = await S.readPage(page);
  assert.deepEqual(await clocks(page), [6000, 6000], "both clocks run from the start");
  info = await S.moveBox(page, input, S.topBox(info.shown, "tray"), "leftPan");
  await S.pressButton(page, input, "Command5");
  await page.waitForSelector('body[data-state="ended"]', { timeout: 5000 });
  info = await S.readPage(page);
  assert.match(info.notice, /انتهت اللعبة/);
  assert.deepEqual(await clocks(page), [], "a clock still runs after Exit");
  assert.equal(await page.evaluate(() => document.getElementById("board").hidden), true);
  await S.shoot(page, `${run.name}-ended`);

  // Play again loads a new game.
  const again = await page.evaluate(() => {
    const r = document.getElementById("again").getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  await Promise.all([page.waitForNavigation(), S.tap(page, input, again)]);
  await page.waitForSelector('body[data-state="ready"]', { timeout: 30000 });
  expectOpening(await S.readPage(page), "after playing again");
}

// The same textbook game with no drag at all: every box lifted by a tap and
// put down by a tap on its place (a finger in Chromium and Firefox ESR, both
// phone arrangements; the mouse's clicks in WebKit), or by activating the
// board's list items as a screen reader does, in the three engines.
const TAP_RUNS = [
  { name: "chromium-taps-upright", browser: "chromium", input: "touch", how: "taps", device: S.DEVICES.phonePortrait },
  { name: "chromium-taps-sideways", browser: "chromium", input: "touch", how: "taps", device: S.DEVICES.phoneLandscape },
  { name: "firefox-taps-upright", browser: "firefox", input: "finger", how: "taps", device: S.DEVICES.phonePortrait },
  { name: "firefox-taps-sideways", browser: "firefox", input: "finger", how: "taps", device: S.DEVICES.phoneLandscape },
  { name: "webkit-clicks", browser: "webkit", input: "mouse", how: "taps", device: S.DEVICES.desktop },
  { name: "chromium-items", browser: "chromium", input: "touch", how: "items", device: S.DEVICES.phonePortrait },
  { name: "firefox-items", browser: "firefox", input: "mouse", how: "items", device: S.DEVICES.desktop },
  { name: "webkit-items", browser: "webkit", input: "mouse", how: "items", device: S.DEVICES.phoneLandscape },
];

let site;
// Each engine started once, for every run that uses it.
const browsers = new Map();
before(async () => {
  site = await S.serveSite();
});
after(async () => {
  for (const browser of browsers.values()) await (await browser).close();
  await site.close();
});

for (const run of RUNS) {
  describe(run.name, () => {
    let browser;
    before(async () => {
      if (!browsers.has(run.browser)) browsers.set(run.browser, S.launch(run.browser));
      browser = await browsers.get(run.browser);
    });

    test("a textbook game wins", async (t) => {
      const page = await S.openGame(browser, site.url, run.device, (p) =>
        p.evaluateOnNewDocument(countClocks));
      const verdicts = await textbookGame(page, run);
      t.diagnostic(`weighings: ${verdicts.join(", ")}`);
      await page.close();
    });

    test("a wrong throw locks the board, New attempt frees it", async () => {
      const page = await S.openGame(browser, site.url, run.device);
      await wrongThrow(page, run);
      await page.close();
    });

    test("Exit stops the clocks, says the game has ended, and play again starts anew", async () => {
      const page = await S.openGame(browser, site.url, run.device, (p) =>
        p.evaluateOnNewDocument(countClocks));
      await exitGame(page, run);
      await page.close();
    });
  });
}

for (const run of TAP_RUNS) {
  describe(run.name, () => {
    let browser;
    before(async () => {
      if (!browsers.has(run.browser)) browsers.set(run.browser, S.launch(run.browser));
      browser = await browsers.get(run.browser);
    });

    test("a textbook game wins without a single drag", async (t) => {
      const page = await S.openGame(browser, site.url, run.device, (p) =>
        p.evaluateOnNewDocument(countClocks));
      const verdicts = await textbookGame(page, run);
      t.diagnostic(`weighings: ${verdicts.join(", ")}`);
      await page.close();
    });
  });
}
