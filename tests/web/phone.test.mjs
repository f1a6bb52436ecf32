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

describe("targets a finger can hit", () => {
  // The window, how the board is arranged in it, the least scale of the
  // board (a box's width against its design 55 pixels).
  const WINDOWS = [
    ["smallPhone", "upright", 0.9],
    ["phonePortrait", "upright", 0.95],
    ["largePhone", "upright", 1.0],
    ["phoneLandscape", "sideways", 0.8],
    ["tablet", "design", 0.95],
  ];
  for (const [device, arrangement, least] of WINDOWS) {
    const d = S.DEVICES[device];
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
      assert.equal(info.arrangement, arrangement);
      assert.equal(buttons.length, 4);
      assert.equal(piles.length, 4);
      const scale = piles[0][1].width / 55;
      assert.ok(scale >= least, `the board at ${scale.toFixed(3)} of its size, under ${least}`);
      for (const [key, c] of buttons) {
        assert.ok(c.width >= 44 && c.height >= 24, `${key} is ${c.width}x${c.height}`);
      }
      for (const [zone, c] of piles) {
        assert.ok(c.height >= 24, `the top box of the ${zone} is ${c.width}x${c.height}`);
      }
      // Everything the game shows is on the screen, nothing to scroll.
      for (const [key, c] of Object.entries(info.controls)) {
        if (!c.shown || key.startsWith("Label1") || /^Label[234]$/.test(key)) continue;
        assert.ok(c.x >= -0.5 && c.y >= -0.5 && c.x + c.width <= d.width + 0.5 &&
          c.y + c.height <= d.height + 0.5, `${key} leaves the screen: ${JSON.stringify(c)}`);
      }
      const smallest = (list) => list.reduce((m, [, c]) => (c.width * c.height < m.width * m.height ? c : m),
        list[0][1]);
      const b = smallest(buttons);
      const box = smallest(piles);
      t.diagnostic(`${d.width}x${d.height} ${arrangement}: scale ${scale.toFixed(3)}, smallest button ` +
        `${b.width.toFixed(1)}x${b.height.toFixed(1)}, top box ${box.width.toFixed(1)}x${box.height.toFixed(1)}`);
      await S.shoot(page, `phone-${device}`);
      await page.close();
    });
  }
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

  test("the keys' left and right follow the screen as the board is arranged", async () => {
    for (const [device, first] of [["exact", "Image9"], ["phonePortrait", "Image5"]]) {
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
