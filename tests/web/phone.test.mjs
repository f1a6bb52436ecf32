// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The board on phones and tablets: arranged for the shape of the screen
// where the design board would be too small for a finger, every target big
// enough for one (measured on the page), a box carried from one part of the
// arrangement to another under the finger, the phone turned in the middle of
// a game, the keys' left and right as the screen shows the board, and a few
// drops in Firefox in each arrangement.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import * as S from "./support.mjs";

const TRAY = [1, 2, 3, 4, 5, 6, 7, 8, 9];

let site;
let chromium;
before(async () => {
  site = await S.serveSite();
  chromium = await S.launch("chromium");
});
after(async () => {
  await chromium.close();
  await site.close();
});

// The buttons the page shows, and the top box of each pile, as the page
// lays them out (CSS pixels).
async function targets(page) {
  const info = await S.readPage(page);
  const buttons = Object.entries(info.controls).filter(([k, c]) => k.startsWith("Command") && c.shown);
  const piles = ["tray", "leftPan", "rightPan", "trash", "answer"]
    .map((zone) => [zone, S.topBox(info.shown, zone)])
    .filter(([, slot]) => slot !== null)
    .map(([zone, slot]) => [zone, info.controls[`Image3(${slot})`]]);
  return { info, buttons, piles };
}

// The texts to read, which a short window may leave below the playing part.
const TEXTS = ["Label5", "Label6(3)", "Label6(4)", "Label6(5)"];
// What the page shows that a player uses during a game: every shown control
// but those texts (the hidden tallies never show).
function playing(info) {
  return Object.entries(info.controls).filter(([key, c]) => c.shown && !TEXTS.includes(key) &&
    !key.startsWith("Label1") && !/^Label[234]$/.test(key));
}
function within(c, width, height) {
  return c.x >= -0.5 && c.y >= -0.5 && c.x + c.width <= width + 0.5 && c.y + c.height <= height + 0.5;
}
async function scrolled(page) {
  return page.evaluate(() => ({
    x: window.scrollX,
    y: window.scrollY,
    width: document.scrollingElement.scrollWidth - innerWidth,
    height: document.scrollingElement.scrollHeight - innerHeight,
  }));
}

