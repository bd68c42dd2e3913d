// The page boots to the menu with nothing wrong in the console, and a
// screenshot shows the menu.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';

import {OUT, load, openPage, sharedBrowser, sleep, waitStatus} from './lib/browser.mjs';
import {decodePng, meanDifference} from './lib/png.mjs';

const shared = sharedBrowser();

test('boots to the menu with no error in the console, and shows it', async () => {
  const page = await openPage(shared.browser);
  await load(page);
  const boot = await waitStatus(page, 'boot', {timeout: 90000});
  const menu = await waitStatus(page, 'scene', {match: (detail) => detail === 'menu', timeout: 90000});
  const first = await waitStatus(page, 'first-frame', {timeout: 90000});
  assert.ok(boot.index < first.index && menu.index < first.index, 'the engine and the menu come before its first frame');
  // A few frames of the menu, then the picture.
  await sleep(1500);
  assert.equal(await page.$eval('#loading', (element) => element.hidden), true, 'the loading screen stays up');
  const file = path.join(OUT, 'screenshots', 'menu.png');
  fs.mkdirSync(path.dirname(file), {recursive: true});
  const shot = await page.screenshot({path: file});
  const picture = decodePng(shot);
  assert.deepEqual([picture.width, picture.height], [1280, 720]);
  // Not one flat colour: the menu's title and buttons are drawn. The title
  // band against the bottom band of the empty menu background differs.
  const flat = {...picture, pixels: Buffer.alloc(picture.pixels.length)};
  for (let i = 0; i < flat.pixels.length; i += 4) picture.pixels.copy(flat.pixels, i, 0, 4);
  assert.ok(meanDifference(picture, flat) > 1, 'the screenshot is one flat colour');
  // The Play button (the middle of the screen) is drawn on top of the menu.
  const play = {x: 540, y: 330, width: 200, height: 70};
  assert.ok(meanDifference(picture, flat, play) > 5, 'nothing is drawn where Play should be');
  assert.deepEqual(page.stagestrikeLog.errors, [], 'console errors');
  await page.close();
});
