// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The page against WCAG 2.2 A and AA where a machine can judge it, in
// Chromium and Firefox ESR, one browser per engine:
// - axe-core (pinned in package.json) at a computer's window and a phone's,
//   in four states of one game (the start, a box lifted by the keys, after
//   the first weighing, after a wrong throw with the failure bubble shown):
//   no violation, and every result axe leaves to review explained in the
//   conformance report (docs/accessibility-conformance.md);
// - a reader's own text spacing (SC 1.4.12) in five windows: the texts a
//   player needs stay whole, uncovered and at their fitted sizes, and cover
//   nothing a player needs that they did not cover before;
// - in Chromium, forced colours (emulated) and the page's own colours: the
//   ring, on a box and on a drop zone, and the buttons' focus stand out from
//   what lies under them (3:1, SC 1.4.11) in screenshots.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import * as S from "./support.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const AXE = fs.readFileSync(path.join(here, "node_modules/axe-core/axe.min.js"), "utf8");
const REPORT = path.resolve(here, "../../docs/accessibility-conformance.md");
// WCAG 2.0, 2.1 and 2.2, A and AA, and axe's best practices.
const AXE_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa", "best-practice"];

// The rules whose results the report explains under its heading for them.
function explainedRules() {
  const text = fs.readFileSync(REPORT, "utf8");
  const section = /^## What axe-core leaves to review$([\s\S]*?)^## /m.exec(text);
  assert.ok(section, `${REPORT} has no section "What axe-core leaves to review"`);
  return new Set(Array.from(section[1].matchAll(/^- `([a-z0-9-]+)`/gm), (m) => m[1]));
}

// axe's violations and results to review on the page as it stands.
async function runAxe(page) {
  if (!(await page.evaluate(() => typeof window.axe === "object"))) await page.evaluate(AXE);
  return page.evaluate(async (tags) => {
    const r = await window.axe.run(document, {
      runOnly: { type: "tag", values: tags },
      resultTypes: ["violations", "incomplete"],
    });
    const brief = (list) => list.map((v) => ({
      id: v.id,
      nodes: v.nodes.map((n) => `${n.target.join(" ")}: ${n.failureSummary || n.any.concat(n.all)[0]?.message || ""}`),
    }));
    return { violations: brief(r.violations), incomplete: brief(r.incomplete) };
  }, AXE_TAGS);
}

// Tab from wherever the focus is to the board (the stop after the buttons).
async function tabToBoard(page) {
  for (let i = 0; i < 8; i++) {
    if (await page.evaluate(() => document.activeElement?.id === "board-keys")) return;
    await page.keyboard.press("Tab");
  }
  assert.fail("Tab never reached the board");
}

const lifted = (page) => page.evaluate(() => !document.querySelector("#board > .key-box").hidden);

// The four states of one game, reached one after another on one page.
const STATES = [
  { name: "at the start", reach: async () => {} },
  {
    name: "with a box lifted by the keys",
    reach: async (page) => {
      await tabToBoard(page);
      await page.keyboard.press(" ");
      assert.ok(await lifted(page), "Space on the board lifted no box");
    },
  },
  {
    name: "after the first weighing",
    reach: async (page) => {
      await page.keyboard.press("Escape");
      assert.ok(!(await lifted(page)), "Escape left the box lifted");
      let info = await S.readPage(page);
      info = await S.moveBox(page, "mouse", S.topBox(info.shown, "tray"), "leftPan", "items");
      await S.moveBox(page, "mouse", S.topBox(info.shown, "tray"), "rightPan", "items");
      await S.pressButton(page, "mouse", "Command1");
      await S.waitFor(page, "the first weighing", (i) => i.controls.Command1.disabled);
    },
  },
  {
    name: "after a wrong throw, the failure bubble shown",
    reach: async (page) => {
      await S.pressButton(page, "mouse", "Command3");
      let info = await S.waitFor(page, "a new attempt", (i) => S.inZone(i.shown, "tray").length === 9);
      info = await S.moveBox(page, "mouse", S.topBox(info.shown, "tray"), "answer", "items");
      await S.moveBox(page, "mouse", S.topBox(info.shown, "tray"), "trash", "items");
      await S.waitFor(page, "the failure bubble", (i) => i.controls["Image7(0)"].shown);
      await S.pictureDrawn(page);
    },
  },
];

