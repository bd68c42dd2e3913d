// The game's own demo inside the page prints the same results as the desktop
// build's: every level's result line, the per-level table and the summary
// under it (the speed line aside, which measures the machine).
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';

import {TREE, load, openPage, sharedBrowser, waitStatus} from './lib/browser.mjs';

const SEED = 7;

// The desktop build: STAGESTRIKE_NATIVE, or the tree's build/ or build-ci/.
function nativeGame() {
  const candidates = [
    process.env.STAGESTRIKE_NATIVE,
    path.join(TREE, 'build', 'stagestrike'),
    path.join(TREE, 'build-ci', 'stagestrike'),
  ].filter(Boolean);
  const found = candidates.find((file) => fs.existsSync(file));
  if (!found) {
    throw new Error(
      `no desktop build to compare with (looked for ${candidates.join(', ')}): ` +
        'build it with cmake, or name it in STAGESTRIKE_NATIVE',
    );
  }
  return found;
}

// Where a demo that keeps its files says they are: the page keeps them in
// its lasting folder, the desktop's demo (without --data-dir) in none.
const KEPT_FILES = /^(save database|analytics event log|game log):\s/;

// The lines both builds must agree on.
export function results(text) {
  const lines = text.split('\n').map((line) => line.replace(/\s+$/, ''));
  const header = lines.findIndex((line) => /^level\s+result\s/.test(line));
  const levelLines = lines.filter((line, i) => (header < 0 || i < header) && /^Level\d+\s+(won|lost)\b/.test(line));
  const table = header < 0 ? [] : lines.slice(header).filter((line) => line !== '' && !line.startsWith('speed:') && !KEPT_FILES.test(line));
  return {levelLines, table};
}

const shared = sharedBrowser();

test(`the page's demo (levels 1-12, seed ${SEED}) prints the desktop's results`, async () => {
  const game = nativeGame();
  const native = spawnSync(game, ['--quiet', 'demo', '--seed', String(SEED)], {encoding: 'utf8', timeout: 600000});
  assert.equal(native.status, 0, `${game} demo failed: ${native.stderr}`);
  const expected = results(native.stdout);
  assert.equal(expected.levelLines.length, 12, 'the desktop demo printed no result for every level');
  assert.ok(expected.table.length > 12, 'the desktop demo printed no table');

  const page = await openPage(shared.browser);
  await load(page, `?demo&levels=1-12&seed=${SEED}`);
  const done = await waitStatus(page, 'demo-done', {timeout: 900000});
  assert.equal(done.detail, '0', 'the demo in the page ended with an error');
  const printed = (await page.evaluate(() => window.stagestrike.output)).join('\n');
  const got = results(printed);
  assert.ok(printed.split('\n').some((line) => line.startsWith('speed:')), 'the page printed no speed line');

  const differences = [];
  const compare = (name, want, have) => {
    for (let i = 0; i < Math.max(want.length, have.length); i++) {
      if (want[i] !== have[i]) differences.push(`${name} line ${i + 1}:\n  desktop: ${want[i]}\n  page:    ${have[i]}`);
    }
  };
  compare('result', expected.levelLines, got.levelLines);
  compare('table', expected.table, got.table);
  assert.deepEqual(differences, [], 'the page and the desktop differ:\n' + differences.join('\n'));
  assert.deepEqual(page.stagestrikeLog.errors, [], 'console errors');
  await page.close();
});
