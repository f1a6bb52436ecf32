// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// A seeded random player with real input, in Chromium, Firefox ESR and
// WebKit, on a computer's window and on a phone upright and on its side, and
// in a phone's short window whose page scrolls to its texts. It mixes every
// way a box can move or be put back: drags, taps on boxes, places and bare
// board, the board's list items activated as a screen reader activates
// them, the board's keys, the buttons (never Exit), the window turned
// between arrangements, and the page scrolled. After every action the page
// must show what the game's core answered, nine boxes, and no error; the
// ring must stand round the lifted box, and every item of the board's list
// over what it names, as the screen shows them, scrolled or not.
//
// A failure names its seed and engine; to replay it alone:
//   TARVOLINE_SEED=<seed> TARVOLINE_RANDOM_ENGINE=<engine> node --test tests/web/random.test.mjs
// TARVOLINE_RANDOM_ACTIONS sets the actions per window (the bench plays
// long runs with it: bench/web/random.sh).
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import * as S from "./support.mjs";

const ACTIONS = Number(process.env.TARVOLINE_RANDOM_ACTIONS || 30);
const BASE_SEED = Number(process.env.TARVOLINE_SEED || Date.now() % 1_000_000_000);
const ONLY = process.env.TARVOLINE_RANDOM_ENGINE || "";

const upright = { width: 390, height: 844, deviceScaleFactor: 1 };
const sideways = { width: 844, height: 390, deviceScaleFactor: 1 };
const computer = S.DEVICES.desktop;
const smaller = { width: 1024, height: 700, deviceScaleFactor: 1 };

// Each engine in a computer's window and both phone arrangements, with the
// input a player there has, and the window it turns to. WebKit's window is
// no narrower than 460 pixels, and its driver gives the page a mouse.
const RUNS = [
  { engine: "chromium", name: "computer", input: "mouse", device: computer, turned: smaller },
  { engine: "chromium", name: "upright", input: "touch", device: S.DEVICES.phonePortrait, turned: S.DEVICES.phoneLandscape },
  { engine: "chromium", name: "sideways", input: "touch", device: S.DEVICES.phoneLandscape, turned: S.DEVICES.phonePortrait },
  { engine: "firefox", name: "computer", input: "mouse", device: computer, turned: smaller },
  { engine: "firefox", name: "upright", input: "finger", device: upright, turned: sideways },
  { engine: "firefox", name: "sideways", input: "finger", device: sideways, turned: upright },
  { engine: "webkit", name: "computer", input: "mouse", device: computer, turned: smaller },
  { engine: "webkit", name: "upright", input: "mouse", device: S.DEVICES.narrowUpright, turned: sideways },
  { engine: "webkit", name: "sideways", input: "mouse", device: sideways, turned: S.DEVICES.narrowUpright },
  // A phone's short window: the page scrolls to the texts below the board.
  { engine: "chromium", name: "short", input: "touch", device: S.DEVICES.shortSideways, turned: S.DEVICES.shortUpright },
  {
    engine: "firefox", name: "short", input: "mouse",
    device: { width: 568, height: 320, deviceScaleFactor: 1 }, turned: { width: 375, height: 548, deviceScaleFactor: 1 },
  },
];

// A small seeded generator (mulberry32): the same seed plays the same game.
function generator(seed) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return {
    next,
    below: (n) => Math.floor(next() * n),
    pick: (list) => list[Math.floor(next() * list.length)],
  };
}