// ---- Text spacing ------------------------------------------------------------------

// A reader's own style for text spacing, as SC 1.4.12 states it.
const SPACING = "* { line-height: 1.5 !important; letter-spacing: 0.12em !important;" +
  " word-spacing: 0.16em !important; } p { margin-bottom: 2em !important; }";
// The texts a player needs: the instructions, the captions of the answer
// slot, the tray and the trash. The title and the two mottos are not.
const NEEDED_TEXTS = ["Label5", "Label6(0)", "Label6(1)", "Label6(2)"];
const NOT_NEEDED = ["Label6(3)", "Label6(4)", "Label6(5)"];
// The windows, each with what a reader's spacing is known to cost there
// (the conformance report, SC 1.4.12): in a small phone's browser held
// sideways the tray's caption, two lines under that spacing, has no room
// for its second: the instructions stand right under it.
const SPACED_WINDOWS = [
  ["a computer", S.DEVICES.desktop, {}],
  ["a phone upright", S.phoneWindow(390, 844), {}],
  ["a phone sideways", S.phoneWindow(844, 390), {}],
  ["a small phone's browser upright", S.phoneWindow(375, 548, 2), {}],
  ["a small phone's browser sideways", S.phoneWindow(568, 320, 2), { "Label6(1)": "Label5" }],
];