describe("targets a finger can hit", () => {
  // The window, how the board is arranged in it, the least scale of the
  // board (a box's width against its design 55 pixels). The phones' whole
  // screens, a tablet, and the windows that phones' browsers leave the page
  // with their bars shown: there the playing part fills the window and the
  // texts may follow below it.
  const WINDOWS = [
    ["smallPhone", S.DEVICES.smallPhone, "upright", 0.9],
    ["phonePortrait", S.DEVICES.phonePortrait, "upright", 0.95],
    ["largePhone", S.DEVICES.largePhone, "upright", 1.0],
    ["phoneLandscape", S.DEVICES.phoneLandscape, "sideways", 0.8],
    ["tablet", S.DEVICES.tablet, "design", 0.95],
    ["short-375x548", S.DEVICES.shortUpright, "upright-short", 0.95],
    ["short-390x664", S.phoneWindow(390, 664), "upright-short", 1.1],
    ["short-360x640", S.phoneWindow(360, 640), "upright-short", 1.0],
    ["short-412x780", S.phoneWindow(412, 780, 2.625), "upright", 0.92],
    ["short-320x568", S.phoneWindow(320, 568, 2), "upright-short", 0.9],
    ["short-667x375", S.phoneWindow(667, 375, 2), "sideways-short", 1.1],
    ["short-740x360", S.phoneWindow(740, 360), "sideways-short", 1.05],
    ["short-568x320", S.DEVICES.shortSideways, "sideways-short", 0.94],
  ];
  for (const [name, d, arrangement, least] of WINDOWS) {
    test(`${d.width}x${d.height}: the board ${arrangement}, every button and pile's top box big enough`, async (t) => {
      const page = await S.openGame(chromium, site.url, d);
      // A box on each pan, one in the answer slot: a pile's top box in
      // every place a finger takes one from (the trash's boxes are never
      // taken).
      await S.moveBox(page, "touch", 9, "leftPan");
      await S.moveBox(page, "touch", 8, "rightPan");
      await S.moveBox(page, "touch", 7, "answer");
      await S.pictureDrawn(page);
      const { info, buttons, piles } = await targets(page);
      const smallest = (list) => list.reduce((m, [, c]) => (c.width * c.height < m.width * m.height ? c : m),
        list[0][1]);
      const b = smallest(buttons);
      const box = smallest(piles);
      const scale = piles[0][1].width / 55;
      t.diagnostic(`${d.width}x${d.height} ${info.arrangement}: scale ${scale.toFixed(3)}, smallest button ` +
        `${b.width.toFixed(1)}x${b.height.toFixed(1)}, top box ${box.width.toFixed(1)}x${box.height.toFixed(1)}`);
      await S.shoot(page, `phone-${name}`);
      assert.equal(info.arrangement, arrangement);
      assert.equal(buttons.length, 4);
      assert.equal(piles.length, 4);
      assert.ok(scale >= least, `the board at ${scale.toFixed(3)} of its size, under ${least}`);
      for (const [key, c] of buttons) {
        assert.ok(c.width >= 44 && c.height >= 24, `${key} is ${c.width}x${c.height}`);
      }
      for (const [zone, c] of piles) {
        assert.ok(c.height >= 24, `the top box of the ${zone} is ${c.width}x${c.height}`);
      }
      // Everything a player uses is on the screen as the game opens: the
      // page is at its top and nothing of the playing part leaves the
      // window.
      const page0 = await scrolled(page);
      assert.equal(page0.y, 0);
      assert.equal(page0.width, 0, "the page scrolls sideways");
      for (const [key, c] of playing(info)) {
        assert.ok(within(c, d.width, d.height), `${key} leaves the screen: ${JSON.stringify(c)}`);
      }
      // The texts too, where the whole board fits; else they follow
      // below, as wide as the window, and the page scrolls down to them.
      const below = TEXTS.filter((key) => !within(info.controls[key], d.width, d.height));
      if (arrangement.endsWith("-short")) {
        assert.ok(below.length > 0 && page0.height > 0, "a short window with nothing to scroll to");
      } else {
        assert.deepEqual(below, [], "a text leaves the screen");
        assert.equal(page0.height, 0, "the page scrolls");
      }
      for (const key of TEXTS) {
        const c = info.controls[key];
        assert.ok(within(c, d.width, d.height + page0.height), `${key} is out of reach: ${JSON.stringify(c)}`);
      }
      await page.close();
    });
  }
});

// A point of the board in the window where the page shows nothing but the
// background: no box, zone, button or text.
function emptyPoint(info, width, height) {
  const shown = Object.values(info.controls).filter((c) => c.shown);
  const b = info.board;
  for (let y = 20; y < height - 20; y += 8) {
    for (let x = 20; x < width - 20; x += 8) {
      const inBoard = x > b.x && x < b.x + b.width && y > b.y && y < b.y + b.height;
      const free = shown.every((c) => x < c.x - 6 || x > c.x + c.width + 6 || y < c.y - 6 || y > c.y + c.height + 6);
      if (inBoard && free) return { x, y };
    }
  }
  throw new Error("no empty board in the window");
}

// A point of a drop zone in the window that no shown box covers.
function visibleFreePoint(info, zoneKey, height) {
  const z = info.controls[zoneKey];
  const boxes = info.shown.map((s) => info.controls[`Image3(${s})`]);
  for (let y = Math.max(z.y, 0) + 4; y < Math.min(z.y + z.height, height) - 4; y += 4) {
    for (let fx = 0.2; fx < 0.85; fx += 0.1) {
      const x = z.x + z.width * fx;
      if (!boxes.some((c) => x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height)) return { x, y };
    }
  }
  throw new Error(`no free point of ${zoneKey} in the window`);
}

