// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The web page played with the keyboard alone (no pointer), in Chromium,
// Firefox ESR and WebKit: a textbook win and a loss by a wrong throw, with the words of
// the polite live region checked after every step, and in Chromium the
// accessibility tree (the board's list, its active item, the live region).
// Screenshots at device pixel ratio 1 and 2: the two-line ring, sharp and
// standing out from the gold, around a box and around each drop zone, and
// the see-through box over the zone.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import * as S from "./support.mjs";

const PLACE = {
  tray: "صينية العلب",
  leftPan: "الكفة اليسرى",
  rightPan: "الكفة اليمنى",
  answer: "مكان العلبة الناقصة",
  trash: "المهملات",
};
// The drop zones in the order Tab carries a lifted box to them.
const STOPS = ["leftPan", "rightPan", "answer", "trash"];
const WEIGHED = {
  level: "بقي الميزان متوازنا",
  "left-down": "مال الميزان: الكفة اليسرى أثقل",
  "right-down": "مال الميزان: الكفة اليمنى أثقل",
};
const TRAY = [1, 2, 3, 4, 5, 6, 7, 8, 9];

function arabic(n) {
  return String(n).replace(/\d/g, (d) => "٠١٢٣٤٥٦٧٨٩"[d]);
}

// How many boxes lie in a place, as the game says it.
function count(zone, n) {
  if (zone === "answer") return n === 0 ? "فارغ" : "فيه علبة";
  return ["فارغة", "فيها علبة واحدة", "فيها علبتان"][n] ?? `فيها ${arabic(n)} علب`;
}

function zoneOf(slot) {
  return Object.keys(S.ZONES).find((z) => slot >= S.ZONES[z][0] && slot <= S.ZONES[z][1]);
}

// A lift: the ring comes to the box's own place (the active item, heard by
// its name), and the live region says the lift.
const lifted = (place) => `في مكانها الأول في ${place}. رفعت العلبة من ${place}`;

// The ring on a box, said with its place and its rank there.
const ON_BOX = /^علبة في [^،]+(، [٠-٩]+ من [٠-٩]+)?$/;

// ---- The page as a keyboard player meets it --------------------------------------

// One player at one page: the keys pressed, and the words heard after each.
class Player {
  constructor(page, browser) {
    this.page = page;
    this.browser = browser;
    this.log = [];
  }

  // What the live region says now (the page empties it for a step whose
  // words are all in the active item's name).
  async said() {
    return this.page.evaluate(() => document.getElementById("board-keys-said").textContent);
  }

  // The board's active item: its id and name.
  async active() {
    return this.page.evaluate(() => {
      const id = document.getElementById("board-keys").getAttribute("aria-activedescendant");
      const item = id && document.getElementById(id);
      return { id, name: item ? item.textContent : "" };
    });
  }

  // What a screen reader hears after a step: the name of the item that
  // became active (the board's list says it), then the live region's words.
  async heard(activeBefore) {
    const now = await this.active();
    const words = await this.said();
    const parts = [];
    if (now.id && now.id !== activeBefore) {
      parts.push(now.name);
      // Said once: the live region does not repeat the item's name.
      assert.ok(!words.split(". ").includes(now.name), `the item's name "${now.name}" said twice: ${words}`);
    }
    if (words) parts.push(words);
    this.last = parts.join(". ");
    return this.last;
  }

  async focused() {
    return this.page.evaluate(() => document.activeElement.id || document.activeElement.dataset.key || "");
  }

  // The slot of the box the ring is on (the board's active item), or null.
  async ringSlot() {
    const id = await this.page.evaluate(() =>
      document.getElementById("board-keys").getAttribute("aria-activedescendant"));
    const m = /^board-item-box-(\d+)$/.exec(id || "");
    return m ? Number(m[1]) : null;
  }

  async press(key, shift = false) {
    if (shift) await this.page.keyboard.down("Shift");
    await this.page.keyboard.press(key);
    if (shift) await this.page.keyboard.up("Shift");
  }

