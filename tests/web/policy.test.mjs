// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The page's content security policy, as it is served: scripts only from the
// page's own files and its own inline scripts, each by its hash, never any
// inline script or eval; and the game loaded and played under it in
// Chromium, Firefox ESR and WebKit with nothing refused, while a script put
// in the page by another hand is.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import * as S from "./support.mjs";

let site;
before(async () => {
  site = await S.serveSite();
});
after(async () => {
  await site?.close();
});

const hashSource = (text) => `'sha256-${createHash("sha256").update(text, "utf8").digest("base64")}'`;

// A policy's directives: name → its sources (keywords in lower case).
function directives(policy) {
  return new Map(policy.split(";").map((d) => d.trim().split(/\s+/)).filter((d) => d[0])
    .map(([name, ...sources]) => [name.toLowerCase(),
      sources.map((s) => (/^'sha256-/i.test(s) ? s : s.toLowerCase()))]));
}

// A script element that a browser runs: no type, a JavaScript type, or a
// module (not data such as JSON).
const runs = (type) => type === null ||
  /^\s*(|module|importmap|(text|application)\/(x-)?(java|ecma)script)\s*$/i.test(type);

// Every refusal the page meets, recorded from before its own scripts run.
function recordRefusals() {
  window.refused = [];
  document.addEventListener("securitypolicyviolation", (e) => {
    window.refused.push(`${e.effectiveDirective} refused ${e.blockedURI} at ${e.sourceFile}:${e.lineNumber}`);
  });
}

describe("the page's content security policy", () => {
  test("names each of the page's inline scripts by its hash, and lets no other inline script or eval run",
    async () => {
      const browser = await S.launch("chromium");
      try {
        // The page as Chromium reads it, none of its scripts run.
        const page = await browser.newPage();
        await page.setJavaScriptEnabled(false);
        await page.goto(site.url);
        const served = await page.evaluate(() => {
          const policies = Array.from(document.querySelectorAll('meta[http-equiv="Content-Security-Policy" i]'));
          const governed = Array.from(document.querySelectorAll("script, style, link"));
          return {
            policies: policies.map((m) => m.content),
            first: policies.length > 0 && governed.every((el) =>
              policies[0].compareDocumentPosition(el) & Node.DOCUMENT_POSITION_FOLLOWING),
            scripts: Array.from(document.scripts).filter((s) => !s.hasAttribute("src"))
              .map((s) => ({ type: s.getAttribute("type"), text: s.text })),
          };
        });
        assert.equal(served.policies.length, 1, "one policy in the page");
        assert.ok(served.first, "a script, style or link before the policy, which does not govern it");
        const policy = directives(served.policies[0]);
        assert.deepEqual(policy.get("default-src"), ["'none'"]);
        for (const [name, sources] of policy) {
          if (!/^(script-src|default-src)/.test(name)) continue;
          for (const unsafe of ["'unsafe-inline'", "'unsafe-eval'", "'unsafe-hashes'", "*", "data:", "blob:"]) {
            assert.ok(!sources.includes(unsafe), `${name} allows ${unsafe}`);
          }
        }
        const inline = served.scripts.filter((s) => runs(s.type)).map((s) => hashSource(s.text));
        assert.ok(inline.length > 0, "the page's first frame has an inline script");
        assert.ok(policy.has("script-src"), "no script-src: default-src runs no script");
        const named = policy.get("script-src").filter((s) => s.startsWith("'sha256-"));
        assert.deepEqual(new Set(named), new Set(inline),
          "script-src names other hashes than those of the page's inline scripts");
      } finally {
        await browser.close();
      }
    });

  for (const browserName of S.ENGINES) {
    test(`${browserName}: the game loads and plays with nothing refused; a stranger's inline script is refused`,
      async () => {
        const browser = await S.launch(browserName);
        try {
          // Chromium tells its console of a refusal too (Firefox's and
          // WebKit's drivers pass it on to no one).
          const said = [];
          let opened;
          const page = await S.openGame(browser, site.url, S.DEVICES.desktop, async (p) => {
            opened = p;
            p.on?.("console", (m) => {
              if (/content.security.policy/i.test(m.text())) said.push(m.text());
            });
            await p.evaluateOnNewDocument(recordRefusals);
          }).catch(async (error) => {
            const refused = await opened?.evaluate(() => window.refused).catch(() => "unknown");
            throw new Error(`the game never got ready; refused: ${JSON.stringify(refused)}`, { cause: error });
          });
          let info = await S.readPage(page);
          info = await S.moveBox(page, "mouse", S.topBox(info.shown, "tray"), "leftPan");
          info = await S.moveBox(page, "mouse", S.topBox(info.shown, "tray"), "rightPan");
          await S.pressButton(page, "mouse", "Command1");
          await S.waitFor(page, "the weighing", (i) => i.controls.Command1.disabled);
          // The pictures asked for once the board is idle, and the service
          // worker, which fetches every file of the site.
          await page.waitForFunction(() => document.querySelector("img[data-srcset]") === null,
            { timeout: 10000 });
          await S.pictureDrawn(page);
          await page.evaluate(async () => {
            await navigator.serviceWorker.ready;
          });
          assert.deepEqual(await page.evaluate(() => window.refused), []);
          assert.deepEqual(said, []);

          await page.evaluate(() => {
            const script = document.createElement("script");
            script.textContent = "window.ranAnyway = true;";
            document.body.append(script);
          });
          await page.waitForFunction(() => window.refused.length > 0, { timeout: 5000 });
          assert.equal(await page.evaluate(() => window.ranAnyway ?? false), false);
          assert.match((await page.evaluate(() => window.refused)).join("\n"), /^script-src/);
        } finally {
          await browser.close();
        }
      });
  }
});
