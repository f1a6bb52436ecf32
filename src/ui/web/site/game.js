// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
//
// The page's front end: it forwards the player's input to the WebAssembly
// core, and shows and says what the core answers (an outcome: the controls
// that changed, the words, where the focus goes). Presses, releases and the
// pointer are given in CSS pixels of the page; the core decides what they
// do, and where the board stands in the window. The selectors' clocks run
// here, on the page's own timers, at the intervals the core sets.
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

  let game = null;
  // Controls front to back, as the core lists them, each with its element.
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
  const clockSets = [0, 0];

  // ---- Taking over the board ---------------------------------------------------

  // The page comes with the board as the game starts (the build writes it),
  // one element per control, placed by the page's style for each
  // arrangement. Each is taken over with what it shows, so that drawing the
  // game changes only what differs from it.
  function adopt() {
    const elements = new Map();
    for (const el of boardEl.querySelectorAll("[data-key]")) elements.set(el.dataset.key, el);
    const list = game.controls();
    const states = game.state();
    controls = [];
    for (let i = 0; i < list.length; i++) {
      const l = list[i];
      const el = elements.get(l.key);
      if (!el) throw new Error("the page has no " + l.key);
      const c = { layout: l, el, img: null, shown: { visible: !el.hidden }, dy: 0 };
      if (l.kind === "button") {
        c.shown.enabled = !el.disabled;
        c.shown.caption = el.textContent;
        c.shown.name = el.getAttribute("aria-label");
        const number = l.number;
        el.addEventListener("click", () => pressButton(number));
      } else if (l.kind === "label") {
        c.shown.caption = el.textContent;
      } else if (l.kind === "image") {
        c.img = el.querySelector("img");
        // Its top as the game starts, where the style has it.
        c.shown.top = states[i].top;
        c.shown.picture = c.img ? c.img.dataset.picture : "";
        c.shown.name = c.img ? c.img.alt : undefined;
      }
      controls.push(c);
      byKey.set(l.key, c);
    }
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
    img.sizes = c.layout.sizes;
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
        img.sizes = c.layout.sizes;
        img.srcset = files;
        img.decode().catch(() => null);
        laterPictures.push(img);
      }
    }
  }

  // ---- Drawing the state ---------------------------------------------------------

  // Draws every control the core says changed (all of them when `all`).
  function render(changed, all = false) {
    if (!all && changed.length === 0) return;
    const states = game.state();
    for (const i of all ? states.keys() : changed) {
      const c = controls[i];
      const s = states[i];
      const was = c.shown;
      const el = c.el;
      if (was.visible !== s.visible) {
        if (s.visible && c.img && !pictureThere(c.img)) showWhenDrawn(c);
        else el.hidden = !s.visible;
      }
      switch (c.layout.kind) {
        case "button":
          if (was.enabled !== s.enabled) el.disabled = !s.enabled;
          if (was.caption !== s.caption) el.textContent = s.caption;
          if (was.name !== s.name) el.setAttribute("aria-label", s.name);
          break;
        case "label":
          if (was.caption !== s.caption) {
            el.textContent = s.caption;
            fitLabel(c);
          }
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
  // the ring and the see-through box (keys.js); the words, the ring's place
  // left out where the board's list says it by itself, a result bubble's
  // message last.
  let showRing = () => false;
  function show(outcome) {
    const active = document.activeElement;
    render(outcome.changed);
    for (const move of outcome.focus) {
      if (active === buttonEl(move.from)) buttonEl(move.to).focus({ preventScroll: true });
    }
    syncClocks();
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

  // A caption larger than its label shrinks until it fits (the page's own
  // fitting, index.html, which fitted them in the first frame). Not before
  // the page's faces are in: they are what it must fit in.
  let facesLoaded = false;
  function fitLabels(list) {
    if (!facesLoaded) return;
    boardEl.firstFrame.fitLabels(list
      .filter((c) => c.layout.kind === "label" && c.layout.points > 0)
      .map((c) => [c.el, (c.layout.points * 96) / 72]));
  }
  function fitLabel(c) {
    fitLabels([c]);
  }

  // ---- The board in the window -----------------------------------------------------

  // The board fitted to the window, as the core places it: the arrangement
  // it chooses, scaled as a whole, in the middle of the window (or its
  // playing part, the page scrolling to the texts below). While the page
  // scrolls a phone's browser shows and hides its bars, and the core leaves
  // the board as it is. Returns whether the arrangement changed.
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

  function showPointer(event) {
    if (event.pointerType !== "mouse" || game.ended()) return;
    const [x, y] = pagePoint(event);
    const cursor = CURSORS[game.pointerAt(x, y)] || "default";
    if (boardEl.style.cursor !== cursor) boardEl.style.cursor = cursor;
  }

  // A press of the mouse, a pen or a finger: the core decides whether it
  // takes a box (a drag begins, the see-through box follows the pointer) or,
  // while a box is lifted, waits to be a tap or a drag. Either way the page
  // follows this one pointer until it is released.
  function onPointerDown(event) {
    if (game.ended()) return;
    // One press at a time: a second finger, or a second button, starts nothing.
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
      if (outcome.dragStarted) carry(event);
    }
    show(outcome);
    showPointer(event);
  }

  // The see-through box starts to follow the pointer, held where it took
  // hold of the box.
  function carry(event) {
    const box = byKey.get("Image3(" + game.draggedSlot() + ")");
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
    return game.pointerAt(x, y) !== 0;
  }

  function onPointerMove(event) {
    showPointer(event);
    if (drag === null || event.pointerId !== drag.pointerId) return;
    // A press that moves past a tap's reach is a drag; one that waited while
    // a box was lifted puts that box back and takes the box under it.
    const moved = game.moveBy(Math.round(event.clientX - drag.x0), Math.round(event.clientY - drag.y0));
    if (moved.handled) {
      if (moved.dragStarted) carry(event);
      show(moved);
    }
    if (!drag.carried) return;
    const [px, py] = boardPoint(event);
    // Moved by the compositor alone: nothing is laid out or painted again.
    const x = px - drag.dx - drag.left;
    const y = py - drag.dy - drag.top;
    dragBox.style.transform = "translate(" + x + "px, " + y + "px)";
  }

  function onPointerUp(event) {
    if (drag === null || event.pointerId !== drag.pointerId) return;
    const [x, y] = pagePoint(event);
    // Released far from the press with no move between: a drag all the same.
    const moved = game.moveBy(Math.round(event.clientX - drag.x0), Math.round(event.clientY - drag.y0));
    endPress();
    if (moved.handled) show(moved);
    // The drop of a drag, or a tap: a lift, a drop on a place, a lift put back.
    show(game.release(x, y));
    showPointer(event);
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
    if (!game.lifted()) return;
    show(game.focusOut());
  }

  function pressButton(number) {
    if (game.ended()) return;
    // The core puts a lifted box back first, and says what the button did.
    endPress();
    show(game.click(number));
  }

  // ---- Clocks ------------------------------------------------------------------------

  // Each time the core sets a timer's interval the clock starts again, the
  // first tick one interval later; an interval of 0 stops it.
  function syncClocks() {
    for (let t = 0; t < 2; t++) {
      const sets = game.timerSets(t + 1);
      if (sets === clockSets[t] && clocks[t] !== null) continue;
      if (sets === clockSets[t] && game.interval(t + 1) <= 0) continue;
      clockSets[t] = sets;
      if (clocks[t] !== null) {
        clearInterval(clocks[t]);
        clocks[t] = null;
      }
      const interval = game.interval(t + 1);
      if (interval > 0 && !game.ended()) {
        const number = t + 1;
        clocks[t] = setInterval(() => show(game.tick(number)), interval);
      }
    }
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
  // input answers with an outcome (show).
  const KEYS = ["up", "down", "left", "right", "next", "previous", "home", "end", "activate", "escape"];
  function coreGame(module) {
    const g = module._tv_new();
    const json = (p) => JSON.parse(module.UTF8ToString(p));
    return {
      press: (x, y) => json(module._tv_press(g, x, y)),
      moveBy: (dx, dy) => json(module._tv_move_by(g, dx, dy)),
      release: (x, y) => json(module._tv_release(g, x, y)),
      cancelPress: () => json(module._tv_cancel_press(g)),
      draggedSlot: () => module._tv_dragged_slot(g),
      pointerAt: (x, y) => module._tv_pointer_at(g, x, y),
      click: (number) => json(module._tv_click(g, number)),
      tick: (number) => json(module._tv_tick(g, number)),
      interval: (number) => module._tv_interval(g, number),
      timerSets: (number) => module._tv_timer_sets(g, number),
      ended: () => module._tv_ended(g) !== 0,
      controls: () => json(module._tv_controls(g)),
      state: () => json(module._tv_state(g)),
      key: (name) => json(module._tv_key(g, KEYS.indexOf(name))),
      focusIn: () => json(module._tv_focus_in(g)),
      focusOut: () => json(module._tv_focus_out(g)),
      boardLeft: () => json(module._tv_board_left(g)),
      activate: (item) => json(module._tv_activate(g, item)),
      refresh: () => json(module._tv_refresh(g)),
      lifted: () => module._tv_lifted(g) !== 0,
      liftedSlot: () => module._tv_lifted_slot(g),
      items: () => json(module._tv_items(g)),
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
    adopt();
    // The game opens at the top of the page, its playing part in the window,
    // whatever was scrolled to before a reload.
    if ("scrollRestoration" in history) history.scrollRestoration = "manual";
    window.addEventListener("resize", () => {
      const before = view;
      if (!fit()) {
        if (view.left !== before.left || view.top !== before.top || view.scale !== before.scale) {
          cancelPress();
        }
        return;
      }
      // Arranged anew (the phone turned): the playing part is in the
      // window, a lifted box goes back, every control stands where the
      // arrangement puts it, and what is drawn over the board (the ring)
      // follows.
      cancelPress();
      window.scrollTo(0, 0);
      fitLabels(controls);
      putBack();
      render([], true);
      show(game.refresh());
    });
    // keys.js plays the board with the keyboard on the same game.
    boardEl.dispatchEvent(
      new CustomEvent("tarvoline-start", {
        detail: { game, show, say, putBack, onOutcome: (f) => (showRing = f) },
      }));
    // The rest in tasks of their own, none long enough to hold up the page.
    setTimeout(play, 0);
  }

  // The game drawn, its clocks started, and the board listening.
  function play() {
    render([], true);
    show(game.refresh());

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
        facesLoaded = true;
        fitLabels(controls);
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

  // The board's pictures are decoded while the core starts, so that it is
  // drawn whole the moment it takes input, and a bubble or a small scale
  // that shows later is ready to draw.
  for (const img of boardEl.querySelectorAll("img[srcset]")) {
    img.decode().catch(() => null);
  }

  createTarvoline()
    .then(start)
    .catch((error) => {
      console.error(error);
      showNotice(MESSAGES.failed, false);
    });
})();