  // A key on the board, and the words it brings: they match `expected`.
  async key(key, expected, shift = false) {
    const before = (await this.active()).id;
    await this.press(key, shift);
    const words = await this.heard(before);
    this.log.push(`${shift ? "Shift+" : ""}${key === " " ? "Space" : key}: ${words}`);
    if (expected instanceof RegExp) assert.match(words, expected, `after ${key}`);
    else assert.equal(words, expected, `after ${key}`);
    return words;
  }

  // Tab on from the buttons until the board has the focus: it comes right
  // after the last button, Exit, and says the box under the ring.
  async toBoard() {
    const seen = [await this.focused()];
    for (let i = 0; i < 6 && seen.at(-1) !== "board-keys"; i++) {
      await this.press("Tab");
      seen.push(await this.focused());
    }
    assert.equal(seen.at(-1), "board-keys", `Tab never reached the board: ${seen}`);
    if (seen.length > 2) assert.equal(seen.at(-2), "Command5", `the board came after ${seen.at(-2)}`);
    // The focus came from elsewhere: the active item is heard with the board.
    const words = await this.heard(null);
    assert.match(words, ON_BOX);
    this.log.push(`Tab to the board: ${words}`);
  }

  // Shift+Tab back to a button and press it with Space.
  async pressButton(key) {
    for (let i = 0; i < 6 && (await this.focused()) !== key; i++) await this.press("Tab", true);
    assert.equal(await this.focused(), key, `Shift+Tab never reached ${key}`);
    await this.press(" ");
  }

  // The ring to the first box in a place: Home, then left on the screen.
  async ringTo(zone) {
    await this.key("Home", ON_BOX);
    for (let i = 0; i < 6 && zoneOf(await this.ringSlot()) !== zone; i++) {
      await this.key("ArrowLeft", ON_BOX);
    }
    const slot = await this.ringSlot();
    assert.equal(zoneOf(slot), zone, `the arrows never brought the ring to the ${zone}`);
    return slot;
  }

  // A box lifted from one place, carried with Tab and dropped in another;
  // every step's words checked, and the page shows the box moved.
  async moveBox(from, to) {
    const slot = await this.ringTo(from);
    const before = S.inZone((await S.readPage(this.page)).shown, to).length;
    await this.key(" ", lifted(PLACE[from]));
    if (this.browser === "chromium") await this.expectTree(/^في مكانها الأول في /);
    for (const stop of STOPS.slice(0, STOPS.indexOf(to) + 1)) {
      const n = S.inZone((await S.readPage(this.page)).shown, stop).length;
      await this.key("Tab", `فوق ${PLACE[stop]}، ${count(stop, n)}`);
    }
    if (this.browser === "chromium") await this.expectTree(new RegExp(`^فوق ${PLACE[to]}`));
    const placed = to === "answer" ? PLACE.answer : `${PLACE[to]}، ${count(to, before + 1)}`;
    // The ring comes to another box (the active item, said first), or to
    // none; the success is said last.
    await this.key(" ", new RegExp(`^(علبة في [^.]+\\. وضعت العلبة في ${placed}|وضعت العلبة في ${placed}\\. لا علبة يمكن رفعها)(\\. أحسنت، ممتاز)?$`));
    const info = await S.readPage(this.page);
    assert.ok(!info.shown.includes(slot), `box ${slot} is still where it was`);
    assert.equal(S.inZone(info.shown, to).length, before + 1, `no box came to the ${to}`);
    return info;
  }

  // A weighing pressed with the keyboard: the words said are what the
  // pictured scale shows; the focus goes back to the board.
  async weigh(button, name) {
    await this.pressButton(button);
    const info = await S.waitFor(this.page, "the weighing", (i) => i.controls[button].disabled);
    const verdict = await S.readScale(this.page, name);
    const words = await this.said();
    this.log.push(`Space on ${button}: ${words}`);
    assert.equal(words, WEIGHED[verdict], "the words do not say what the scale shows");
    await this.toBoard();
    return [info, verdict];
  }