// Before the page's own scripts: errors written down, and every answer of
// the core kept as the page got it (the core's module wrapped as it is
// made): each control's latest state, the board's latest items, the lifted
// box. The page must show what they say.
function watch() {
  window.tarvolineErrors = [];
  const error = console.error.bind(console);
  console.error = (...args) => {
    window.tarvolineErrors.push(args.map(String).join(" "));
    error(...args);
  };
  window.addEventListener("error", (e) => window.tarvolineErrors.push(String(e.message)));
  window.addEventListener("unhandledrejection", (e) => window.tarvolineErrors.push(String(e.reason)));
  const core = { keys: null, controls: [], items: [], lifted: false, liftedSlot: -1 };
  // A hover answers only what the pointer shows; a key, a pointer's move or
  // an item the core did not take answers nothing.
  const ignored = new Set(["_tv_key", "_tv_move_by", "_tv_activate"]);
  const heard = (name, outcome) => {
    if (!outcome || name === "_tv_hover" || (ignored.has(name) && !outcome.handled)) return;
    if (outcome.keys) core.keys = outcome.keys;
    for (const c of outcome.changed || []) core.controls[c.index] = c;
    if (outcome.items) core.items = outcome.items;
    core.lifted = outcome.lifted;
    core.liftedSlot = outcome.liftedSlot;
  };
  let made;
  Object.defineProperty(window, "createTarvoline", {
    configurable: true,
    get: () => made,
    set: (create) => {
      made = (...args) => create(...args).then((module) => {
        // Each call kept wrapped, even where the module puts another
        // function in its place after the first call.
        for (const name of Object.keys(module).filter((n) => n.startsWith("_tv_") && n !== "_tv_new")) {
          let call = module[name];
          const wrapped = (...a) => {
            const text = call(...a);
            const answer = JSON.parse(module.UTF8ToString(text));
            heard(name, name === "_tv_view" ? answer.outcome : answer);
            return text;
          };
          Object.defineProperty(module, name, {
            configurable: true,
            get: () => wrapped,
            set: (f) => { call = f; },
          });
        }
        window.tarvolineCore = core;
        return module;
      });
    },
  });
}

// What differs between the page and the core's answers, in the page: every
// control shown, enabled and captioned as the core has it, its picture once
// it has loaded, nine boxes, the lifted box's see-through copy, the list's
// items. On the screen: the ring round the lifted box (the see-through box,
// which is the box itself until it is carried), and every item of the list
// over what it names.
function differences() {
  const core = window.tarvolineCore;
  const board = document.getElementById("board");
  const out = [...window.tarvolineErrors];
  if (!core || !core.keys) return ["the core never started"];
  let boxes = 0;
  core.keys.forEach((key, i) => {
    const s = core.controls[i];
    const el = board.querySelector(`[data-key="${key}"]`);
    if (el.hidden !== !s.visible) out.push(`${key} is ${el.hidden ? "hidden" : "shown"}`);
    if (el.tagName === "BUTTON" && el.disabled !== !s.enabled) out.push(`${key} enabled ${!el.disabled}`);
    if (el.classList.contains("label") && el.textContent !== s.caption) out.push(`${key} says ${el.textContent}`);
    if (el.classList.contains("image") && !board.dataset.loading) {
      const img = el.querySelector("img");
      if ((img ? img.dataset.picture : "") !== s.picture) out.push(`${key} shows ${img?.dataset.picture}`);
    }
    if (key.startsWith("Image3(") && s.visible) {
      boxes++;
      if (el.hidden) out.push(`${key} holds a box the page hides`);
    }
  });
  if (boxes !== 9) out.push(`${boxes} boxes`);
  const ghost = board.querySelector(".key-box");
  if (core.lifted !== (ghost !== null && !ghost.hidden)) out.push(`lifted ${core.lifted}, see-through box ${ghost && !ghost.hidden}`);
  if (board.dataset.dragging) out.push("a drag is left over");
  const options = document.querySelectorAll('#board-keys [role="option"]');
  if (options.length !== core.items.length || options.length !== 9 + 4 + (core.lifted ? 1 : 0)) {
    out.push(`${options.length} items in the board's list, ${core.items.length} in the core's`);
  }

  const rect = (el) => el.getBoundingClientRect();
  const encloses = (a, b) => a.left <= b.left + 0.5 && a.top <= b.top + 0.5 &&
    a.right >= b.right - 0.5 && a.bottom >= b.bottom - 0.5;
  const text = (r) => `${r.left.toFixed(1)},${r.top.toFixed(1)} ${r.width.toFixed(1)}x${r.height.toFixed(1)}`;
  const ring = document.querySelector(".key-ring");
  if (core.lifted && ghost && !ghost.hidden) {
    if (!ring || ring.hidden) out.push("no ring while a box is lifted");
    else if (!encloses(rect(ring), rect(ghost))) {
      out.push(`the ring at ${text(rect(ring))} is not round the lifted box at ${text(rect(ghost))}`);
    }
    const stays = document.getElementById("board-keys").getAttribute("aria-activedescendant") === "board-item-back";
    const box = board.querySelector(`[data-key="Image3(${core.liftedSlot})"]`);
    if (stays && box && !encloses(rect(ring), rect(box))) {
      out.push(`the ring at ${text(rect(ring))} is not round box ${core.liftedSlot} at ${text(rect(box))}`);
    }
  }
  // An item stands over what it names: its middle on the box, the zone, or
  // the lifted box's own place.
  for (const el of options) {
    const id = el.id.slice("board-item-".length);
    const key = id === "back" ? `Image3(${core.liftedSlot})`
      : id.startsWith("box-") ? `Image3(${id.slice(4)})` : id.slice("zone-".length);
    const named = board.querySelector(`[data-key="${key}"]`);
    const r = rect(el);
    const x = (r.left + r.right) / 2;
    const y = (r.top + r.bottom) / 2;
    const n = named && rect(named);
    if (!n || x < n.left - 0.5 || x > n.right + 0.5 || y < n.top - 0.5 || y > n.bottom + 0.5) {
      out.push(`the item ${id} at ${text(r)} is not over ${key}${n ? ` at ${text(n)}` : ""}`);
    }
  }
  return out;
}

