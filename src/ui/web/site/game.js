// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
//
// The page's front end: it forwards the player's input to the WebAssembly
// core, and shows and says what the core answers as it is (an outcome: each
// control that changed with its new state, the words, where the focus goes,
// the board's items when they change, the timers set). It reads nothing
// else of the game. Presses, releases and the pointer are given in CSS
// pixels of the page; the core decides what they do, and where the board
// stands in the window. The selectors' clocks run here, on the page's own
// timers, each started again every time the core sets it.
"use strict";

(function () {
  const MESSAGES = {
    noWasm: "لا يستطيع هذا المتصفح تشغيل اللعبة لأنه لا يدعم WebAssembly. افتح الصفحة في متصفح أحدث.",
    failed: "تعذّر تحميل اللعبة. تحقّق من الاتصال ثم أعد تحميل الصفحة.",
    ended: "انتهت اللعبة. شكرًا لك على اللعب.",
  };

  // What the pointer shows, from the core's answer (Form1::Pointer): plain,
  // a box a press takes, a box that stays, a release that drops the box, a
  // release that would do nothing.
  const CURSORS = ["default", "grab", "not-allowed", "grabbing", "not-allowed"];

  const boardEl = document.getElementById("board");
  const stageEl = document.getElementById("stage");
  const noticeEl = document.getElementById("notice");
  const saidEl = document.getElementById("board-keys-said");

  // ---- Speech --------------------------------------------------------------------

  // Everything the game tells a screen reader goes one way: into a polite
  // live region that is in the page from the start, so that each browser
  // hands its text to the screen reader once. What one turn brings (a key, a
  // button, a drop) is said together once the turn is over: its own words
  // first, then what followed from it (a bubble's message last). A turn with
  // nothing to say empties the region.
  let pending = null;
  function say(text, last = false) {
    if (pending === null) {
      pending = { first: [], last: [] };
      queueMicrotask(flushSpeech);
    }
    (last ? pending.last : pending.first).push(text || "");
  }
  function flushSpeech() {
    const words = pending.first.concat(pending.last).filter(Boolean).join(". ");
    pending = null;
    if (!saidEl) return;
    if (!words) {
      saidEl.replaceChildren();
      return;
    }
    // A new node each time, so that the same words said twice are heard twice.
    const p = document.createElement("p");
    p.textContent = words;
    saidEl.replaceChildren(p);
  }

  function showNotice(text, offerAgain) {
    document.getElementById("notice-text").textContent = text;
    const again = document.getElementById("again");
    again.hidden = !offerAgain;
    noticeEl.hidden = false;
    document.body.dataset.state = offerAgain ? "ended" : "failed";
    if (!offerAgain && boardEl.firstFrame) boardEl.firstFrame.stop();
    if (offerAgain) {
      // The end of a game, said like every other outcome.
      say(text);
      again.addEventListener("click", () => window.location.reload());
      again.focus();
    } else {
      // The page could not start: nothing else will speak.
      noticeEl.setAttribute("role", "alert");
    }
  }

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    showNotice(MESSAGES.noWasm, false);
    return;
  }
  if (typeof createTarvoline !== "function") {
    showNotice(MESSAGES.failed, false);
    return;
  }

  // The `sizes` of every picture of the board that has none of its own (the
  // build's, as the page's first lines have it).
  const boardSizes = boardEl.firstFrame ? boardEl.firstFrame.sizes : "";
  let game = null;
  // Controls front to back, as the core's outcomes number them, each with its
  // element.
  let controls = [];
  const byKey = new Map();
  // Where the board stands in the window and its scale, the arrangement
  // shown, whether the page scrolls to the texts below the board (the
  // core's answer for the window's size).
  let view = { left: 0, top: 0, scale: 1, scrolls: false, arrangement: "" };
  // The drag in progress: the pointer that holds the box, where on the box
  // it took hold, and the see-through box that follows it.
  let drag = null;
  let dragBox = null;
  const clocks = [null, null];

  // ---- Taking over the board ---------------------------------------------------

  // The page comes with the board as the game starts (the build writes it),
  // one element per control, placed by the page's style for each
  // arrangement. Each is taken over with what it shows, so that drawing the
  // game changes only what differs from it. What never changes about a
  // control is in its element: its kind, a button's number, an image's
  // picture sizes. The core's first outcome names each control's element by
  // its key.
  function adopt(first) {
    const elements = new Map();
    for (const el of boardEl.querySelectorAll("[data-key]")) elements.set(el.dataset.key, el);
    const tops = new Map((first.changed || []).map((s) => [s.index, s.top]));
    controls = [];
    first.keys.forEach((key, i) => {
      const el = elements.get(key);
      if (!el) throw new Error("the page has no " + key);
      const kind = el.tagName === "BUTTON" ? "button"
        : el.classList.contains("label") ? "label"
        : el.classList.contains("image") ? "image" : "shape";
      const c = { key, kind, el, img: null, shown: { visible: !el.hidden } };
      if (kind === "button") {
        c.shown.enabled = !el.disabled;
        c.shown.caption = el.textContent;
        c.shown.name = el.getAttribute("aria-label");
        const number = Number(key.slice("Command".length));
        el.addEventListener("click", () => pressButton(number));
      } else if (kind === "label") {
        c.shown.caption = el.textContent;
      } else if (kind === "image") {
        c.img = el.querySelector("img");
        // Its top as the game starts, where the style has it; its picture's
        // sizes (the drop zones, which never show a picture, have none).
        c.shown.top = tops.get(i);
        c.shown.picture = c.img ? c.img.dataset.picture : "";
        c.shown.name = c.img ? c.img.alt : undefined;
        c.sizes = c.img ? c.img.getAttribute("sizes") || boardSizes : "";
      }
      controls.push(c);
      byKey.set(key, c);
    });
    dragBox = boardEl.querySelector(".drag-box");
  }

  // The picture of an image control, its files for each density. A picture
  // that changes (the scale's) stays until the new one is ready to draw, so
  // the control never shows none between the two.
  let loadingPictures = 0;
  function setPicture(c, state) {
    c.want = (c.want || 0) + 1;
    if (!state.picture) {
      if (c.img) c.img.remove();
      c.img = null;
      return;
    }
    const img = document.createElement("img");
    img.draggable = false;
    img.alt = state.name;
    img.dataset.picture = state.picture;
    if (c.sizes) img.sizes = c.sizes;
    img.srcset = state.srcset;
    if (!c.img) {
      c.img = img;
      c.el.appendChild(img);
      return;
    }
    const want = c.want;
    whenDecoded(img, () => {
      if (want === c.want && c.img) {
        img.alt = c.img.alt;
        c.el.replaceChild(img, c.img);
        c.img = img;
      }
    });
  }

  // Runs `then` once a picture is decoded, or could not be; the board says
  // it is loading pictures until every one asked for is in.
  function whenDecoded(img, then) {
    loadingPictures++;
    boardEl.dataset.loading = "1";
    img
      .decode()
      .catch(() => null)
      .then(() => {
        then();
        if (--loadingPictures === 0) delete boardEl.dataset.loading;
      });
  }

  // A picture not shown as the game starts (a bubble, the small scales) is
  // asked for once the board is ready and the page idle (askLater); one that
  // must show before that is asked for then. A control never shows before
  // its picture is drawn: it shows once its picture is decoded, or could not
  // be.
  function pictureThere(img) {
    return !img.dataset.srcset && img.complete && img.naturalWidth > 0;
  }
  function askFor(img) {
    if (!img.dataset.srcset) return;
    if (!img.hasAttribute("sizes")) img.sizes = boardSizes;
    img.srcset = img.dataset.srcset;
    delete img.dataset.srcset;
  }
  function showWhenDrawn(c) {
    const img = c.img;
    askFor(img);
    whenDecoded(img, () => {
      if (c.shown.visible) c.el.hidden = false;
    });
  }

  // Every picture the board may show later, each at the density it would be
  // drawn at now, kept decoded; the service worker keeps them for offline
  // play with every other file.
  const laterPictures = [];
  function askLater() {
    const asked = new Set();
    for (const c of controls) {
      if (!c.img) continue;
      askFor(c.img);
      asked.add(c.img.getAttribute("srcset"));
    }
    for (const c of controls) {
      if (!c.img || !c.img.dataset.later) continue;
      for (const files of c.img.dataset.later.split("|")) {
        if (asked.has(files)) continue;
        asked.add(files);
        const img = new Image();
        if (c.sizes) img.sizes = c.sizes;
        img.srcset = files;
        img.decode().catch(() => null);
        laterPictures.push(img);
      }
    }
  }

  // ---- Drawing the state ---------------------------------------------------------

  // Draws every control the core says changed, with its new state.
  function render(changed) {
    for (const s of changed) {
      const c = controls[s.index];
      const was = c.shown;
      const el = c.el;
      if (was.visible !== s.visible) {
        if (s.visible && c.img && !pictureThere(c.img)) showWhenDrawn(c);
        else el.hidden = !s.visible;
      }
      switch (c.kind) {
        case "button":
          if (was.enabled !== s.enabled) el.disabled = !s.enabled;
          if (was.caption !== s.caption) el.textContent = s.caption;
          if (was.name !== s.name) el.setAttribute("aria-label", s.name);
          break;
        case "label":
          if (was.caption !== s.caption) el.textContent = s.caption;
          break;
        case "image":
          if (was.top !== s.top) el.style.top = s.top + "px";
          if (was.picture !== s.picture) setPicture(c, s);
          if (c.img && was.name !== s.name) c.img.alt = s.name;
          break;
        default:
          break;
      }
      c.shown = s;
    }
  }

  // What an input did, shown and said as the core tells it: the controls
  // that changed; the focus handed on from a button gone grey under it;
  // the clocks the game set; the ring, the see-through box and the board's
  // items (keys.js); the words, the ring's place left out where the board's
  // list says it by itself, a result bubble's message last.
  let showRing = () => false;
  function show(outcome) {
    const active = document.activeElement;
    if (outcome.changed) render(outcome.changed);
    for (const move of outcome.focus || []) {
      if (active === buttonEl(move.from)) buttonEl(move.to).focus({ preventScroll: true });
    }
    for (const set of outcome.timers || []) setClock(set.timer, set.interval);
    const itemSaysRing = showRing(outcome);
    if (outcome.handled || outcome.said || outcome.ring || outcome.after) {
      say(outcome.said);
      if (!itemSaysRing) say(outcome.ring);
      say(outcome.after, true);
    }
    if (outcome.ended) end();
  }

  function buttonEl(number) {
    return byKey.get("Command" + number).el;
  }

  // ---- The board in the window -----------------------------------------------------

  // The board fitted to the window, as the core places it: the arrangement
  // it chooses, scaled as a whole, in the middle of the window (or its
  // playing part, the page scrolling to the texts below). While the page
  // scrolls a phone's browser shows and hides its bars, and the core leaves
  // the board as it is. Where the arrangement changed, the core's answer has
  // its outcome (view.outcome: every control where it now stands, a lifted
  // box put back, a press ended). Returns whether the arrangement changed.
  function fit(width, height) {
    if (width === undefined) {
      width = document.documentElement.clientWidth || window.innerWidth;
      height = document.documentElement.clientHeight || window.innerHeight;
    }
    view = game.view(width, height);
    const arranged = view.arrangement !== boardEl.dataset.arrangement;
    if (arranged) boardEl.dataset.arrangement = view.arrangement;
    stageEl.style.height = view.scrolls ? view.pageHeight + "px" : "";
    document.documentElement.classList.toggle("scrolls", view.scrolls);
    const transform =
      "translate(" + view.left + "px, " + view.top + "px) scale(" + view.scale + ")";
    if (boardEl.style.transform !== transform) boardEl.style.transform = transform;
    return arranged;
  }

  // A point of the window (a pointer, a finger) as a point of the page, in
  // which the core places the board: where the page scrolls, the board
  // scrolls with it.
  function pagePoint(event) {
    return [
      event.clientX + (view.scrolls ? window.scrollX : 0),
      event.clientY + (view.scrolls ? window.scrollY : 0),
    ];
  }

  // The board pixel under a point of the window, for drawing the dragged box.
  function boardPoint(event) {
    const [x, y] = pagePoint(event);
    return [(x - view.left) / view.scale, (y - view.top) / view.scale];
  }

  // ---- Input -----------------------------------------------------------------------

  // What the mouse shows where it is, as the core answers a hover, a press
  // or a release there.
  function showPointer(event, outcome) {
    if (event.pointerType !== "mouse") return;
    if (outcome === undefined) {
      const [x, y] = pagePoint(event);
      outcome = game.hover(x, y);
    }
    if (outcome.pointer === undefined) return;
    const cursor = CURSORS[outcome.pointer] || "default";
    if (boardEl.style.cursor !== cursor) boardEl.style.cursor = cursor;
  }

  // A press of the mouse, a pen or a finger: the core decides whether it
  // takes a box (a drag begins, the see-through box follows the pointer) or,
  // while a box is lifted, waits to be a tap or a drag. Either way the page
  // follows this one pointer until it is released.
  function onPointerDown(event) {
    // The page follows one pointer at a time: a second finger, or a second
    // button, is not the press's.
    if (drag !== null) return;
    if (event.target.closest && event.target.closest("button")) return;
    const [x, y] = pagePoint(event);
    const outcome = game.press(x, y);
    if (outcome.handled) {
      event.preventDefault();
      drag = { pointerId: event.pointerId, x0: event.clientX, y0: event.clientY, carried: false };
      try {
        boardEl.setPointerCapture(event.pointerId);
      } catch (e) {
        // The pointer is already gone: the press ends at once.
        show(outcome);
        cancelPress();
        return;
      }
      if (outcome.dragStarted) carry(event, outcome.draggedSlot);
    }
    show(outcome);
    showPointer(event, outcome);
  }

  // The see-through box starts to follow the pointer, held where it took
  // hold of the box.
  function carry(event, slot) {
    const box = byKey.get("Image3(" + slot + ")");
    const [px, py] = boardPoint(event);
    const left = box.el.offsetLeft;
    const top = box.el.offsetTop;
    const [sx, sy] = boardPoint({ clientX: drag.x0, clientY: drag.y0 });
    Object.assign(drag, { carried: true, dx: sx - left, dy: sy - top, left, top });
    if (box.img) {
      dragBox.src = box.img.currentSrc || box.img.src;
    }
    dragBox.style.left = left + "px";
    dragBox.style.top = top + "px";
    dragBox.style.transform = "translate(" + (px - sx) + "px, " + (py - sy) + "px)";
    dragBox.style.width = box.el.offsetWidth + "px";
    dragBox.style.height = box.el.offsetHeight + "px";
    dragBox.hidden = false;
    boardEl.dataset.dragging = "1";
  }

  // A finger on the board plays, and its touches are the game's alone:
  // cancelled, they start no scroll, fling, zoom or tap of the browser's
  // own. Without this Chromium took a quick swipe on the board for a fling
  // (touch-action alone does not stop it) and swallowed the tap that came
  // right after, as the tap that stops a fling: a box dropped and the
  // weighing button tapped at once, or a locked box tried and New attempt
  // tapped at once, and the button did nothing. While a box is dragged
  // every touch is held (a second finger zooms nothing); otherwise only one
  // finger's moves, so that two fingers may still zoom the page. A touch
  // that starts on a button is left to be a tap. Where the page scrolls to
  // its texts, only a finger that starts on a box is held: a swipe that
  // starts anywhere else (a text, the surround, empty board) scrolls the
  // page, as on any page.
  let touchHeld = true;
  function holdTouch(event) {
    if (!event.cancelable) return;
    if (event.type === "touchstart" && event.touches.length === 1) {
      touchHeld = !view.scrolls || drag !== null || onBox(event.touches[0]);
    }
    if (drag === null && (event.type !== "touchmove" || event.touches.length !== 1 || !touchHeld)) return;
    if (event.type === "touchstart" && event.target.closest && event.target.closest("button")) return;
    event.preventDefault();
  }

  // Whether a point of the window shows a box, one a press takes or one
  // that stays.
  function onBox(point) {
    const [x, y] = pagePoint(point);
    return game.hover(x, y).pointer !== 0;
  }

  function onPointerMove(event) {
    showPointer(event);
    if (drag === null || event.pointerId !== drag.pointerId) return;
    // A press that moves past a tap's reach is a drag; one that waited while
    // a box was lifted puts that box back and takes the box under it.
    const moved = game.moveBy(Math.round(event.clientX - drag.x0), Math.round(event.clientY - drag.y0));
    if (moved.handled) {
      if (moved.dragStarted) carry(event, moved.draggedSlot);
      show(moved);
    }
    if (!drag.carried) return;
    const [px, py] = boardPoint(event);
    // Moved by the compositor alone: nothing is laid out or painted again.
    const x = px - drag.dx - drag.left;
    const y = py - drag.dy - drag.top;
    dragBox.style.transform = "translate(" + x + "px, " + y + "px)";
  }

  // The drop of a drag, or a tap: a lift, a drop on a place, a lift put
  // back. The release comes with how far it is from the press.
  function onPointerUp(event) {
    if (drag === null || event.pointerId !== drag.pointerId) return;
    const [x, y] = pagePoint(event);
    const dx = Math.round(event.clientX - drag.x0);
    const dy = Math.round(event.clientY - drag.y0);
    endPress();
    const outcome = game.release(x, y, dx, dy);
    show(outcome);
    showPointer(event, outcome);
  }

  function endPress() {
    const held = drag;
    drag = null;
    dragBox.hidden = true;
    delete boardEl.dataset.dragging;
    if (held !== null && boardEl.hasPointerCapture && boardEl.hasPointerCapture(held.pointerId)) {
      boardEl.releasePointerCapture(held.pointerId);
    }
  }

  // A press that cannot finish (the pointer was taken away) ends without a
  // drop: a dragged box stays where it was, a box lifted by a tap stays
  // lifted.
  function cancelPress() {
    if (drag === null) return;
    endPress();
    show(game.cancelPress());
  }

  // The window lost the focus, turned or was hidden: a box being dragged or
  // lifted goes back where it was.
  function putBack() {
    cancelPress();
    show(game.focusOut());
  }

  function pressButton(number) {
    // The core puts a lifted box back first, and says what the button did.
    endPress();
    show(game.click(number));
  }

  // ---- Clocks ------------------------------------------------------------------------

  // Each time the core sets a timer's interval the clock starts again, the
  // first tick one interval later; an interval of 0 stops it.
  function setClock(timer, interval) {
    const t = timer - 1;
    if (t < 0 || t > 1) return;
    if (clocks[t] !== null) clearInterval(clocks[t]);
    clocks[t] = interval > 0 ? setInterval(() => show(game.tick(timer)), interval) : null;
  }

  function stopClocks() {
    for (let t = 0; t < 2; t++) {
      if (clocks[t] !== null) clearInterval(clocks[t]);
      clocks[t] = null;
    }
  }

  // Exit: the clocks stop, nothing more can be done, and the page says so.
  let over = false;
  function end() {
    if (over) return;
    over = true;
    stopClocks();
    endPress();
    boardEl.inert = true;
    boardEl.hidden = true;
    // The notice takes the window: nothing is left to scroll to.
    fit();
    showNotice(MESSAGES.ended, true);
  }

  // ---- Start -------------------------------------------------------------------------

  // The game in the core, behind the calls the page makes (binding.cpp):
  // numbers as they are, anything more as JSON text read at once. Every
  // input answers with an outcome (show); the one question is where the
  // board stands in a window (view).
  const KEYS = ["up", "down", "left", "right", "next", "previous", "home", "end", "activate", "escape"];
  function coreGame(module) {
    const g = module._tv_new();
    const json = (p) => JSON.parse(module.UTF8ToString(p));
    return {
      start: () => json(module._tv_start(g)),
      press: (x, y) => json(module._tv_press(g, x, y)),
      moveBy: (dx, dy) => json(module._tv_move_by(g, dx, dy)),
      release: (x, y, dx, dy) => json(module._tv_release(g, x, y, dx, dy)),
      cancelPress: () => json(module._tv_cancel_press(g)),
      hover: (x, y) => json(module._tv_hover(g, x, y)),
      click: (number) => json(module._tv_click(g, number)),
      tick: (number) => json(module._tv_tick(g, number)),
      key: (name, repeat) => json(module._tv_key(g, KEYS.indexOf(name), repeat ? 1 : 0)),
      focusIn: () => json(module._tv_focus_in(g)),
      focusOut: () => json(module._tv_focus_out(g)),
      boardLeft: () => json(module._tv_board_left(g)),
      activate: (item) => json(module._tv_activate(g, item)),
      view: (width, height) => json(module._tv_view(g, width, height)),
    };
  }

  function start(module) {
    game = coreGame(module);
    // The board from here on is placed by the core: first fitted to the
    // window the page's first frame was fitted to (the steady height it
    // kept as the bars moved), then as the window changes.
    let first = null;
    if (boardEl.firstFrame) {
      boardEl.firstFrame.stop();
      first = boardEl.firstFrame.fitted().size;
    }
    if (first && first.width >= 0) fit(first.width, first.height);
    else fit();
    const opening = game.start();
    adopt(opening);
    // The game opens at the top of the page, its playing part in the window,
    // whatever was scrolled to before a reload.
    if ("scrollRestoration" in history) history.scrollRestoration = "manual";
    // The rest in tasks of their own, none long enough to hold up the page:
    // keys.js plays the board with the keyboard on the same game (it makes
    // the board's list), then the game is drawn and takes input.
    setTimeout(() => {
      boardEl.dispatchEvent(
        new CustomEvent("tarvoline-start", {
          detail: { game, show, say, onOutcome: (f) => (showRing = f) },
        }));
      setTimeout(() => play(opening), 0);
    }, 0);
  }

  // The window's size changed: the board fitted to it again. Arranged anew
  // (the phone turned), the playing part is in the window; the core has
  // ended a press and put a lifted box back, and every control stands where
  // the arrangement puts it; what is drawn over the board (the ring)
  // follows. Only moved, a press ends.
  function onResize() {
    const before = view;
    if (!fit()) {
      if (view.left !== before.left || view.top !== before.top || view.scale !== before.scale) {
        cancelPress();
      }
      return;
    }
    endPress();
    window.scrollTo(0, 0);
    if (view.outcome) show(view.outcome);
  }

  // The game drawn, its clocks started, and the board listening (and
  // fitted to the window again, if it changed since).
  function play(opening) {
    show(opening);
    onResize();
    window.addEventListener("resize", onResize);

    boardEl.addEventListener("pointerdown", onPointerDown);
    boardEl.addEventListener("pointermove", onPointerMove);
    boardEl.addEventListener("pointerup", onPointerUp);
    boardEl.addEventListener("pointercancel", cancelPress);
    boardEl.addEventListener("touchstart", holdTouch, { passive: false });
    boardEl.addEventListener("touchmove", holdTouch, { passive: false });
    boardEl.addEventListener("lostpointercapture", cancelPress);
    // A press on the board leaves the keyboard's focus where it is: a box
    // lifted with the keys may be put down with a tap, and the keys go on.
    boardEl.addEventListener("mousedown", (e) => {
      if (!(e.target.closest && e.target.closest("button"))) e.preventDefault();
    });
    boardEl.addEventListener("dragstart", (e) => e.preventDefault());
    window.addEventListener("orientationchange", putBack);
    if (screen.orientation && screen.orientation.addEventListener) {
      screen.orientation.addEventListener("change", putBack);
    }
    window.addEventListener("blur", putBack);
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState === "hidden") putBack();
    });

    // The board takes input once it is drawn in the page's own faces.
    const faces = [
      document.fonts.load('700 16px "Tarvoline Naskh"', "ميزان"),
      document.fonts.load('400 12px "Tarvoline Naskh"', "خروج"),
    ];
    Promise.all(faces)
      .catch(() => null)
      // In a task of its own: the board is drawn; what is left is to take
      // input.
      .then(() => new Promise((resolve) => setTimeout(resolve, 0)))
      .then(() => {
        boardEl.setAttribute("aria-busy", "false");
        const first = boardEl.querySelector("button:not([disabled]):not([hidden])");
        if (first) first.focus({ preventScroll: true });
        document.body.dataset.state = "ready";
        // When the board took its first input, for measuring the page.
        if (performance.mark) performance.mark("board-ready");
        keepForOffline();
        whenIdle(askLater);
      });
  }

  // After what the page is doing now, when it has nothing else to do.
  function whenIdle(work) {
    if (window.requestIdleCallback) window.requestIdleCallback(work, { timeout: 2000 });
    else setTimeout(work, 200);
  }

  // Kept for offline play (sw.js). A second after the page has loaded and
  // the board is up: the worker's copies of the site's files are fetched and
  // checked after the board is drawn and the player's first moves, not
  // alongside them.
  function keepForOffline() {
    if (!("serviceWorker" in navigator)) return;
    const register = () =>
      setTimeout(() => navigator.serviceWorker.register("sw.js").catch(() => {}), 1000);
    if (document.readyState === "complete") register();
    else addEventListener("load", register, { once: true });
  }

  // The board's pictures are decoded before the core starts, so that it is
  // drawn whole the moment it takes input.
  const decoded = Array.from(boardEl.querySelectorAll("img[srcset]"), (img) => img.decode().catch(() => null));

  // The core is compiled and started once the board's first frame is on the
  // screen with its pictures, not beside it: its bytes come early (the
  // page's last lines ask for them once the background is drawn), its work
  // after the frame that draws the pictures the first frame asked for,
  // decoded (the next one begun, that one is drawn), or after three seconds
  // if one of them is that slow. A page out of sight draws no frames: it
  // starts once they are in.
  function afterFirstFrame(work) {
    Promise.race([Promise.all(decoded), new Promise((resolve) => setTimeout(resolve, 3000))]).then(() => {
      if (document.visibilityState !== "visible" || !window.requestAnimationFrame) {
        setTimeout(work, 0);
        return;
      }
      requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(work, 0)));
    });
  }

  // Each step of the start in a task of its own, none long enough to hold
  // up the page: the core made, then started and the board taken over.
  const nextTask = (value) => new Promise((resolve) => setTimeout(() => resolve(value), 0));
  afterFirstFrame(() => {
    createTarvoline()
      .then(nextTask)
      .then(start)
      .catch((error) => {
        console.error(error);
        showNotice(MESSAGES.failed, false);
      });
  });
})();
