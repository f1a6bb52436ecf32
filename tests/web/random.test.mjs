// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// A seeded random player with real input, in Chromium, Firefox ESR and
// WebKit, on a computer's window and on a phone upright and on its side. It
// mixes every way a box can move or be put back: drags, taps on boxes,
// places and bare board, the board's list items activated as a screen
// reader activates them, the board's keys, the buttons (never Exit), and
// the window turned between arrangements. After every action the page must
// show what the game's core holds, nine boxes, and no error.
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

// Before the page's own scripts: errors written down, and the core's game
// kept where the checks can ask it (the page hands it to keys.js at start).
function watch() {
  window.tarvolineErrors = [];
  const error = console.error.bind(console);
  console.error = (...args) => {
    window.tarvolineErrors.push(args.map(String).join(" "));
    error(...args);
  };
  window.addEventListener("error", (e) => window.tarvolineErrors.push(String(e.message)));
  window.addEventListener("unhandledrejection", (e) => window.tarvolineErrors.push(String(e.reason)));
  window.addEventListener("tarvoline-start", (e) => { window.tarvolineCore = e.detail.game; }, true);
}

// What differs between the page and the core, in the page: every control
// shown, enabled and captioned as the core has it, its picture once it has
// loaded, nine boxes, the lifted box's see-through copy, the list's items.
function differences() {
  const core = window.tarvolineCore;
  const board = document.getElementById("board");
  const out = [...window.tarvolineErrors];
  if (!core) return ["the core never started"];
  const list = core.controls();
  const states = core.state();
  let boxes = 0;
  for (let i = 0; i < list.length; i++) {
    const key = list[i].key;
    const s = states[i];
    const el = board.querySelector(`[data-key="${key}"]`);
    if (el.hidden !== !s.visible) out.push(`${key} is ${el.hidden ? "hidden" : "shown"}`);
    if (list[i].kind === "button" && el.disabled !== !s.enabled) out.push(`${key} enabled ${!el.disabled}`);
    if (list[i].kind === "label" && el.textContent !== s.caption) out.push(`${key} says ${el.textContent}`);
    if (list[i].kind === "image" && !board.dataset.loading) {
      const img = el.querySelector("img");
      if ((img ? img.dataset.picture : "") !== s.picture) out.push(`${key} shows ${img?.dataset.picture}`);
    }
    if (key.startsWith("Image3(") && s.visible) {
      boxes++;
      if (el.hidden) out.push(`${key} holds a box the page hides`);
    }
  }
  if (boxes !== 9) out.push(`${boxes} boxes`);
  const ghost = board.querySelector(".key-box");
  if (core.lifted() !== (ghost !== null && !ghost.hidden)) out.push(`lifted ${core.lifted()}, see-through box ${ghost && !ghost.hidden}`);
  if (board.dataset.dragging) out.push("a drag is left over");
  const options = document.querySelectorAll('#board-keys [role="option"]').length;
  if (options !== 9 + 4 + (core.lifted() ? 1 : 0)) out.push(`${options} items in the board's list`);
  return out;
}

async function act(page, run, rng, log) {
  const info = await S.readPage(page);
  const zones = Object.values(S.DROP);
  // Anywhere on the board but Exit, which would end the game.
  const exit = info.controls.Command5;
  const offExit = (p) => !(p.x >= exit.x - 3 && p.x < exit.x + exit.width + 3 &&
    p.y >= exit.y - 3 && p.y < exit.y + exit.height + 3);
  const anywhere = () => {
    for (;;) {
      const p = {
        x: info.board.x + rng.next() * info.board.width,
        y: info.board.y + rng.next() * info.board.height,
      };
      if (offExit(p)) return p;
    }
  };
  const onBox = () => S.boxPoint(info, rng.pick(info.shown));
  const onZone = () => {
    const z = info.controls[rng.pick(zones)];
    return { x: z.x + rng.next() * z.width, y: z.y + rng.next() * z.height };
  };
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
    await S.pressButton(page, run.input, key);
  } else {
    [run.device, run.turned] = [run.turned, run.device];
    log(`the window turns to ${run.device.width}x${run.device.height}`);
    await page.setViewport(run.device);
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