async function act(page, run, rng, log) {
  let info = await S.readPage(page);
  const zones = Object.values(S.DROP);
  // Every point the player touches is in the window (the page may be
  // scrolled): a rectangle's part there, and the page scrolled back to its
  // top where none of it is.
  const { width, height } = run.device;
  const shown = (c) => ({
    x: Math.max(c.x, 1), y: Math.max(c.y, 1),
    right: Math.min(c.x + c.width, width - 1), bottom: Math.min(c.y + c.height, height - 1),
  });
  const seen = (c) => shown(c).right > shown(c).x && shown(c).bottom > shown(c).y;
  const inWindow = (p) => p.x >= 1 && p.y >= 1 && p.x < width - 1 && p.y < height - 1;
  if (!seen(info.controls.Image4) || !info.shown.some((s) => inWindow(S.boxPoint(info, s)))) {
    await page.evaluate(() => window.scrollTo(0, 0));
    info = await S.readPage(page);
  }
  // Never on Exit, which would end the game, nor near it: Chromium moves a
  // finger's tap that meets nothing onto a button up to about 16 pixels away.
  const exit = info.controls.Command5;
  const margin = run.input === "mouse" ? 3 : 20;
  const offExit = (p) => !(p.x >= exit.x - margin && p.x < exit.x + exit.width + margin &&
    p.y >= exit.y - margin && p.y < exit.y + exit.height + margin);
  const within = (c) => {
    for (;;) {
      const r = shown(c);
      const p = { x: r.x + rng.next() * (r.right - r.x), y: r.y + rng.next() * (r.bottom - r.y) };
      if (offExit(p)) return p;
    }
  };
  const anywhere = () => within(info.board);
  const onBox = () => S.boxPoint(info, rng.pick(info.shown.filter((s) => inWindow(S.boxPoint(info, s)))));
  // A zone with a corner off Exit has room to tap.
  const room = (c) => seen(c) && (offExit(shown(c)) || offExit({ x: shown(c).right, y: shown(c).bottom }));
  const onZone = () => within(info.controls[rng.pick(zones.filter((z) => room(info.controls[z])))]);
  const r = rng.next();
  if (r < 0.2) {
    const from = rng.next() < 0.8 ? onBox() : anywhere();
    const to = rng.next() < 0.7 ? onZone() : anywhere();
    log(`drag (${from.x | 0},${from.y | 0}) to (${to.x | 0},${to.y | 0})`);
    await S.drag(page, run.input, from, to, 1 + rng.below(5));
  } else if (r < 0.4) {
    const at = onBox();
    log(`tap a box at (${at.x | 0},${at.y | 0})`);
    await S.tap(page, run.input, at);
  } else if (r < 0.55) {
    const at = rng.next() < 0.8 ? onZone() : anywhere();
    log(`tap (${at.x | 0},${at.y | 0})`);
    await S.tap(page, run.input, at);
  } else if (r < 0.7) {
    const ids = await page.evaluate(() =>
      Array.from(document.querySelectorAll('#board-keys [role="option"]'), (el) => el.id.slice(11)));
    const id = rng.pick(ids);
    log(`activate item ${id}`);
    await S.activateItem(page, id);
  } else if (r < 0.82) {
    const key = rng.pick(["ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Tab", "Home", "End",
      " ", "Enter", "Escape"]);
    log(`key ${JSON.stringify(key)} on the board`);
    await page.evaluate(() => document.getElementById("board-keys").focus());
    await page.keyboard.press(key);
  } else if (r < 0.92) {
    const usable = ["Command1", "Command2", "Command3"].filter((k) => !info.controls[k].disabled
      && info.controls[k].shown);
    const key = rng.next() < 0.2 ? "Command3" : rng.pick(usable.length ? usable : ["Command3"]);
    log(`press ${key}`);
    const c = info.controls[key];
    if (!inWindow({ x: c.x + c.width / 2, y: c.y + c.height / 2 })) await page.evaluate(() => window.scrollTo(0, 0));
    await S.pressButton(page, run.input, key);
  } else if (r < 0.96) {
    [run.device, run.turned] = [run.turned, run.device];
    log(`the window turns to ${run.device.width}x${run.device.height}`);
    await page.setViewport(run.device);
  } else {
    const y = await page.evaluate((f) => {
      window.scrollTo(0, Math.round(f * (document.scrollingElement.scrollHeight - window.innerHeight)));
      return window.scrollY;
    }, rng.next());
    log(`the page scrolled to ${y}`);
  }
}

