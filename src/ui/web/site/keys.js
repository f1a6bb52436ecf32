// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
//
// The board played with the keyboard alone, and heard with a screen reader.
// The board is one more stop of the tab chain, after the buttons. Its keys,
// and Escape anywhere on the page, go to the core (the same game the
// desktop window plays), which decides everything: which keys it takes,
// where the ring is, what a lift and a drop do, and what is said. This file
// passes the keys on, draws the ring, the see-through box and the keys'
// hint where the core's outcome puts them, and keeps the board's items for
// a screen reader as the outcome lists them: when the ring comes to another
// item while the board has the focus, that item says the ring's place, and
// the page's live region (game.js) the rest of the words.
"use strict";

(function () {
  const boardEl = document.getElementById("board");
  const stageEl = document.getElementById("stage");
  if (!boardEl || !stageEl) return;

  // The keys the board plays with, by the names the core takes. Tab and
  // Shift+Tab carry a lifted box; with none lifted the core leaves them to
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

  let game = null;
  let show = null;
  let focused = false;
  let ended = false;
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

  // The keys in words, as the build wrote them from the game's names: the
  // board's description for a screen reader (board-keys-help), and the same
  // keys short, for the eyes only, beside the board while it has the focus.
  const hint = stageEl.querySelector(".keys-hint") || document.createElement("p");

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
  // The item the ring is on.
  let current = null;
  // The list as the core's outcome has it (it comes only when it changed).
  function updateItems(list) {
    const ids = new Set();
    let before = null;
    current = null;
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
      el.dataset.item = i;
      frames.set(el, item.frame);
      if (el.textContent !== item.name) el.textContent = item.name;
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

  // Selected only while the board has the focus: a screen reader follows a
  // list's selection, and must not be called to the board from elsewhere.
  function markSelected() {
    for (const [id, el] of items) {
      const selected = focused && id === current ? "true" : "false";
      if (el.getAttribute("aria-selected") !== selected) el.setAttribute("aria-selected", selected);
    }
  }

  // ---- Drawing ---------------------------------------------------------------------

  // Where the board is on the screen now, measured once for all that is
  // drawn over it at a time (forget() after).
  let measured = null;
  function boardOnScreen() {
    if (measured === null) {
      const rect = boardEl.getBoundingClientRect();
      measured = {
        rect,
        width: boardEl.offsetWidth,
        height: boardEl.offsetHeight,
        scale: rect.width / boardEl.offsetWidth,
        dpr: window.devicePixelRatio || 1,
        holders: new Map(),
      };
    }
    return measured;
  }
  function forget() {
    measured = null;
  }

  // Places an element drawn over the board on a rectangle of the board (its
  // CSS pixels, as the core's outcome has them): inside the board (the
  // see-through box) as it is; anywhere else (the ring and the keys' hint
  // on the stage, the items in the board's list) from where the board and
  // the element's holder are on the screen, so that wherever the page is
  // scrolled both move alike. `snap`: the edges on whole device pixels,
  // then `outset` device pixels further out.
  function place(el, frame, snap = false, outset = 0) {
    const st = el.style;
    if (el.parentNode === boardEl) {
      st.left = frame.left + "px";
      st.top = frame.top + "px";
      st.width = frame.width + "px";
      st.height = frame.height + "px";
      return;
    }
    const b = boardOnScreen();
    const holder = el.parentNode;
    let origin = b.holders.get(holder);
    if (!origin) {
      const r = holder.getBoundingClientRect();
      origin = { left: r.left + holder.clientLeft, top: r.top + holder.clientTop };
      b.holders.set(holder, origin);
    }
    let left = b.rect.left + frame.left * b.scale;
    let top = b.rect.top + frame.top * b.scale;
    let right = left + frame.width * b.scale;
    let bottom = top + frame.height * b.scale;
    if (snap) {
      const device = (v, out) => (Math.round(v * b.dpr) + out) / b.dpr;
      left = device(left, -outset);
      top = device(top, -outset);
      right = device(right, outset);
      bottom = device(bottom, outset);
    }
    st.left = left - origin.left + "px";
    st.top = top - origin.top + "px";
    st.width = right - left + "px";
    st.height = bottom - top + "px";
  }

  // The keys beside the board: below it, or else on its right, where the
  // surround has room for them; nowhere over the board.
  function drawHint() {
    const b = boardOnScreen();
    const below = document.documentElement.clientHeight - b.rect.bottom;
    const side = document.documentElement.clientWidth - b.rect.right;
    let area = null;
    if (below >= 110) area = { left: 0, top: b.height, width: b.width, height: below / b.scale };
    else if (side >= 150) area = { left: b.width, top: 0, width: side / b.scale, height: b.height };
    hint.hidden = area === null;
    if (area !== null) place(hint, area);
  }

  // Drawn while the board has the focus, and wherever a box is lifted (a
  // tap lifts one without the focus): the ring shows where it would go.
  function drawRing() {
    if ((!focused && !last.lifted) || ended || boardEl.hidden) {
      ring.hidden = true;
      hint.hidden = true;
      return;
    }
    if (focused) drawHint();
    else hint.hidden = true;
    const b = boardOnScreen();
    let frame = last.ringFrame;
    if (frame.width === 0) {
      // No box can be taken: the ring goes round the whole board.
      const m = 3 * RING_LINE;
      frame = { left: m, top: m, width: b.width - 2 * m, height: b.height - 2 * m };
    }
    const line = Math.max(1, Math.round(RING_LINE * Math.max(1, b.scale) * b.dpr));
    place(ring, frame, true, 2 * line);
    ring.style.borderWidth = line / b.dpr + "px";
    ring.firstChild.style.borderWidth = line / b.dpr + "px";
    ring.hidden = false;
  }

  function drawGhost() {
    if (!last.lifted || ended) {
      ghost.hidden = true;
      return;
    }
    const box = boardEl.querySelector('[data-key="Image3(' + last.liftedSlot + ')"] img');
    const src = box ? box.currentSrc || box.src : "";
    if (src && ghost.getAttribute("src") !== src) ghost.src = src;
    place(ghost, last.ghostFrame);
    ghost.hidden = false;
  }

  // Each item, unseen, over the part of the board it names: a phone's
  // screen reader that activates an item with a tap in its middle, or finds
  // items by touch, meets the same box or place on the board. Taking no
  // pointer, the items leave every real press to the board.
  function placeItems() {
    if (stop.hidden) return;
    for (const el of items.values()) {
      const f = frames.get(el);
      if (f) place(el, f);
    }
  }

  // After every input: the items (when the outcome lists them), the ring
  // and the see-through box as the core's outcome has them. Returns whether
  // the screen reader says the ring's place by itself.
  function update(outcome) {
    last = outcome;
    // After Exit nothing is left to play.
    if (outcome.ended) ended = true;
    if (ended !== stop.hidden) stop.hidden = ended;
    forget();
    if (outcome.items) {
      updateItems(outcome.items);
      placeItems();
    }
    markSelected();
    drawGhost();
    drawRing();
    forget();
    boardEl.dataset.lifted = last.lifted ? "1" : "";
    return itemSaysRing();
  }

  // ---- Input -----------------------------------------------------------------------

  // A key of the board's, held down or not: the core says whether it takes
  // it (a held Space does nothing again).
  function boardKey(event) {
    if (event.ctrlKey || event.altKey || event.metaKey || event.isComposing) return null;
    // WebKitGTK names Shift+Tab "Unidentified" (X gives it a key of its own,
    // Left Tab); its code still says which key was pressed.
    const key = event.key === "Unidentified" ? event.code : event.key;
    return key === "Tab" ? (event.shiftKey ? "previous" : "next") : KEYS[key] || null;
  }

  function onKeyDown(event) {
    const name = boardKey(event);
    if (!name) return;
    const outcome = game.key(name, event.repeat);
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
    if (!el || !items.has(el.id)) return;
    event.preventDefault();
    const outcome = game.activate(Number(el.dataset.item));
    if (outcome.handled) show(outcome);
  }

  // Escape away from the board goes to the core too (a tap lifts a box
  // without taking the focus to the board, and Escape puts it back).
  function onPageKey(event) {
    if (event.defaultPrevented || focused || !game) return;
    if (boardKey(event) !== "escape") return;
    const outcome = game.key("escape", event.repeat);
    if (!outcome.handled) return;
    event.preventDefault();
    show(outcome);
  }

  boardEl.addEventListener("tarvoline-start", (event) => {
    game = event.detail.game;
    show = event.detail.show;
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
        forget();
        placeItems();
        drawGhost();
        drawRing();
        forget();
      }));
  });
})();