  // In Chromium's accessibility tree: the board is a focused list named
  // "لوحة اللعب" whose active item is named as the ring's place is said, and
  // the polite live region holds the words the page shows.
  async expectTree(active) {
    if (!this.cdp) this.cdp = await this.page.createCDPSession();
    const { nodes } = await this.cdp.send("Accessibility.getFullAXTree");
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    const prop = (n, name) => (n.properties || []).find((p) => p.name === name)?.value;
    const board = nodes.find((n) => prop(n, "focused")?.value === true && n.role?.value !== "RootWebArea");
    assert.ok(board, "nothing has the focus in the accessibility tree");
    assert.equal(board.role.value, "listbox");
    assert.equal(board.name.value, "لوحة اللعب");
    assert.match(board.description?.value || "", /المسافة أو Enter ترفع العلبة/);
    const ref = prop(board, "activedescendant")?.relatedNodes?.[0]?.backendDOMNodeId;
    const item = nodes.find((n) => n.backendDOMNodeId === ref && !n.ignored);
    assert.ok(item, "the board has no active item");
    assert.equal(item.role.value, "option");
    assert.match(item.name.value, active);
    assert.equal(prop(item, "selected")?.value, true, "the active item is not selected");
    const live = nodes.find((n) => prop(n, "live")?.value === "polite");
    assert.ok(live, "no polite live region");
    const text = (n) => (n.role?.value === "StaticText" ? n.name.value : "") +
      (n.childIds || []).map((id) => (byId.has(id) ? text(byId.get(id)) : "")).join("");
    assert.equal(text(live), await this.said(), "the live region's text in the tree");
  }
}

// The lighter box rises: under a left-down scale it is on the right pan.
function candidateZone(verdict) {
  return { "left-down": "rightPan", "right-down": "leftPan", level: "off" }[verdict];
}

// The box off the scale: in the tray, or once put there, the answer slot.
function offZone(shown) {
  return S.inZone(shown, "tray").length ? "tray" : "answer";
}

async function textbookGame(player) {
  let info = await S.readPage(player.page);
  assert.deepEqual(info.shown, TRAY);
  await player.toBoard();
  if (player.browser === "chromium") await player.expectTree(ON_BOX);
  await player.key("ArrowDown", `علبة في ${PLACE.tray}، ٢ من ٩`);
  await player.key("ArrowUp", `علبة في ${PLACE.tray}، ١ من ٩`);

  for (const zone of ["leftPan", "rightPan", "leftPan", "rightPan", "leftPan", "rightPan"]) {
    info = await player.moveBox("tray", zone);
  }
  assert.deepEqual(["leftPan", "rightPan", "tray"].map((z) => S.inZone(info.shown, z).length), [3, 3, 3]);

  let first;
  [info, first] = await player.weigh("Command1", `keys-${player.browser}-first-weighing`);
  let keep = candidateZone(first);
  for (const zone of ["tray", "rightPan", "leftPan"]) {
    if (zone === keep || (zone === "tray" && keep === "off")) continue;
    while (S.inZone(info.shown, zone).length) info = await player.moveBox(zone, "trash");
  }
  assert.equal(S.inZone(info.shown, "trash").length, 6);
  assert.ok(!info.controls["Image7(0)"].shown, "throwing a cleared box showed the failure bubble");

  // One candidate on each pan, the third off the scale.
  if (keep === "off") {
    info = await player.moveBox("tray", "leftPan");
    info = await player.moveBox("tray", "rightPan");
  } else {
    info = await player.moveBox(keep, keep === "leftPan" ? "rightPan" : "leftPan");
    info = await player.moveBox(keep, "answer");
  }

  let second;
  [info, second] = await player.weigh("Command2", `keys-${player.browser}-second-weighing`);
  keep = candidateZone(second);
  for (const zone of ["off", "rightPan", "leftPan"]) {
    const place = zone === "off" ? offZone(info.shown) : zone;
    if (zone !== keep && S.inZone(info.shown, place).length) info = await player.moveBox(place, "trash");
  }
  if (S.inZone(info.shown, "answer").length === 0) {
    info = await player.moveBox(keep === "off" ? "tray" : keep, "answer");
  }
  info = await S.waitFor(player.page, "the success bubble", (i) => i.controls["Image7(1)"].shown);
  assert.ok(!info.controls["Image7(0)"].shown);
  assert.equal(S.inZone(info.shown, "trash").length, 8);
  await S.shoot(player.page, `keys-${player.browser}-success`);
  return [first, second];
}

