// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
//
// The board played with the keyboard alone, and heard with a screen reader.
// The board is one more stop of the tab chain, after the buttons. Its keys
// go to the core's keyboard model (the same one the desktop window uses),
// which decides everything: where the ring is, what a lift and a drop do,
// and what is said. This file only draws the ring and the see-through box
// where the core's outcome puts them, and names the board's items for a
// screen reader: when the ring comes to another item while the board has
// the focus, that item says the ring's place, and the page's live region
// (game.js) the rest of the words.
"use strict";

(function () {
  const boardEl = document.getElementById("board");
  const stageEl = document.getElementById("stage");
  if (!boardEl || !stageEl) return;

  // The keys the board plays with, by the names the model takes. Tab and
  // Shift+Tab carry a lifted box; with none lifted the model leaves them to
  // the browser, and the focus leaves the board.
  const KEYS = {
    ArrowUp: "up",
    ArrowDown: "down",
    ArrowLeft: "left",
    ArrowRight: "right",
    Home: "home",
    End: "end",
    " ": "activate",
    Spacebar: "activate",
    Enter: "activate",
    Escape: "escape",
    Esc: "escape",
  };

  // Each line of the ring this many CSS pixels wide on a board at scale 1,
  // wider on a board drawn larger: a light line next to the box or zone, a
  // dark one around it, so that one of them stands out from whatever lies
  // under it (the gold, a box, a zone's black frame).
  const RING_LINE = 2;

  const HELP =
    "اللعب بلوحة المفاتيح: الأسهم تنقل بين العلب، و Home و End إلى أول علبة وآخرها، " +
    "والمسافة أو Enter ترفع العلبة، ثم Tab أو الأسهم تنقلها إلى الكفة اليسرى فاليمنى " +
    "فمكان العلبة الناقصة فالمهملات، والمسافة أو Enter تضعها، وEscape تعيدها إلى مكانها.";

  // The same keys, short, shown beside the board while it has the focus,
  // where the window leaves room for them around it.
  const HINT = [
    "لوحة المفاتيح",
    "الأسهم: من علبة إلى علبة",
    "المسافة أو Enter: ارفع العلبة، ثم ضعها",
    "Tab أو الأسهم: من مكان إلى مكان",
    "Escape: أعد العلبة إلى مكانها",
  ].join("\n");

  let game = null;
  let show = null;
  let putBack = () => {};
  let focused = false;
  // The latest outcome: where the ring and the see-through box are.
  let last = { ringFrame: { left: 0, top: 0, width: 0, height: 0 }, lifted: false };

  // ---- The page's parts ----------------------------------------------------------

  // The board's stop in the tab chain: after the buttons (it follows the
  // board), over the whole board, taking no pointer. For a screen reader
  // a list of the board's items, the one under the ring active. The page
  // has its place from the first frame (index.html), so that the board is
  // drawn the same with it as before the game was in.
  const stop = document.getElementById("board-keys") || document.createElement("div");
  stop.id = "board-keys";
  stop.className = "board-keys";
  stop.tabIndex = 0;
  stop.lang = "ar";
  stop.dir = "rtl";
  stop.setAttribute("role", "listbox");
  stop.setAttribute("aria-label", "لوحة اللعب");
  stop.setAttribute("aria-describedby", "board-keys-help");

  const help = document.createElement("p");
  help.id = "board-keys-help";
  help.className = "visually-hidden";
  help.lang = "ar";
  help.dir = "rtl";
  help.textContent = HELP;

  // The ring, drawn over the board in whole device pixels.
  const ring = document.createElement("div");
  ring.className = "key-ring";
  ring.setAttribute("aria-hidden", "true");
  ring.hidden = true;
  ring.appendChild(document.createElement("div"));

  // The lifted box, see-through, where a drop would put it.
  const ghost = document.createElement("img");
  ghost.className = "key-box";
  ghost.alt = "";
  ghost.draggable = false;
  ghost.hidden = true;

  // For the eyes only: a screen reader has the board's description.
  const hint = document.createElement("p");
  hint.className = "keys-hint";
  hint.lang = "ar";
  hint.dir = "rtl";
  hint.setAttribute("aria-hidden", "true");
  hint.textContent = HINT;
  hint.hidden = true;

  stageEl.appendChild(help);
  stageEl.appendChild(hint);
  stageEl.appendChild(ring);

  // ---- Speech --------------------------------------------------------------------

  // Whether the screen reader says the ring's place by itself: the ring
  // came to another item of the list while the board has the focus (the
  // active item is what the reader tells of the board).
  let heardActive = null;
  function itemSaysRing() {
    const active = focused ? stop.getAttribute("aria-activedescendant") : null;
    const says = active !== null && active !== heardActive && items.has(active);
    heardActive = active;
    return says;
  }

  // ---- Items for a screen reader ---------------------------------------------------

  const items = new Map();
  // Where each item stands on the board (CSS pixels of the arrangement shown).
  const frames = new WeakMap();
  function updateItems() {
    const list = game.ended() ? [] : game.items();
    const ids = new Set();
    let current = null;
    let before = null;
    for (let i = list.length - 1; i >= 0; i--) {
      const item = list[i];
      const id = "board-item-" + item.id;
      ids.add(id);
      let el = items.get(id);
      if (!el) {
        el = document.createElement("div");
        el.id = id;
        el.className = "board-item";
        el.setAttribute("role", "option");
        items.set(id, el);
      }
      el.dataset.item = item.item;
      frames.set(el, item.frame);
      if (el.textContent !== item.name) el.textContent = item.name;
      // Selected only while the board has the focus: a screen reader follows
      // a list's selection, and must not be called to the board from elsewhere.
      const selected = item.current && focused ? "true" : "false";
      if (el.getAttribute("aria-selected") !== selected) el.setAttribute("aria-selected", selected);
      if (el.parentNode !== stop || el.nextSibling !== before) stop.insertBefore(el, before);
      before = el;
      if (item.current) current = id;
    }
    for (const [id, el] of items) {
      if (!ids.has(id)) {
        el.remove();
        items.delete(id);
      }
    }
    if (current) {
      if (stop.getAttribute("aria-activedescendant") !== current) {
        stop.setAttribute("aria-activedescendant", current);
      }
    } else {
      stop.removeAttribute("aria-activedescendant");
    }
  }

  // ---- Drawing ---------------------------------------------------------------------

  // A rectangle of the board (its CSS pixels) in device pixels of the viewport.
  function devicePixels(frame, board, scale, dpr) {
    const x = (px) => Math.round((board.left + px * scale) * dpr);
    const y = (px) => Math.round((board.top + px * scale) * dpr);
    return {
      left: x(frame.left),
      top: y(frame.top),
      right: x(frame.left + frame.width),
      bottom: y(frame.top + frame.height),
    };
  }

  // The keys beside the board: below it, or else on its right, where the
  // surround has room for them; nowhere over the board.
  function drawHint(board) {
    const width = document.documentElement.clientWidth;
    const height = document.documentElement.clientHeight;
    const below = height - board.bottom;
    const side = width - board.right;
    let area = null;
    if (below >= 110) area = { left: board.left, top: board.bottom, width: board.width, height: below };
    else if (side >= 150) area = { left: board.right, top: board.top, width: side, height: board.height };
    hint.hidden = area === null;
    if (area === null) return;
    hint.style.left = area.left + "px";
    hint.style.top = area.top + "px";
    hint.style.width = area.width + "px";
    hint.style.height = area.height + "px";
  }

  // Drawn while the board has the focus, and wherever a box is lifted (a
  // tap lifts one without the focus): the ring shows where it would go.
  function drawRing() {
    if ((!focused && !last.lifted) || game.ended() || boardEl.hidden) {
      ring.hidden = true;
      hint.hidden = true;
      return;
    }
    const board = boardEl.getBoundingClientRect();
    if (focused) drawHint(board);
    else hint.hidden = true;
    const scale = board.width / boardEl.offsetWidth;
    const dpr = window.devicePixelRatio || 1;
    let frame = last.ringFrame;
    if (frame.width === 0) {
      // No box can be taken: the ring goes round the whole board.
      const w = boardEl.offsetWidth;
      const h = boardEl.offsetHeight;
      const m = 3 * RING_LINE;
      frame = { left: m, top: m, width: w - 2 * m, height: h - 2 * m };
    }
    const d = devicePixels(frame, board, scale, dpr);
    const line = Math.max(1, Math.round(RING_LINE * Math.max(1, scale) * dpr));
    const css = (v) => v / dpr + "px";
    ring.style.left = css(d.left - 2 * line);
    ring.style.top = css(d.top - 2 * line);
    ring.style.width = css(d.right - d.left + 4 * line);
    ring.style.height = css(d.bottom - d.top + 4 * line);
    ring.style.borderWidth = css(line);
    ring.firstChild.style.borderWidth = css(line);
    ring.hidden = false;
  }

  function drawGhost() {
    if (!last.lifted || game.ended()) {
      ghost.hidden = true;
      return;
    }
    const box = boardEl.querySelector('[data-key="Image3(' + last.liftedSlot + ')"] img');
    const src = box ? box.currentSrc || box.src : "";
    if (src && ghost.getAttribute("src") !== src) ghost.src = src;
    const f = last.ghostFrame;
    ghost.style.left = f.left + "px";
    ghost.style.top = f.top + "px";
    ghost.style.width = f.width + "px";
    ghost.style.height = f.height + "px";
    ghost.hidden = false;
  }

  // Each item, unseen, over the part of the board it names: a phone's
  // screen reader that activates an item with a tap in its middle, or finds
  // items by touch, meets the same box or place on the board. Taking no
  // pointer, the items leave every real press to the board.
  function placeItems() {
    if (stop.hidden || items.size === 0) return;
    const board = boardEl.getBoundingClientRect();
    const origin = stop.getBoundingClientRect();
    const scale = board.width / boardEl.offsetWidth;
    for (const el of items.values()) {
      const f = frames.get(el);
      if (!f) continue;
      const st = el.style;
      st.left = board.left - origin.left + f.left * scale + "px";
      st.top = board.top - origin.top + f.top * scale + "px";
      st.width = f.width * scale + "px";
      st.height = f.height * scale + "px";
    }
  }

  // After every input: the items, the ring and the see-through box as the
  // core's outcome has them. Returns whether the screen reader says the
  // ring's place by itself.
  function update(outcome) {
    last = outcome;
    // After Exit nothing is left to play.
    if (game.ended() !== stop.hidden) stop.hidden = game.ended();
    updateItems();
    placeItems();
    drawGhost();
    drawRing();
    boardEl.dataset.lifted = last.lifted ? "1" : "";
    return itemSaysRing();
  }

  // ---- Input -----------------------------------------------------------------------

  function onKeyDown(event) {
    if (event.ctrlKey || event.altKey || event.metaKey || event.isComposing) return;
    // WebKitGTK names Shift+Tab "Unidentified" (X gives it a key of its own,
    // Left Tab); its code still says which key was pressed.
    const key = event.key === "Unidentified" ? event.code : event.key;
    const name = key === "Tab" ? (event.shiftKey ? "previous" : "next") : KEYS[key];
    if (!name) return;
    if (event.repeat && (name === "activate" || name === "escape")) {
      // Holding Space lifts and drops nothing twice.
      event.preventDefault();
      return;
    }
    const outcome = game.key(name);
    if (!outcome.handled) return;
    event.preventDefault();
    show(outcome);
  }

  function onFocus() {
    focused = true;
    heardActive = null;
    show(game.focusIn());
  }

  // The board lost the focus (another stop, another window, a click away):
  // a lifted box goes back.
  function onBlur() {
    focused = false;
    show(game.boardLeft());
  }

  // An item activated by a screen reader (a double tap, Enter in its
  // browse mode) or by voice control arrives as a click on the item itself,
  // which no pointer can reach: a box is lifted, a place takes the lifted
  // box, its own place puts it back.
  function onActivate(event) {
    const el = event.target.closest && event.target.closest('[role="option"]');
    if (!el || !items.has(el.id) || game.ended()) return;
    event.preventDefault();
    const outcome = game.activate(Number(el.dataset.item));
    if (outcome.handled) show(outcome);
  }

  // Escape puts a lifted box back wherever the focus is (a tap lifts a box
  // without taking the focus to the board).
  function onPageKey(event) {
    if (event.defaultPrevented || focused || !game || game.ended()) return;
    if (event.key !== "Escape" && event.key !== "Esc") return;
    if (!last.lifted) return;
    event.preventDefault();
    putBack();
  }

  boardEl.addEventListener("tarvoline-start", (event) => {
    game = event.detail.game;
    show = event.detail.show;
    putBack = event.detail.putBack;
    event.detail.onOutcome(update);
    boardEl.appendChild(ghost);
    stageEl.insertBefore(stop, boardEl.nextSibling);
    stop.addEventListener("keydown", onKeyDown);
    stop.addEventListener("focus", onFocus);
    stop.addEventListener("blur", onBlur);
    stop.addEventListener("click", onActivate);
    document.addEventListener("keydown", onPageKey);
    // After the board is fitted to the window again.
    window.addEventListener("resize", () =>
      requestAnimationFrame(() => {
        placeItems();
        drawRing();
      }));
  });
})();
