// The game by touch, through the DevTools protocol's touch input: Play
// leads a new player into Level1, two fingers work both sticks at once, and
// the pause control, the pause panel's buttons and the back gesture answer.
// The level is drawn from above (view=top), the camera over the player: with
// nobody touching, the picture stands nearly still, so what moves on it is
// what the player did.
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
// The level left and right of the player, between the HUD's top row and the
// sticks; and the player, in the middle.
const LEFT = [360, 165, 450, 375];
const RIGHT = [1110, 165, 450, 375];
const PLAYER = [885, 465, 150, 150];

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
  await load(page, '?view=top');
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
  const idle = (region) => meanDifference(idleStart, idleEnd, area(region));

  const move = centreOf(VIEW, MOVE_STICK);
  const aim = centreOf(VIEW, AIM_STICK);
  const reach = fromReference(VIEW, 120, 120).x;
  // Both thumbs down: walk up the screen, aim to the right.
  await touch.down(1, {x: move.x, y: move.y - reach});
  await touch.down(2, {x: aim.x + reach, y: aim.y});
  await sleep(300);
  const held = await picture(page);
  for (let step = 1; step <= 10; step++) {
    await touch.move(1, {x: move.x + step * 0.5, y: move.y - reach});
    await sleep(70);
  }
  const walked = await picture(page);
  // The move thumb lifts; the aim thumb swings from the right to the left.
  await touch.up(1);
  await sleep(300);
  const standing = await picture(page);
  for (let step = 1; step <= 10; step++) {
    const angle = (step / 10) * Math.PI;
    await touch.move(2, {x: aim.x + reach * Math.cos(angle), y: aim.y - reach * Math.sin(angle)});
    await sleep(40);
  }
  await sleep(300);
  const turned = await picture(page);
  await touch.up(2);

  const changed = (name, value, still, margin) =>
    assert.ok(value > 4 * still + margin, `${name} (${value.toFixed(2)} against ${still.toFixed(2)} untouched)`);
  // Both sticks show their thumb in the same picture.
  changed('the move stick shows no thumb', meanDifference(idleEnd, held, area(MOVE_STICK)), idle(MOVE_STICK), 1);
  changed('the aim stick shows no thumb', meanDifference(idleEnd, held, area(AIM_STICK)), idle(AIM_STICK), 1);
  // Walking with both thumbs down: the level slides past on both sides.
  changed('the level did not move past the player', meanDifference(held, walked, area(LEFT)), idle(LEFT), 0.2);
  changed('the level did not move past the player', meanDifference(held, walked, area(RIGHT)), idle(RIGHT), 0.2);
  // Aiming alone: the player turns where it stands.
  changed('the player did not turn', meanDifference(standing, turned, area(PLAYER)), idle(PLAYER), 0.3);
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