describe("a phone's short window", () => {
  for (const device of ["shortUpright", "shortSideways"]) {
    const d = S.DEVICES[device];
    test(`${d.width}x${d.height}: a swipe off the boxes scrolls to the texts and back, and a box dragged ` +
      "while the page is scrolled", async () => {
      const page = await S.openGame(chromium, site.url, d);
      let info = await S.moveBox(page, "touch", 9, "leftPan");
      const instructions = (i) => within(i.controls.Label5, d.width, d.height);
      assert.ok(!instructions(info), "the instructions are in the window before any scroll");
      // Up from empty board: the page scrolls down to the instructions.
      const from = emptyPoint(info, d.width, d.height);
      for (let i = 0; i < 6 && !instructions(info); i++) {
        await S.swipe(page, from, { x: from.x, y: from.y - 220 });
        info = await S.readPage(page);
      }
      assert.ok(instructions(info), `the instructions not scrolled to: ${JSON.stringify(info.controls.Label5)}`);
      assert.ok((await scrolled(page)).y > 0);
      assert.deepEqual(info.shown, [1, 2, 3, 4, 5, 6, 7, 8, 15], "the swipe moved a box");
      await S.shoot(page, `phone-${device}-scrolled`);
      // Scrolled, a finger still carries a box: the left pan's onto the
      // right pan.
      await S.drag(page, "touch", S.boxPoint(info, 15), visibleFreePoint(info, "Image5", d.height));
      info = await S.readPage(page);
      assert.deepEqual(info.shown, [1, 2, 3, 4, 5, 6, 7, 8, 10], "the box was not carried while scrolled");
      // Down from the instructions: back to the top, the playing part in
      // the window again.
      for (let i = 0; i < 6 && (await scrolled(page)).y > 0; i++) {
        const l = info.controls.Label5;
        const start = { x: l.x + l.width / 2, y: Math.min(l.y + l.height / 2, d.height - 30) };
        await S.swipe(page, start, { x: start.x, y: start.y + 220 });
        info = await S.readPage(page);
      }
      assert.equal((await scrolled(page)).y, 0);
      for (const [key, c] of playing(info)) {
        assert.ok(within(c, d.width, d.height), `${key} leaves the screen: ${JSON.stringify(c)}`);
      }
      // And the game goes on: a box to the answer slot.
      await S.moveBox(page, "touch", 8, "answer");
      await page.close();
    });
  }

  test("the browser's bars shown and hidden keep the arrangement, nothing moves; turning switches at once",
    async () => {
      for (const [device, turned] of [["shortUpright", "shortSideways"], ["shortSideways", "shortUpright"]]) {
        const d = S.DEVICES[device];
        const page = await S.openGame(chromium, site.url, d);
        let info = await S.moveBox(page, "touch", 9, "leftPan");
        const where = (i) => ({
          arrangement: i.arrangement,
          controls: Object.entries(i.controls).filter(([, c]) => c.shown)
            .map(([key, c]) => [key, c.x, c.y, c.width, c.height].map((v) => (typeof v === "number" ? v.toFixed(1) : v))),
        });
        const before = where(info);
        // The bars hide (the window 60 pixels taller) and show again, with
        // a box in flight: it stays under the finger and lands.
        const from = S.boxPoint(info, 8);
        const to = S.freePoint(info, "Image5");
        await S.touch(page, "touchStart", [from]);
        await S.touch(page, "touchMove", [to]);
        for (const height of [d.height + 60, d.height, d.height - 60, d.height]) {
          await page.setViewport({ ...d, height });
          await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
          info = await S.readPage(page);
          assert.ok(info.dragging, `the drag ended as the window became ${d.width}x${height}`);
          assert.deepEqual(where(info), before, `the board moved as the window became ${d.width}x${height}`);
        }
        await S.touch(page, "touchEnd", []);
        info = await S.readPage(page);
        assert.deepEqual(info.shown, [1, 2, 3, 4, 5, 6, 7, 10, 15]);
        // Turning the phone, scrolled to the texts, arranges the board for
        // it at once, its playing part in the window.
        const empty = emptyPoint(info, d.width, d.height);
        assert.ok(await S.swipe(page, empty, { x: empty.x, y: empty.y - 220 }) > 0, "the swipe scrolled nothing");
        const t = S.DEVICES[turned];
        await page.setViewport(t);
        info = await S.waitFor(page, "the turned arrangement", (i) => i.arrangement !== before.arrangement);
        assert.deepEqual(info.shown, [1, 2, 3, 4, 5, 6, 7, 10, 15]);
        assert.equal((await scrolled(page)).y, 0);
        for (const [key, c] of playing(info)) {
          assert.ok(within(c, t.width, t.height), `${key} leaves the screen: ${JSON.stringify(c)}`);
        }
        await page.close();
      }
    });
});