// Each needed text's size, every word of it that is clipped (by its box,
// the board, the stage or the page's end) or covered (by a control drawn
// over it), and how much of every other control a player needs it covers
// (CSS px²: a label with a background covers with its whole box, one
// without with its words).
function readTexts(needed, notNeeded) {
  const shown = (el) => !el.hidden && getComputedStyle(el).display !== "none" &&
    getComputedStyle(el).visibility !== "hidden";
  const controls = Array.from(document.querySelectorAll("#board > [data-key]"))
    .filter((el) => shown(el) && !el.classList.contains("background"));
  // Paint order: z-index, then the order of the page.
  const layer = (el) => parseInt(getComputedStyle(el).zIndex, 10) || 0;
  const order = new Map(controls.map((el, i) => [el, layer(el) * 10000 + i]));
  const inside = (r, box) => r.left >= box.left - 1 && r.right <= box.right + 1 &&
    r.top >= box.top - 1 && r.bottom <= box.bottom + 1;
  const overlap = (a, b) => Math.max(0, Math.min(a.right, b.right) - Math.max(a.left, b.left)) *
    Math.max(0, Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top));
  const doc = document.documentElement;
  const out = {};
  for (const key of needed) {
    const el = document.querySelector(`#board > [data-key="${key}"]`);
    const text = { size: getComputedStyle(el).fontSize, problems: [], covers: {}, scrolled: false };
    out[key] = text;
    if (!shown(el)) {
      text.problems.push("not shown");
      continue;
    }
    const clips = [];
    for (let a = el; a; a = a.parentElement) {
      const cs = getComputedStyle(a);
      if (cs.overflowX !== "visible" || cs.overflowY !== "visible") clips.push(a);
    }
    // The line's height in CSS px of the viewport (the board is scaled).
    const scale = el.getBoundingClientRect().width / el.offsetWidth;
    const lineHeight = parseFloat(getComputedStyle(el).lineHeight) * scale;
    const words = [];
    const walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      for (const m of node.data.matchAll(/\S+/g)) {
        const range = document.createRange();
        range.setStart(node, m.index);
        range.setEnd(node, m.index + m[0].length);
        // A word's box is its line's height: its glyphs' own box is the
        // face's (taller than the line here), half of the difference
        // above it and half below.
        for (const c of range.getClientRects()) {
          if (c.width === 0) continue;
          const trim = Math.max(0, (c.height - lineHeight) / 2);
          const r = { left: c.left, right: c.right, top: c.top + trim, bottom: c.bottom - trim };
          words.push({ word: `${m[0]} (${words.length + 1})`, r });
        }
      }
    }
    if (words.length === 0) text.problems.push("no text");
    for (const { word, r } of words) {
      // What must be seen: the word, or the box it scrolls in (from the
      // innermost clip outwards).
      let seen = r;
      for (const a of clips) {
        // A box that scrolls clips nothing it scrolls to.
        const box = a.getBoundingClientRect();
        const cs = getComputedStyle(a);
        const scrolls = a !== doc && a !== document.body && /auto|scroll/.test(cs.overflowY) &&
          a.scrollHeight > a.clientHeight;
        const reach = scrolls ? { left: box.left, right: box.right, top: box.top - a.scrollTop,
          bottom: box.top - a.scrollTop + a.scrollHeight } : box;
        if (!inside(seen, reach)) text.problems.push(`"${word}" clipped by ${a.id || a.dataset.key || a.tagName}`);
        if (scrolls && !inside(seen, box)) text.scrolled = true;
        if (scrolls) seen = box;
      }
      // The page's own end, where it scrolls.
      if (seen.top + scrollY < -1 || seen.bottom + scrollY > doc.scrollHeight + 1) {
        text.problems.push(`"${word}" past the page's end`);
      }
      // Covered, even in part (a pixel's grace all round), by a control
      // drawn over it.
      const core = { left: r.left + 1, right: r.right - 1, top: r.top + 1, bottom: r.bottom - 1 };
      for (const c of controls) {
        if (order.get(c) <= order.get(el) || notNeeded.includes(c.dataset.key)) continue;
        if (overlap(core, c.getBoundingClientRect()) > 0) {
          text.problems.push(`"${word}" covered by ${c.dataset.key}`);
        }
      }
    }
    const backed = getComputedStyle(el).backgroundColor !== "rgba(0, 0, 0, 0)";
    const covering = backed ? [el.getBoundingClientRect()] : words.map((w) => w.r);
    for (const c of controls) {
      if (c === el || order.get(c) > order.get(el) || notNeeded.includes(c.dataset.key)) continue;
      const b = c.getBoundingClientRect();
      const area = covering.reduce((sum, r) => sum + overlap(r, b), 0);
      if (area > 0) text.covers[c.dataset.key] = Math.round(area);
    }
  }
  return out;
}

// ---- Colours ------------------------------------------------------------------------