async function wrongThrow(player) {
  await player.toBoard();
  let info = await player.moveBox("tray", "answer");

  // The answer slot is taken: the box stays lifted, and the game says so.
  await player.ringTo("tray");
  await player.key(" ", lifted(PLACE.tray));
  for (const stop of ["leftPan", "rightPan", "answer"]) await player.key("Tab", new RegExp(`^فوق ${PLACE[stop]}`));
  await player.key(" ", `لا يمكن وضع العلبة هنا: ${PLACE.answer} مشغول`);
  assert.equal(await player.page.evaluate(() => document.getElementById("board").dataset.lifted), "1");
  // Shift+Tab goes back a zone, Tab on again; then the box is thrown away
  // before the scale has cleared it.
  await player.key("Tab", `فوق ${PLACE.rightPan}، ${count("rightPan", 0)}`, true);
  await player.key("Tab", `فوق ${PLACE.answer}، ${count("answer", 1)}`);
  await player.key("Tab", `فوق ${PLACE.trash}، ${count("trash", 0)}`);
  // The ring goes to the answer box, the only one left to lift; the failure
  // is said after the drop.
  await player.key(" ", `علبة في ${PLACE.answer}. وضعت العلبة في ${PLACE.trash}، ${count("trash", 1)}. ` +
    "لقد وضعت العلبة المطلوبة في المهملات، حاول مرة أخرى");
  info = await S.waitFor(player.page, "the failure bubble", (i) => i.controls["Image7(0)"].shown);
  assert.ok(info.controls.Command1.disabled && info.controls.Command2.disabled);
  if (player.browser === "chromium") await player.expectTree(new RegExp(`^علبة في ${PLACE.answer}$`));

  // The tray is frozen: the arrows reach only the answer box.
  for (const key of ["Home", "End", "ArrowRight"]) {
    await player.press(key);
    assert.equal(await player.ringSlot(), 0, `${key} brought the ring to a frozen box`);
  }
  // Lifted and put back with Escape: nothing moved.
  await player.key(" ", lifted(PLACE.answer));
  await player.key("ArrowDown", `فوق ${PLACE.leftPan}، ${count("leftPan", 0)}`);
  await player.key("Escape", `علبة في ${PLACE.answer}. أعيدت العلبة إلى مكانها في ${PLACE.answer}`);
  assert.deepEqual((await S.readPage(player.page)).shown, info.shown);

  // New attempt, with the keyboard: the board is free again.
  await player.pressButton("Command3");
  info = await S.waitFor(player.page, "nine boxes back in the tray", (i) => i.shown.join() === TRAY.join());
  await player.toBoard();
  assert.equal(player.last, `علبة في ${PLACE.tray}، ١ من ٩`);
}

let site;
before(async () => {
  site = await S.serveSite();
});
after(async () => {
  await site.close();
});

for (const name of S.ENGINES) {
  describe(`the keyboard alone in ${name}`, () => {
    let browser;
    before(async () => {
      browser = await S.launch(name);
    });
    after(async () => {
      await browser.close();
    });

    test("Tab reaches the board after the buttons; a textbook game wins, every step heard", async (t) => {
      const page = await S.openGame(browser, site.url, S.DEVICES.desktop);
      assert.equal(await page.evaluate(() => document.activeElement.dataset.key), "Command1");
      const player = new Player(page, name);
      const verdicts = await textbookGame(player);
      t.diagnostic(`weighings: ${verdicts.join(", ")}`);
      for (const line of player.log) t.diagnostic(line);
      await page.close();
    });

    test("a wrong throw loses, the frozen tray cannot be reached, New attempt frees it", async (t) => {
      const page = await S.openGame(browser, site.url, S.DEVICES.desktop);
      const player = new Player(page, name);
      await wrongThrow(player);
      for (const line of player.log) t.diagnostic(line);
      await page.close();
    });

    test("a lifted box goes back on a click on bare board, when the board loses the focus, and when the page is hidden",
      async () => {
        const page = await S.openGame(browser, site.url, S.DEVICES.desktop);
        const player = new Player(page, name);
        await player.toBoard();
        const ways = [
          ["a click on bare board", async () => {
            const info = await S.readPage(page);
            await page.mouse.click(info.board.x + 5, info.board.y + 5);
          }],
          ["the focus moved to a button", () => page.focus('[data-key="Command1"]')],
        ];
        if (name === "chromium") {
          ways.push(["the page hidden behind another tab", async () => {
            const other = await browser.newPage();
            await other.bringToFront();
            await page.waitForFunction(() => document.visibilityState === "hidden");
            await other.close();
            await page.bringToFront();
          }]);
        }
        for (const [what, away] of ways) {
          await page.focus("#board-keys");
          await player.ringTo("tray");
          await player.key(" ", lifted(PLACE.tray));
          await player.key("Tab", new RegExp(`^فوق ${PLACE.leftPan}`));
          await away();
          const state = await page.evaluate(() => ({
            lifted: document.getElementById("board").dataset.lifted,
            ghost: document.querySelector(".key-box").hidden,
          }));
          assert.deepEqual(state, { lifted: "", ghost: true }, `the box stayed lifted after ${what}`);
          assert.deepEqual((await S.readPage(page)).shown, TRAY, `a box moved after ${what}`);
        }
        await page.close();
      });
  });
}