describe("the board arranged", () => {
  test("a box carried from the tray to a pan stays under the finger all the way", async () => {
    const page = await S.openGame(chromium, site.url, S.DEVICES.phonePortrait);
    const info = await S.readPage(page);
    const from = S.boxPoint(info, 9);
    const to = S.freePoint(info, "Image4");
    await S.touch(page, "touchStart", [from]);
    for (let i = 1; i <= 6; i++) {
      const at = { x: from.x + ((to.x - from.x) * i) / 6, y: from.y + ((to.y - from.y) * i) / 6 };
      await S.touch(page, "touchMove", [at]);
      // Where the finger took hold of the box, it holds it still (the
      // browser moves it with the next frame).
      const want = {
        x: at.x - (from.x - info.controls["Image3(9)"].x),
        y: at.y - (from.y - info.controls["Image3(9)"].y),
      };
      const under = await page.waitForFunction((w) => {
        const el = document.querySelector("#board > .drag-box");
        const r = el.getBoundingClientRect();
        return !el.hidden && Math.abs(r.left - w.x) < 1 && Math.abs(r.top - w.y) < 1;
      }, { timeout: 3000 }, want).then(() => true, () => false);
      const box = await page.evaluate(() => {
        const el = document.querySelector("#board > .drag-box");
        const r = el.getBoundingClientRect();
        return { hidden: el.hidden, x: r.left, y: r.top };
      });
      assert.ok(under, `the box at ${JSON.stringify(box)} is not under the finger at ${at.x},${at.y}`);
    }
    await S.shoot(page, "phone-upright-carrying");
    await new Promise((resolve) => setTimeout(resolve, 150));
    await S.touch(page, "touchMove", [to]);
    await S.touch(page, "touchEnd", []);
    assert.deepEqual((await S.readPage(page)).shown, [1, 2, 3, 4, 5, 6, 7, 8, 15]);
    await page.close();
  });

  test("turning the phone keeps the game, puts a carried box back and shows the new arrangement", async () => {
    const page = await S.openGame(chromium, site.url, S.DEVICES.phonePortrait);
    let info = await S.moveBox(page, "touch", 9, "leftPan");
    info = await S.moveBox(page, "touch", 8, "rightPan");
    await S.pressButton(page, "touch", "Command1");
    info = await S.waitFor(page, "the first weighing", (i) => i.controls.Command1.disabled);
    const kept = (i) => ({
      shown: i.shown,
      buttons: ["Command1", "Command2", "Command3", "Command5"].map((k) => i.controls[k].disabled),
      bubbles: [i.controls["Image7(0)"].shown, i.controls["Image7(1)"].shown],
      // How far the left pan stands below the right one, in board pixels.
      lean: Math.round((i.controls["Image3(15)"].y - i.controls["Image3(10)"].y) / i.scale),
    });
    const before = kept(info);
    for (const [device, arrangement] of [["phoneLandscape", "sideways"], ["phonePortrait", "upright"]]) {
      // A box in flight as the phone turns.
      const from = S.boxPoint(info, 7);
      const to = S.freePoint(info, "Image8");
      await S.touch(page, "touchStart", [from]);
      await S.touch(page, "touchMove", [to]);
      assert.ok((await S.readPage(page)).dragging, "the drag did not start");
      await page.setViewport(S.DEVICES[device]);
      info = await S.waitFor(page, "the drag to end", (i) => !i.dragging && i.arrangement === arrangement);
      await S.touch(page, "touchEnd", []);
      info = await S.readPage(page);
      const now = kept(info);
      assert.deepEqual(now.shown, before.shown, `a box moved as the phone turned ${arrangement}`);
      assert.deepEqual(now.buttons, before.buttons);
      assert.deepEqual(now.bubbles, before.bubbles);
      assert.equal(now.lean, before.lean, "the pans lean another way");
      await S.shoot(page, `phone-turned-${arrangement}`);
    }
    // The game goes on where it was: the next move works.
    info = await S.moveBox(page, "touch", 7, "answer");
    await page.close();
  });

  // Left from the tray's top box: the answer slot beside it, on the design
  // board and upright (the right pan is a row down there); sideways in a
  // short window the answer slot stands above the tray, and the right pan
  // beside it.
  test("the keys' left and right follow the screen as the board is arranged", async () => {
    for (const [device, first] of [
      ["exact", "Image9"], ["phonePortrait", "Image9"], ["shortSideways", "Image5"],
    ]) {
      const page = await S.openGame(chromium, site.url, S.DEVICES[device]);
      await page.focus("#board-keys");
      await page.keyboard.press("Space");
      await page.keyboard.press("ArrowLeft");
      const ring = await page.evaluate(() => {
        const r = document.querySelector(".key-ring").getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
      });
      const zone = (await S.readPage(page)).controls[first];
      assert.ok(ring.x > zone.x && ring.x < zone.x + zone.width && ring.y > zone.y &&
        ring.y < zone.y + zone.height, `${device}: the ring is not round ${first} after Left`);
      await S.shoot(page, `phone-keys-${device}`);
      await page.close();
    }
  });
});

