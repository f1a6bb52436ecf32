// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The page as Lighthouse judges it in Debian's Chromium, as a phone (its
// mobile preset) and as a computer (its desktop preset): accessibility, best
// practices and what search engines read. Every audit that applies passes;
// none is turned off. How fast the page is belongs to the bench
// (bench/web.sh), not here.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import * as S from "./support.mjs";

const CATEGORIES = ["accessibility", "best-practices", "seo"];
// Audits that pass or fail nothing: checks left to a person, figures given
// for information, and rules the page gives no occasion for.
const UNSCORED = new Set(["manual", "informative", "notApplicable"]);

// What a failing audit found, for a person to read.
function describeAudit(audit) {
  const lines = [`${audit.id} (score ${audit.score}): ${audit.title}`];
  if (audit.displayValue) lines.push(`  ${audit.displayValue}`);
  if (audit.explanation) lines.push(`  ${audit.explanation}`);
  for (const item of audit.details?.items ?? []) {
    const node = item.node ?? {};
    const what = [node.selector, node.snippet, node.explanation, item.url,
      item.displayedSize && `shown ${item.displayedSize}, file ${item.actualSize}, wanted ${item.expectedSize}`,
      item.description]
      .filter(Boolean)
      .join("\n    ");
    lines.push(`  - ${what || JSON.stringify(item)}`);
  }
  return lines.join("\n");
}

let site;
let lighthouse;
before(async () => {
  site = await S.serveSite();
  lighthouse = await S.startLighthouse();
});
after(async () => {
  await lighthouse?.close();
  await site?.close();
});

describe("Lighthouse", () => {
  for (const preset of ["mobile", "desktop"]) {
    test(`passes every audit that applies, as a ${preset}`, { timeout: 300000 }, async (t) => {
      const { lhr, report } = await lighthouse.run(site.url, preset, CATEGORIES);
      // The whole report, for a look later (Lighthouse's viewer reads it).
      fs.mkdirSync(S.SHOTS, { recursive: true });
      fs.writeFileSync(path.join(S.SHOTS, `lighthouse-${preset}.json`), report);
      assert.equal(lhr.runtimeError, undefined, `Lighthouse could not run: ${JSON.stringify(lhr.runtimeError)}`);
      for (const warning of lhr.runWarnings) t.diagnostic(`Lighthouse warns: ${warning}`);

      const failing = [];
      let applied = 0;
      for (const id of CATEGORIES) {
        const category = lhr.categories[id];
        assert.ok(category, `no ${id} category in the report`);
        t.diagnostic(`${id}: ${category.score}`);
        for (const ref of category.auditRefs) {
          const audit = lhr.audits[ref.id];
          if (UNSCORED.has(audit.scoreDisplayMode)) continue;
          applied++;
          if (audit.score !== 1) failing.push(audit);
        }
      }
      // Lighthouse judged the page, not an empty document.
      assert.ok(applied >= 30, `only ${applied} audits applied`);
      assert.equal(lhr.finalDisplayedUrl, site.url);
      assert.deepEqual(failing.map((a) => a.id), [],
        `as a ${preset}, Lighthouse fails:\n${failing.map(describeAudit).join("\n")}`);
    });
  }
});