describe("the keys on screen", () => {
  let browser;
  before(async () => {
    browser = await S.launch("chromium");
  });
  after(async () => {
    await browser.close();
  });

  // Beside the board where the window leaves room, never over it; only
  // while the board has the focus.
  const WINDOWS = [
    ["a wide window, on the right", { width: 1600, height: 800, deviceScaleFactor: 1 }, "right"],
    ["a tall window, below", { width: 1000, height: 1000, deviceScaleFactor: 1 }, "below"],
    ["the board's own size, nowhere", S.DEVICES.exact, null],
  ];
  for (const [what, device, where] of WINDOWS) {
    test(`in ${what}`, async () => {
      const page = await S.openGame(browser, site.url, device);
      const hint = () => page.evaluate(() => {
        const h = document.querySelector(".keys-hint");
        const r = h.getBoundingClientRect();
        return { shown: !h.hidden, text: h.textContent, x: r.left, y: r.top, right: r.right, bottom: r.bottom };
      });
      assert.equal((await hint()).shown, false, "the keys show before the board has the focus");
      const player = new Player(page, "chromium");
      await player.toBoard();
      const h = await hint();
      const board = (await S.readPage(page)).board;
      assert.equal(h.shown, where !== null);
      if (where !== null) {
        assert.match(h.text, /Escape/);
        if (where === "right") assert.ok(h.x >= board.x + board.width - 0.5, `the keys lie over the board: ${h.x}`);
        else assert.ok(h.y >= board.y + board.height - 0.5, `the keys lie over the board: ${h.y}`);
        assert.ok(h.right <= device.width + 0.5 && h.bottom <= device.height + 0.5, "the keys leave the window");
        await S.shoot(page, `keys-hint-${where}`);
      }
      await player.press("Tab", true);
      assert.equal(await player.focused(), "Command5");
      assert.equal((await hint()).shown, false, "the keys still show after the board lost the focus");
      await page.close();
    });
  }
});

// ---- The ring and the see-through box on screen -----------------------------------

