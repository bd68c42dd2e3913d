// A level won in the page keeps its stars: after a reload, and after the
// browser is closed and started again on the same profile.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {after, test} from 'node:test';

import {launch, load, openPage, sleep, statuses, temporaryProfile, waitStatus} from './lib/browser.mjs';

// A page that wins Level1 and saves it: the game's demo of that one level.
const WIN = process.env.STAGESTRIKE_WIN_QUERY || '?demo&levels=1-1&seed=7';

// Level `level`'s stars in the "stars" status: an object by scene name
// ({"Level1": 2}) or by number, or an array in level order.
export function starsOf(detail, level) {
  const data = JSON.parse(detail || '{}');
  const name = `Level${level}`;
  const pick = (value) => (typeof value === 'number' ? value : value && typeof value.stars === 'number' ? value.stars : 0);
  if (Array.isArray(data)) {
    const named = data.find((entry) => entry && (entry.level === level || entry.level === name || entry.scene === name));
    return pick(named !== undefined ? named : data[level - 1]);
  }
  const table = data && typeof data.stars === 'object' ? data.stars : data;
  return pick(table[name] !== undefined ? table[name] : table[String(level)]);
}

// Waits until the save has been quiet for `quietMs`: no "saved" report in
// that time, so every write the page made is acknowledged.
async function settled(page, quietMs = 2000, limitMs = 60000) {
  const start = Date.now();
  let count = -1;
  let since = Date.now();
  while (Date.now() - start < limitMs) {
    const saved = (await statuses(page)).filter((status) => status.name === 'saved').length;
    if (saved !== count) {
      count = saved;
      since = Date.now();
    } else if (Date.now() - since >= quietMs) {
      return count;
    }
    await sleep(200);
  }
  throw new Error('the save never settled');
}

const profile = temporaryProfile();
after(() => fs.rmSync(profile, {recursive: true, force: true}));

async function starsShown(browser, how) {
  const page = await openPage(browser);
  await load(page);
  if (how === 'reload') await page.reload({waitUntil: 'load'});
  const stars = await waitStatus(page, 'stars', {timeout: 90000});
  const errors = page.stagestrikeLog.errors;
  await page.close();
  assert.deepEqual(errors, [], 'console errors');
  return starsOf(stars.detail, 1);
}

test('the stars of a level won stay through a reload and a browser restart', async () => {
  let browser = await launch({userDataDir: profile});
  try {
    assert.equal(await starsShown(browser), 0, 'a new profile already has stars for Level1');

    const page = await openPage(browser);
    await load(page, WIN);
    const done = await waitStatus(page, 'demo-done', {timeout: 300000});
    assert.equal(done.detail, '0', 'the winning run ended with an error');
    const line = (await page.evaluate(() => window.stagestrike.output)).find((text) => /^Level1\s+won\b/.test(text));
    assert.ok(line, 'Level1 was not won');
    const won = Number(/(\d) star\(s\)/.exec(line)[1]);
    assert.ok(won >= 1 && won <= 3, line);
    const acknowledged = await settled(page);
    assert.ok(acknowledged > 0, 'no write was acknowledged by the save');
    await page.close();

    assert.equal(await starsShown(browser), won, 'the stars after loading the page again');
    assert.equal(await starsShown(browser, 'reload'), won, 'the stars after a reload');
    await browser.close();

    browser = await launch({userDataDir: profile});
    assert.equal(await starsShown(browser), won, 'the stars after the browser restarted');
  } finally {
    await browser.close();
  }
});
