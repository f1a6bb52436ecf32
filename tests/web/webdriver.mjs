// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// WebKit for the browser tests: Debian's WebKitWebDriver starting the
// MiniBrowser of WebKitGTK on an Xvfb display of its own, driven over the W3C
// WebDriver protocol with Node's own fetch. What the tests ask of a page is
// offered with the names puppeteer gives it (evaluate, mouse, keyboard,
// screenshot, waitForSelector...), so a scenario is written once for the
// three engines. One WebDriver session is one window: a "new page" is that
// window sent to a new address, and closing a page sends it to about:blank.
import { spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";

export const MINIBROWSER = process.env.TARVOLINE_MINIBROWSER ||
  ["/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib"]
    .map((dir) => `${dir}/webkit2gtk-4.1/MiniBrowser`)
    .find((file) => fs.existsSync(file)) || "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

// What a test can ask of the page that puppeteer's Page takes and
// WebDriver has no word for: scripts run before the page's own. The test
// servers put them in the page they serve (support.mjs, serveSite).
export const BEFORE_PATH = /^\/before\/([A-Za-z0-9_-]+)\.html$/;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Every process started here, so that none outlives the tests even when a
// test fails or the runner is interrupted.
const children = new Set();
function track(child) {
  children.add(child);
  child.once("exit", () => children.delete(child));
  return child;
}
function killAll() {
  for (const child of children) {
    try {
      child.kill("SIGKILL");
    } catch {
      // Already gone.
    }
  }
}
process.once("exit", killAll);
for (const signal of ["SIGINT", "SIGTERM"]) {
  process.once(signal, () => {
    killAll();
    process.exit(130);
  });
}

async function stop(child, grace = 3000) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const gone = new Promise((resolve) => child.once("exit", resolve));
  child.kill("SIGTERM");
  const timer = setTimeout(() => child.kill("SIGKILL"), grace);
  await gone;
  clearTimeout(timer);
}

// An X server of our own: Xvfb picks a free display and tells it on fd 3.
async function startXvfb(screen) {
  const xvfb = track(spawn("Xvfb", ["-displayfd", "3", "-screen", "0", `${screen}x24`, "-nolisten", "tcp"],
    { stdio: ["ignore", "ignore", "pipe", "pipe"] }));
  let errors = "";
  xvfb.stderr.on("data", (d) => { errors += d; });
  const display = await new Promise((resolve, reject) => {
    let text = "";
    xvfb.stdio[3].on("data", (d) => {
      text += d;
      if (text.includes("\n")) resolve(`:${text.trim()}`);
    });
    xvfb.once("exit", (code) => reject(new Error(`Xvfb stopped (${code}): ${errors}`)));
    xvfb.once("error", reject);
  });
  return { xvfb, display };
}