describe("a few drops in Firefox", () => {
  let firefox;
  before(async () => {
    firefox = await S.launch("firefox");
  });
  after(async () => {
    await firefox.close();
  });
  for (const [device, arrangement] of [["phonePortrait", "upright"], ["phoneLandscape", "sideways"],
    ["tablet", "design"]]) {
    test(`${device}: the board ${arrangement}, boxes dropped on each pan and the answer slot`, async () => {
      const { width, height } = S.DEVICES[device];
      const page = await S.openGame(firefox, site.url, { width, height, deviceScaleFactor: 1 });
      let info = await S.readPage(page);
      assert.equal(info.arrangement, arrangement);
      info = await S.moveBox(page, "mouse", 9, "leftPan");
      info = await S.moveBox(page, "mouse", 8, "rightPan");
      info = await S.moveBox(page, "mouse", 7, "answer");
      // A release where the screen shows no part of the board drops nothing.
      await S.drag(page, "mouse", S.boxPoint(info, 6), { x: 2, y: height - 2 });
      assert.deepEqual((await S.readPage(page)).shown, [0, 1, 2, 3, 4, 5, 6, 10, 15]);
      await S.shoot(page, `firefox-${device}`);
      await page.close();
    });
  }
});

// The ring round a box lifted on a page scrolled to its texts: in the short
// windows of phones' browsers, where the page scrolls, scrolled 40 pixels
// down, a box of the tray lifted by a tap (a finger in Chromium, the mouse in
// Firefox ESR and WebKit, whose window is no narrower than about 460
// pixels) or by the keys. The ring stands round the box as the screen shows
// it, whatever the scroll.
describe("the ring on a scrolled page", () => {
  const SCROLL = 40;
  const CASES = [
    // engine, window, input, how the box is lifted
    ["chromium", "shortUpright", "touch", "tap"],
    ["chromium", "shortUpright", "touch", "keys"],
    ["chromium", "shortSideways", "touch", "tap"],
    ["chromium", "shortSideways", "touch", "keys"],
    ["firefox", "shortUpright", "mouse", "tap"],
    ["firefox", "shortUpright", "mouse", "keys"],
    ["firefox", "shortSideways", "mouse", "tap"],
    ["firefox", "shortSideways", "mouse", "keys"],
    ["webkit", "shortSideways", "mouse", "tap"],
    ["webkit", "shortSideways", "mouse", "keys"],
  ];
  const engines = new Map();
  const engine = (name) => {
    if (name === "chromium") return chromium;
    if (!engines.has(name)) engines.set(name, S.launch(name));
    return engines.get(name);
  };
  after(async () => {
    for (const browser of engines.values()) await (await browser).close();
  });

  for (const [name, device, input, how] of CASES) {
    const d = S.DEVICES[device];
    test(`${name} ${d.width}x${d.height}: a box lifted by ${how === "tap" ? `a ${input} tap` : "the keys"}`,
      async () => {
        const browser = await engine(name);
        const window = name === "chromium" ? d : { width: d.width, height: d.height, deviceScaleFactor: 1 };
        const page = await S.openGame(browser, site.url, window);
        try {
          // The board's focus first: taking it may scroll the page.
          if (how === "keys") await page.focus("#board-keys");
          const y = await page.evaluate((by) => {
            window.scrollTo(0, by);
            return window.scrollY;
          }, SCROLL);
          assert.equal(y, SCROLL, "the page does not scroll");
          const info = await S.readPage(page);
          let slot;
          if (how === "tap") {
            // The tray's box nearest its top that the scrolled window shows.
            slot = S.inZone(info.shown, "tray").reverse().find((s) => {
              const at = S.boxPoint(info, s);
              return at.y > 4 && at.y < d.height - 4;
            });
            assert.ok(slot !== undefined, "the window shows no box of the tray");
            await S.tap(page, input, S.boxPoint(info, slot));
          } else {
            const active = await page.evaluate(() =>
              document.getElementById("board-keys").getAttribute("aria-activedescendant"));
            slot = Number(/^board-item-box-(\d+)$/.exec(active)?.[1]);
            assert.ok(S.inZone(info.shown, "tray").includes(slot), `the ring is on ${active}`);
            await page.keyboard.press(" ");
          }
          const seen = await page.evaluate((key) => {
            const rect = (el) => {
              const r = el.getBoundingClientRect();
              return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
            };
            const ring = document.querySelector(".key-ring");
            return {
              lifted: document.getElementById("board").dataset.lifted,
              scrollY: window.scrollY,
              ring: ring.hidden ? null : rect(ring),
              box: rect(document.querySelector(`[data-key="${key}"]`)),
            };
          }, `Image3(${slot})`);
          assert.equal(seen.lifted, "1", "no box lifted");
          assert.equal(seen.scrollY, SCROLL, "lifting the box scrolled the page");
          assert.ok(seen.ring, "no ring round the lifted box");
          const { ring, box } = seen;
          const where = `ring ${JSON.stringify(ring)}, box ${JSON.stringify(box)}`;
          assert.ok(ring.left <= box.left + 0.5 && ring.top <= box.top + 0.5 &&
            ring.right >= box.right - 0.5 && ring.bottom >= box.bottom - 0.5,
          `the ring does not enclose the lifted box: ${where}`);
          // Round the box, not round more of the board: its lines alone lie
          // between them.
          for (const side of ["left", "top", "right", "bottom"]) {
            assert.ok(Math.abs(ring[side] - box[side]) <= 12, `the ring's ${side} stands off the box: ${where}`);
          }
          await S.shoot(page, `ring-scrolled-${name}-${d.width}x${d.height}-${how}`);
        } finally {
          await page.close();
        }
      });
  }
});
