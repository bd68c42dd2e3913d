// The game by touch, through the DevTools protocol's touch input: Play
// leads a new player into Level1, two fingers work both sticks at once, and
// the pause control, the pause panel's buttons and the back gesture answer.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {Touch, centreOf, fromReference, launch, load, openPage, sleep, waitStatus} from './lib/browser.mjs';
import {decodePng, meanDifference} from './lib/png.mjs';

const VIEW = {width: 1280, height: 720, hasTouch: true};

// The interface's controls on its 1920 × 1080 layout: x, y, width, height.
const PLAY = [810, 495, 300, 105];
const MOVE_STICK = [40, 740, 320, 320];
const AIM_STICK = [1560, 740, 320, 320];
const PAUSE = [1770, 30, 120, 120];
const RESUME = [585 + 195, 240 + 210, 360, 105];
const STAGE_SELECT = [585 + 195, 240 + 360, 360, 105];
const TIMER = [880, 30, 160, 60];
// The world between the HUD's top row and the sticks.
const WORLD = [420, 160, 1080, 560];

function area([x, y, width, height]) {
  const from = fromReference(VIEW, x, y);
  const to = fromReference(VIEW, x + width, y + height);
  return {x: from.x, y: from.y, width: to.x - from.x, height: to.y - from.y};
}

async function picture(page) {
  return decodePng(await page.screenshot());
}

// How much a region changes over `ms` while nothing touches the screen.
async function stillChange(page, region, ms = 1500) {
  const first = await picture(page);
  await sleep(ms);
  return meanDifference(first, await picture(page), area(region));
}

let browser;
let page;
let touch;

before(async () => {
  browser = await launch();
  page = await openPage(browser, {viewport: VIEW});
  touch = await Touch.on(page);
  await load(page);
  await waitStatus(page, 'first-frame', {timeout: 90000});
  await sleep(500);
});

after(async () => {
  await browser.close();
});

test('a tap on Play takes a new player into Level1', async () => {
  await touch.tap(centreOf(VIEW, PLAY));
  await waitStatus(page, 'scene', {match: (scene) => scene === 'Level1', timeout: 60000});
  // The level's first frames, and its HUD.
  await sleep(2500);
});

test('two fingers move and aim at once', async () => {
  const idleStart = await picture(page);
  await sleep(1000);
  const idleEnd = await picture(page);

  const move = centreOf(VIEW, MOVE_STICK);
  const aim = centreOf(VIEW, AIM_STICK);
  const reach = fromReference(VIEW, 120, 120).x;
  await touch.down(1, {x: move.x, y: move.y - reach});
  await touch.down(2, {x: aim.x + reach, y: aim.y});
  await sleep(150);
  const held = await picture(page);
  // Walk forward and sweep the aim round while both fingers stay down.
  for (let step = 0; step < 20; step++) {
    const angle = (step / 20) * Math.PI;
    await touch.move(1, {x: move.x + reach * 0.3 * Math.sin(angle), y: move.y - reach});
    await touch.move(2, {x: aim.x + reach * Math.cos(angle), y: aim.y - reach * Math.sin(angle)});
    await sleep(50);
  }
  const heldLater = await picture(page);
  await touch.up(2);
  await touch.up(1);

  // Both sticks show a finger in the same picture.
  for (const [name, stick] of [['move', MOVE_STICK], ['aim', AIM_STICK]]) {
    const idle = meanDifference(idleStart, idleEnd, area(stick));
    const touched = meanDifference(idleEnd, held, area(stick));
    assert.ok(touched > 2 * idle + 1, `the ${name} stick shows no finger (${touched.toFixed(2)} against ${idle.toFixed(2)} idle)`);
  }
  // The player walks and turns: the view of the world changes far more than
  // it does while nobody touches it.
  const idleWorld = meanDifference(idleStart, idleEnd, area(WORLD));
  const heldWorld = meanDifference(held, heldLater, area(WORLD));
  assert.ok(
    heldWorld > 2 * idleWorld + 1,
    `the view hardly changed while moving and aiming (${heldWorld.toFixed(2)} against ${idleWorld.toFixed(2)} idle)`,
  );
});

test("the pause control, the pause panel's buttons and the back gesture answer", async () => {
  // The level's clock runs while playing...
  const running = await stillChange(page, TIMER);
  assert.ok(running > 0.5, `the level's clock does not run (${running.toFixed(2)})`);

  // ...and stands still behind the pause panel.
  await touch.tap(centreOf(VIEW, PAUSE));
  await sleep(500);
  const paused = await stillChange(page, TIMER);
  assert.ok(running > 3 * paused + 0.5, `the pause control did not stop the clock (${paused.toFixed(2)} paused, ${running.toFixed(2)} running)`);

  await touch.tap(centreOf(VIEW, RESUME));
  await sleep(500);
  const resumed = await stillChange(page, TIMER);
  assert.ok(resumed > 3 * paused + 0.5, `Resume did not start the clock again (${resumed.toFixed(2)})`);

  // The back gesture pauses again, and the panel's other button leaves.
  const before = (await page.evaluate(() => window.stagestrike.statuses.length));
  await page.evaluate(() => history.back());
  await sleep(500);
  const backPaused = await stillChange(page, TIMER);
  assert.ok(resumed > 3 * backPaused + 0.5, `the back gesture did not pause (${backPaused.toFixed(2)})`);
  await touch.tap(centreOf(VIEW, STAGE_SELECT));
  await waitStatus(page, 'scene', {match: (scene) => scene === 'Lvl_Select', after: before, timeout: 60000});
  assert.match(page.url(), /index\.html/, 'the back gesture left the page');
  assert.deepEqual(page.stagestrikeLog.errors, [], 'console errors');
});