function luminance([r, g, b]) {
  const lin = (c) => (c / 255 <= 0.04045 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4);
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

function contrast(a, b) {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

// The ring round a rectangle (CSS pixels) at a device pixel ratio: a white
// line next to it and a black one around that, each 2 CSS pixels wide, every
// pixel of both pure (no edge falls between two device pixels); the gold just
// outside stands 3:1 apart from one of them. Returns that contrast.
function expectRing(image, rect, ratio, what) {
  const line = Math.round(2 * ratio);
  const x0 = Math.round(rect.x * ratio);
  const y0 = Math.round(rect.y * ratio);
  const x1 = Math.round((rect.x + rect.width) * ratio);
  const y1 = Math.round((rect.y + rect.height) * ratio);
  const bands = [[line, [255, 255, 255]], [2 * line, [0, 0, 0]]];
  for (const [out, colour] of bands) {
    const inner = out - line;
    const pixels = [];
    for (let x = x0 - out; x < x1 + out; x++) {
      for (let d = inner; d < out; d++) pixels.push([x, y0 - 1 - d], [x, y1 + d]);
    }
    for (let y = y0 - out; y < y1 + out; y++) {
      for (let d = inner; d < out; d++) pixels.push([x0 - 1 - d, y], [x1 + d, y]);
    }
    for (const [x, y] of pixels) {
      const p = Array.from(image.pixel(x, y)).slice(0, 3);
      assert.ok(p.every((v, k) => Math.abs(v - colour[k]) <= 2),
        `${what}: pixel ${x},${y} of the ring is ${p}, not ${colour}`);
    }
  }
  // The background just outside the ring, in the middle of its left side.
  const gold = Array.from(image.pixel(x0 - 2 * line - 2, Math.round((y0 + y1) / 2))).slice(0, 3);
  const best = Math.max(contrast(gold, [0, 0, 0]), contrast(gold, [255, 255, 255]));
  assert.ok(best >= 3, `${what}: the ring stands only ${best.toFixed(2)}:1 from ${gold}`);
  return best;
}

describe("the ring and the see-through box", () => {
  let browser;
  before(async () => {
    browser = await S.launch("chromium");
  });
  after(async () => {
    await browser.close();
  });

  for (const ratio of [1, 2]) {
    test(`at device pixel ratio ${ratio}: round a box, and round each zone with the lifted box over it`,
      async (t) => {
        const page = await S.openGame(browser, site.url, { ...S.DEVICES.exact, deviceScaleFactor: ratio });
        const player = new Player(page, "chromium");
        await player.toBoard();
        await S.pictureDrawn(page);
        let info = await S.readPage(page);
        const slot = await player.ringSlot();
        const bare = await S.shoot(page, `keys-ring-box-${ratio}x`);
        assert.equal(bare.width, 792 * ratio);
        const c = expectRing(bare, info.controls[`Image3(${slot})`], ratio, "round a box");
        t.diagnostic(`the ring against the gold: ${c.toFixed(1)}:1`);

        await player.key(" ", lifted(PLACE.tray));
        for (const zone of STOPS) {
          await player.key("Tab", new RegExp(`^فوق ${PLACE[zone]}`));
          await S.pictureDrawn(page);
          info = await S.readPage(page);
          const image = await S.shoot(page, `keys-lifted-over-${zone}-${ratio}x`);
          const frame = info.controls[S.DROP[zone]];
          expectRing(image, frame, ratio, `round the ${zone}`);
          // The see-through box lies inside the zone, and shows there: its
          // pixels are neither the bare board's nor an opaque box's.
          const ghost = await page.evaluate(() => {
            const g = document.querySelector(".key-box");
            const r = g.getBoundingClientRect();
            return { hidden: g.hidden, x: r.left, y: r.top, width: r.width, height: r.height,
              opacity: Number(getComputedStyle(g).opacity) };
          });
          assert.equal(ghost.hidden, false, `no see-through box over the ${zone}`);
          assert.ok(ghost.opacity > 0.2 && ghost.opacity < 1, `the box over the ${zone} is not see-through`);
          assert.ok(ghost.x >= frame.x - 0.5 && ghost.y >= frame.y - 0.5 &&
            ghost.x + ghost.width <= frame.x + frame.width + 0.5 &&
            ghost.y + ghost.height <= frame.y + frame.height + 0.5,
          `the box over the ${zone} lies outside it: ${JSON.stringify(ghost)} in ${JSON.stringify(frame)}`);
          let changed = 0;
          let total = 0;
          for (let y = Math.ceil(ghost.y * ratio); y < Math.floor((ghost.y + ghost.height) * ratio); y++) {
            for (let x = Math.ceil(ghost.x * ratio); x < Math.floor((ghost.x + ghost.width) * ratio); x++) {
              const a = bare.pixel(x, y);
              const b = image.pixel(x, y);
              total++;
              if (Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]) > 24) changed++;
            }
          }
          assert.ok(changed > total / 3, `the box over the ${zone} does not show: ${changed} of ${total} pixels`);
        }
        await page.close();
      });
  }
});