// WCAG's contrast ratio of two sRGB pixels.
function contrast(p, q) {
  const lum = (c) => {
    const [r, g, b] = [c[0], c[1], c[2]].map((v) => {
      const s = v / 255;
      return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [a, b] = [lum(p), lum(q)].sort((x, y) => y - x);
  return (a + 0.05) / (b + 0.05);
}

// The share of the places along a frame's band (its four sides, `from` to
// `to` CSS px in from the rectangle's edge) where some pixel across the band
// has at least 3:1 against the same pixel in the picture without it.
function standsOut(shown, under, rect, from, to) {
  const px = (v) => Math.round(v);
  let places = 0;
  let out = 0;
  const across = (points) => {
    places++;
    if (points.some(([x, y]) => contrast(shown.pixel(x, y), under.pixel(x, y)) >= 3)) out++;
  };
  // Across the band, and a pixel either way along it (a dotted line's dots
  // and gaps are a pixel each).
  const band = [];
  for (let d = from; d < to; d += 0.5) for (const e of [-1, 0, 1]) band.push([d, e]);
  for (let x = rect.x + to + 1; x < rect.x + rect.width - to - 1; x += 2) {
    across(band.map(([d, e]) => [px(x + e), px(rect.y + d)]));
    across(band.map(([d, e]) => [px(x + e), px(rect.y + rect.height - 1 - d)]));
  }
  for (let y = rect.y + to + 1; y < rect.y + rect.height - to - 1; y += 2) {
    across(band.map(([d, e]) => [px(rect.x + d), px(y + e)]));
    across(band.map(([d, e]) => [px(rect.x + rect.width - 1 - d), px(y + e)]));
  }
  return out / places;
}

// What is framed, and how it is reached on a page whose focus is on the
// board with nothing lifted: the element, the band of its frame (CSS px in
// from the element's rectangle, in board pixels where `scaled`), and how
// to hide the frame for the picture of what lies under it.
// The ring's two lines, wherever it stands.
const RING = {
  selector: ".key-ring",
  band: [0, 4],
  hide: () => { document.querySelector(".key-ring").style.visibility = "hidden"; },
};
const FRAMES = [
  { ...RING, name: "the ring on a box", reach: async () => {} },
  {
    ...RING,
    name: "the ring on a drop zone, a box lifted",
    reach: async (page) => {
      await page.keyboard.press(" ");
      await page.keyboard.press("Tab");
    },
  },
  {
    name: "the focus on a button",
    reach: async (page) => {
      await page.keyboard.press("Escape");
      await page.keyboard.down("Shift");
      await page.keyboard.press("Tab");
      await page.keyboard.up("Shift");
      assert.equal(await page.evaluate(() => document.activeElement.dataset.key), "Command5");
    },
    selector: '#board > [data-key="Command5"]',
    // The outline, 2 px at 5 px in (3 to 5 in the page's own colours).
    band: [2.5, 5.5],
    scaled: true,
    hide: () => document.activeElement.blur(),
  },
];

// ---- The tests ---------------------------------------------------------------------

for (const engine of ["chromium", "firefox"]) {
  describe(`the page in ${engine}`, () => {
    let site;
    let browser;
    before(async () => {
      site = await S.serveSite();
      // Scroll bars over the page, as a phone's browser draws them (and
      // Chromium's headless one), not beside it.
      browser = await S.launch(engine, { prefs: { "ui.useOverlayScrollbars": 1 } });
    });
    after(async () => {
      await browser?.close();
      await site?.close();
    });

    for (const [where, device] of [["a computer", S.DEVICES.desktop], ["a phone", S.phoneWindow(390, 664)]]) {
      test(`axe-core finds no violation at ${where}, in four states of a game`, async (t) => {
        const explained = explainedRules();
        const page = await S.openGame(browser, site.url, device);
        try {
          for (const state of STATES) {
            await state.reach(page);
            const { violations, incomplete } = await runAxe(page);
            const show = (list) => list.map((v) => `${v.id}\n    ${v.nodes.join("\n    ")}`).join("\n  ");
            assert.deepEqual(violations.map((v) => v.id), [],
              `${state.name}, axe finds:\n  ${show(violations)}`);
            for (const v of incomplete) t.diagnostic(`${state.name}, left to review: ${v.id} (${v.nodes.length})`);
            const unexplained = incomplete.filter((v) => !explained.has(v.id));
            assert.deepEqual(unexplained.map((v) => v.id), [],
              `${state.name}, axe leaves to review what the report does not explain:\n  ${show(unexplained)}`);
            await S.shoot(page, `a11y-${engine}-${device.width}x${device.height}-${STATES.indexOf(state)}`);
          }
        } finally {
          await page.close();
        }
      });
    }

    test("the texts a player needs stay whole under a reader's text spacing", async (t) => {
      for (const [where, device, known] of SPACED_WINDOWS) {
        const page = await S.openGame(browser, site.url, device);
        try {
          await page.evaluate(() => document.fonts.ready);
          const plain = await page.evaluate(readTexts, NEEDED_TEXTS, NOT_NEEDED);
          await page.addStyleTag({ content: SPACING });
          const spaced = await page.evaluate(readTexts, NEEDED_TEXTS, NOT_NEEDED);
          await S.shoot(page, `a11y-${engine}-spacing-${device.width}x${device.height}`);
          // The known cost: a text (the key) partly hidden under another
          // (the value). It must still be what happens, and nothing else.
          const hiddenUnder = (key) => (problem) => known[key] && problem.endsWith(`covered by ${known[key]}`);
          for (const [key, over] of Object.entries(known)) {
            assert.ok(spaced[key].problems.some(hiddenUnder(key)),
              `${key} at ${where} is no longer hidden under ${over}: the known cost is gone (the table and the report)`);
          }
          for (const key of NEEDED_TEXTS) {
            if (spaced[key].scrolled) t.diagnostic(`${key} at ${where}: scrolls in its box`);
            // As designed, a caption may touch a frame drawn over it; it is
            // whole there.
            assert.deepEqual(plain[key].problems.filter((p) => !/covered by Image/.test(p)), [],
              `${key} at ${where}, the page's own spacing`);
            assert.ok(!plain[key].scrolled, `${key} at ${where} scrolls at the page's own spacing`);
            assert.deepEqual(spaced[key].problems.filter((p) => !hiddenUnder(key)(p) &&
              !plain[key].problems.includes(p)), [], `${key} at ${where}, a reader's spacing`);
            assert.equal(spaced[key].size, plain[key].size, `${key} at ${where}: its fitted size changed`);
            for (const [control, area] of Object.entries(spaced[key].covers)) {
              if (known[control] === key) continue;
              assert.ok(area <= (plain[key].covers[control] ?? 0) + 2,
                `${key} at ${where}, a reader's spacing: it covers ${area} px² of ${control} (before: ${plain[key].covers[control] ?? 0})`);
            }
          }
        } finally {
          await page.close();
        }
      }
    });

    if (engine === "chromium") {
      for (const forced of [false, true]) {
        test(`the ring and the focus stand out from what lies under them, ${forced ? "in forced colours" : "in the page's own colours"}`, async () => {
          const page = await S.openGame(browser, site.url, S.DEVICES.desktop);
          try {
            if (forced) {
              const cdp = await page.createCDPSession();
              await cdp.send("Emulation.setEmulatedMedia", {
                features: [{ name: "forced-colors", value: "active" }, { name: "prefers-color-scheme", value: "dark" }],
              });
              assert.ok(await page.evaluate(() => matchMedia("(forced-colors: active)").matches));
            }
            await S.pictureDrawn(page);
            await tabToBoard(page);
            for (const frame of FRAMES) {
              await frame.reach(page);
              const { rect, scale } = await page.evaluate((selector) => {
                const b = document.querySelector(selector).getBoundingClientRect();
                const board = document.getElementById("board");
                return {
                  rect: { x: b.left, y: b.top, width: b.width, height: b.height },
                  scale: board.getBoundingClientRect().width / board.offsetWidth,
                };
              }, frame.selector);
              const name = `a11y-${forced ? "forced" : "own"}-${FRAMES.indexOf(frame)}`;
              const shown = await S.shoot(page, name);
              await page.evaluate(frame.hide);
              const under = await S.shoot(page, `${name}-under`);
              const [from, to] = frame.band.map((d) => d * (frame.scaled ? scale : 1));
              const share = standsOut(shown, under, rect, from, to);
              assert.ok(share >= 0.95, `${frame.name}: stands out at ${(share * 100).toFixed(1)} % of its length`);
              // Shown again for the next frame.
              await page.evaluate(() => { document.querySelector(".key-ring").style.visibility = ""; });
            }
          } finally {
            await page.close();
          }
        });
      }
    }
  });
}