const browsers = new Map();
let site;
before(async () => {
  site = await S.serveSite();
});
after(async () => {
  for (const browser of browsers.values()) await (await browser).close();
  await site.close();
});

// Each run's seed follows from its place in the list, whichever engines run.
RUNS.forEach((run, index) => {
  if (ONLY && run.engine !== ONLY) return;
  describe(`${run.engine} ${run.name}`, () => {
    test(`${ACTIONS} random actions leave the page showing the core's board`, async (t) => {
      if (!browsers.has(run.engine)) browsers.set(run.engine, S.launch(run.engine));
      const browser = await browsers.get(run.engine);
      const seed = BASE_SEED + index;
      const rng = generator(seed);
      const played = [];
      const log = (what) => played.push(`#${played.length + 1} ${what}`);
      const page = await S.openGame(browser, site.url, run.device, (p) => p.evaluateOnNewDocument(watch));
      const home = { device: run.device, turned: run.turned };
      try {
        for (let i = 0; i < ACTIONS; i++) {
          await act(page, run, rng, log);
          let wrong = await page.evaluate(differences);
          if (wrong.length) {
            // A picture being decoded, or a resize being fitted, settles.
            await new Promise((resolve) => setTimeout(resolve, 300));
            wrong = await page.evaluate(differences);
          }
          assert.deepEqual(wrong, [], `after ${played.at(-1)}`);
        }
      } catch (error) {
        error.message += `\nseed ${BASE_SEED} (${run.engine} ${run.name}, the run's own ${seed}); replay with` +
          ` TARVOLINE_SEED=${BASE_SEED} TARVOLINE_RANDOM_ENGINE=${run.engine} node --test tests/web/random.test.mjs` +
          `\nlast actions:\n  ${played.slice(-12).join("\n  ")}`;
        await S.shoot(page, `random-${run.engine}-${run.name}-failed`).catch(() => {});
        throw error;
      } finally {
        Object.assign(run, home);
        await page.close();
      }
      t.diagnostic(`seed ${seed}: ${played.length} actions`);
    });
  });
});