async function freePort() {
  const server = net.createServer();
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

class WebDriverError extends Error {
  constructor(command, answer) {
    super(`${command}: ${answer.error}: ${answer.message}`);
    this.code = answer.error;
  }
}

// The key names puppeteer takes, as WebDriver's code points.
const KEYS = {
  Tab: "\uE004", Enter: "\uE007", Shift: "\uE008", Control: "\uE009", Alt: "\uE00A",
  Escape: "\uE00C", " ": " ", Space: " ", PageUp: "\uE00E", PageDown: "\uE00F",
  End: "\uE010", Home: "\uE011", ArrowLeft: "\uE012", ArrowUp: "\uE013",
  ArrowRight: "\uE014", ArrowDown: "\uE015", Delete: "\uE017", Backspace: "\uE003",
};
function keyValue(key) {
  if (key in KEYS) return KEYS[key];
  if ([...key].length === 1) return key;
  throw new Error(`no WebDriver key for ${key}`);
}

// The session: commands sent one at a time, in the order they were asked for.
class Session {
  constructor(base) {
    this.base = base;
    this.id = null;
    this.queue = Promise.resolve();
  }

  async raw(method, path, body, timeout = 90000) {
    const response = await fetch(`${this.base}${path}`, {
      method,
      headers: body === undefined ? {} : { "Content-Type": "application/json; charset=utf-8" },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(timeout),
    });
    const answer = await response.json();
    if (!response.ok) throw new WebDriverError(`${method} ${path}`, answer.value || {});
    return answer.value;
  }

  send(method, path, body, timeout) {
    const run = this.queue.then(() => this.raw(method, `/session/${this.id}${path}`, body, timeout));
    this.queue = run.catch(() => {});
    return run;
  }
}

const SCRIPT = (fn) => (typeof fn === "function"
  ? `return (${fn}).apply(null, arguments);`
  : `return (${fn});`);

// A page as the tests drive it. x and y are CSS pixels of the viewport.
export class Page {
  constructor(browser) {
    this.browser = browser;
    this.session = browser.session;
    this.before = [];
    this.pointer = { x: 0, y: 0 };
    this.held = new Set();
    const page = this;
    this.mouse = {
      move: (x, y, { steps = 1 } = {}) => page.mouseMove(x, y, steps),
      down: () => page.pointerActions([{ type: "pointerDown", button: 0 }]),
      up: () => page.pointerActions([{ type: "pointerUp", button: 0 }]),
      click: async (x, y) => {
        await page.mouseMove(x, y, 1);
        await page.pointerActions([{ type: "pointerDown", button: 0 }, { type: "pointerUp", button: 0 }]);
      },
    };
    this.keyboard = {
      down: (key) => page.keyActions([{ type: "keyDown", value: keyValue(key) }]),
      up: (key) => page.keyActions([{ type: "keyUp", value: keyValue(key) }]),
      press: (key) => page.keyActions([
        { type: "keyDown", value: keyValue(key) }, { type: "keyUp", value: keyValue(key) }]),
    };
  }

  pointerActions(actions, pointerType = "mouse") {
    return this.session.send("POST", "/actions", {
      actions: [{ type: "pointer", id: pointerType, parameters: { pointerType }, actions }],
    });
  }

  keyActions(actions) {
    return this.session.send("POST", "/actions", {
      actions: [{ type: "key", id: "keyboard", actions }],
    });
  }

  async mouseMove(x, y, steps) {
    const from = this.pointer;
    const moves = [];
    for (let i = 1; i <= steps; i++) {
      moves.push({
        type: "pointerMove", origin: "viewport", duration: 0,
        x: Math.round(from.x + (x - from.x) * (i / steps)),
        y: Math.round(from.y + (y - from.y) * (i / steps)),
      });
    }
    this.pointer = { x, y };
    await this.pointerActions(moves);
  }

  async evaluate(fn, ...args) {
    return this.session.send("POST", "/execute/sync", { script: SCRIPT(fn), args });
  }

  async evaluateOnNewDocument(fn, ...args) {
    this.before.push(`(${fn}).apply(null, ${JSON.stringify(args)});`);
  }

  async setViewport(device) {
    // The window's outer size is asked for; what the toolbar takes is
    // measured once the window has that size, and added.
    let want = { width: device.width, height: device.height };
    for (let i = 0; i < 4; i++) {
      await this.session.send("POST", "/window/rect", want);
      const inner = await this.innerSize(want);
      if (inner[0] === device.width && inner[1] === device.height) return;
      want = {
        width: device.width + Math.max(0, want.width - inner[0]),
        height: device.height + Math.max(0, want.height - inner[1]),
      };
    }
    const inner = await this.evaluate(() => [innerWidth, innerHeight]);
    throw new Error(`WebKit's window shows ${inner} CSS pixels, not ${device.width}×${device.height}`);
  }

  // The viewport once the window has taken its new outer size (the driver
  // answers before the page has been laid out again): inside it, and the
  // same twice running.
  async innerSize(outer) {
    const deadline = Date.now() + 3000;
    let last = null;
    for (;;) {
      const inner = await this.evaluate(() => [innerWidth, innerHeight]);
      const inside = inner[0] <= outer.width && inner[1] <= outer.height;
      if ((inside && last && inner[0] === last[0] && inner[1] === last[1]) || Date.now() > deadline) return inner;
      last = inner;
      await sleep(50);
    }
  }

  async goto(url) {
    let address = url;
    if (this.before.length) {
      address = new URL(`/before/${Buffer.from(this.before.join("\n")).toString("base64url")}.html`, url).href;
    }
    this.pointer = { x: 0, y: 0 };
    await this.session.send("POST", "/url", { url: address });
  }

  async reload() {
    await this.session.send("POST", "/refresh", {});
  }

  async waitForFunction(fn, { timeout = 30000 } = {}, ...args) {
    const deadline = Date.now() + timeout;
    for (;;) {
      let value;
      try {
        value = await this.evaluate(fn, ...args);
      } catch (error) {
        // A page being replaced answers nothing for a moment.
        if (Date.now() > deadline) throw error;
      }
      if (value) return value;
      if (Date.now() > deadline) {
        // Where the page stood, for the failure's message.
        const where = await this.evaluate(() => [
          `document ${document.readyState}`,
          `page ${document.body?.dataset.state}`,
          `fonts ${document.fonts.status}`,
          `board ${document.getElementById("board")?.className}`,
          `${document.visibilityState}`,
        ].join(", ")).catch((e) => e.message);
        throw new Error(`waited ${timeout} ms in vain for ${fn} at ${where}`);
      }
      await sleep(50);
    }
  }

  waitForSelector(selector, { timeout = 30000 } = {}) {
    return this.waitForFunction((s) => document.querySelector(s) !== null, { timeout }, selector);
  }

  // The next page loaded in this window: the present one is marked, and the
  // wait ends when a page without the mark has loaded.
  async waitForNavigation({ timeout = 30000 } = {}) {
    await this.evaluate(() => { window.tarvolineLeaving = true; });
    await this.waitForFunction(() => !window.tarvolineLeaving && document.readyState === "complete",
      { timeout });
  }

  focus(selector) {
    return this.evaluate((s) => document.querySelector(s).focus(), selector);
  }

  $eval(selector, fn, ...args) {
    return this.evaluate(`(${fn}).apply(null, [document.querySelector(${JSON.stringify(selector)}), ...arguments])`,
      ...args);
  }

  // WebKitGTK's driver (drawing without compositing) answers a screenshot
  // with the next frame the page draws, and a page at rest draws none: a
  // speck no one can see (one pixel in the corner, at the least opacity a
  // pixel can show) blinks on every frame while the screenshot is taken.
  async screenshot({ path } = {}) {
    await this.evaluate(() => {
      const speck = document.createElement("div");
      speck.id = "webdriver-speck";
      speck.style.cssText = "position:fixed;left:0;top:0;width:1px;height:1px;pointer-events:none;" +
        "z-index:2147483647;opacity:0";
      document.documentElement.append(speck);
      let n = 0;
      const blink = () => {
        if (!speck.isConnected) return;
        speck.style.opacity = n++ % 2 ? "0" : "0.004";
        if (n < 600) requestAnimationFrame(blink);
      };
      requestAnimationFrame(blink);
    });
    let data;
    try {
      data = Buffer.from(await this.session.send("GET", "/screenshot", undefined, 30000), "base64");
    } finally {
      await this.evaluate(() => document.getElementById("webdriver-speck")?.remove());
    }
    if (path) fs.writeFileSync(path, data);
    return data;
  }

  async close() {
    await this.session.send("POST", "/url", { url: "about:blank" });
    this.browser.page = null;
  }
}

// WebKit: its own X display, the driver on a free port, one session.
export class WebKit {
  static async launch({ args = [], screen = "1920x1200" } = {}) {
    const browser = new WebKit();
    try {
      await browser.start(args, screen);
    } catch (error) {
      await browser.close();
      throw error;
    }
    return browser;
  }

  async start(args, screen) {
    ({ xvfb: this.xvfb, display: this.display } = await startXvfb(screen));
    const port = await freePort();
    this.driver = track(spawn("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"], {
      stdio: ["ignore", "ignore", "pipe"],
      env: { ...process.env, DISPLAY: this.display, WAYLAND_DISPLAY: "", GDK_BACKEND: "x11",
        // No accessibility bus: the tests start none. Drawn without
        // compositing: on Xvfb, with no GPU, a composited page's screenshot
        // may be a frame behind (the board before the last drop).
        NO_AT_BRIDGE: "1", WEBKIT_DISABLE_COMPOSITING_MODE: "1" },
    }));
    this.driverLog = "";
    this.driver.stderr.on("data", (d) => { this.driverLog = (this.driverLog + d).slice(-4000); });
    this.session = new Session(`http://127.0.0.1:${port}`);
    const deadline = Date.now() + 20000;
    for (;;) {
      if (this.driver.exitCode !== null) throw new Error(`WebKitWebDriver stopped: ${this.driverLog}`);
      try {
        const status = await this.session.raw("GET", "/status");
        if (status.ready) break;
      } catch {
        // Not listening yet.
      }
      if (Date.now() > deadline) throw new Error(`WebKitWebDriver did not start: ${this.driverLog}`);
      await sleep(100);
    }
    const created = await this.session.raw("POST", "/session", {
      capabilities: {
        alwaysMatch: {
          "webkitgtk:browserOptions": { binary: MINIBROWSER, args: ["--automation", ...args] },
        },
      },
    });
    this.session.id = created.sessionId;
    this.capabilities = created.capabilities;
    await this.session.send("POST", "/timeouts", { script: 30000, pageLoad: 60000 });
  }

  async newPage() {
    // One page at a time: a page left open (by a test that failed) is
    // replaced by the new one.
    this.page = new Page(this);
    return this.page;
  }

  // No second profile in one session; a test that wants an origin of its
  // own serves the site on a port of its own.
  async createBrowserContext() {
    return { newPage: () => this.newPage(), close: async () => { if (this.page) await this.page.close(); } };
  }

  async close() {
    try {
      if (this.session?.id) await this.session.raw("DELETE", `/session/${this.session.id}`);
    } catch {
      // The browser is gone already; the driver and the display are stopped below.
    }
    if (this.driver) await stop(this.driver);
    if (this.xvfb) await stop(this.xvfb);
  }
}
