// The page around the game: the message where WebGL 2 is missing, the
// "turn your phone" screen, the canvas in device pixels, sound unlocked by
// the first touch, the browser's back gesture as the game's back key, and
// the event log's download.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {describe, test} from 'node:test';

import {SITE, Touch, load, openPage, sharedBrowser, sleep, waitStatus} from './lib/browser.mjs';

describe('the page shell', () => {
  const shared = sharedBrowser();

  test('says WebGL 2 is missing and loads nothing of the game', async () => {
    const page = await openPage(shared.browser, {
      beforeLoad: () => {
        const original = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === 'webgl2' ? null : original.call(this, kind, ...rest);
        };
      },
    });
    const requested = [];
    page.on('request', (request) => requested.push(new URL(request.url()).pathname));
    await load(page);
    await page.waitForSelector('#no-webgl:not([hidden])', {timeout: 10000});
    const message = await page.$eval('#no-webgl', (element) => element.textContent);
    assert.match(message, /WebGL 2/);
    assert.equal(await page.$eval('#loading', (element) => element.hidden), true);
    await sleep(500);
    const game = requested.filter((file) => /stagestrike\.(js|wasm|data)$/.test(file));
    assert.deepEqual(game, [], 'the game was fetched although it cannot run');
    await page.close();
  });

  test('fills the loading bar as the files come, then shows the game', async () => {
    const page = await openPage(shared.browser, {
      beforeLoad: () => {
        window.barValues = [];
        const sample = () => {
          const bar = document.querySelector('#loading .bar');
          const loading = document.getElementById('loading');
          if (bar && loading && !loading.hidden) {
            const value = Number(bar.getAttribute('aria-valuenow'));
            if (window.barValues[window.barValues.length - 1] !== value) window.barValues.push(value);
          }
        };
        setInterval(sample, 5);
      },
    });
    // A slow line, so that the download takes a while.
    const client = await page.createCDPSession();
    const site = fs.statSync(path.join(SITE, 'stagestrike.wasm')).size + fs.statSync(path.join(SITE, 'stagestrike.data')).size;
    await client.send('Network.emulateNetworkConditions', {
      offline: false,
      latency: 20,
      downloadThroughput: site / 2.5,
      uploadThroughput: 1e6,
    });
    await load(page);
    await waitStatus(page, 'first-frame', {timeout: 120000});
    const values = await page.evaluate(() => window.barValues);
    assert.ok(values.filter((value) => value > 0 && value < 100).length >= 5, `the bar hardly moved: ${values}`);
    for (let i = 1; i < values.length; i++) assert.ok(values[i] >= values[i - 1], `the bar went back: ${values}`);
    assert.equal(values[values.length - 1], 100, `the bar never filled: ${values}`);
    assert.equal(await page.$eval('#loading', (element) => element.hidden), true);
    await page.close();
  });

  test("shows why the game stopped, in the game's words", async () => {
    const page = await openPage(shared.browser);
    await load(page, '?frobnicate=1');
    await page.waitForSelector('#failed:not([hidden])', {timeout: 90000});
    const reason = await page.$eval('#failed-text', (element) => element.textContent);
    assert.match(reason, /frobnicate/);
    assert.equal(await page.$eval('#loading', (element) => element.hidden), true);
    await page.close();
  });

  test('asks for landscape on a phone held upright, and only there', async () => {
    const cases = [
      {viewport: {width: 412, height: 860, isMobile: true, hasTouch: true, deviceScaleFactor: 2.6}, turn: true},
      {viewport: {width: 860, height: 412, isMobile: true, hasTouch: true, deviceScaleFactor: 2.6}, turn: false},
      {viewport: {width: 720, height: 1000}, turn: false}, // an upright desktop window: no touch
    ];
    for (const {viewport, turn} of cases) {
      const page = await openPage(shared.browser, {viewport});
      await load(page);
      await sleep(300);
      const shown = await page.$eval('#turn', (element) => !element.hidden);
      assert.equal(shown, turn, `${viewport.width}×${viewport.height}`);
      if (turn) {
        // Turning the phone takes the screen away.
        await page.setViewport({...viewport, width: viewport.height, height: viewport.width});
        await page.waitForSelector('#turn[hidden]', {timeout: 5000});
      }
      await page.close();
    }
  });

  test('draws in device pixels, unlocks sound with the first touch and stops it in the background', async () => {
    const page = await openPage(shared.browser, {viewport: {width: 960, height: 540, deviceScaleFactor: 2, hasTouch: true}});
    await load(page);
    await waitStatus(page, 'first-frame', {timeout: 90000});
    await sleep(500);
    const size = await page.$eval('#canvas', (canvas) => ({
      width: canvas.width,
      height: canvas.height,
      cssWidth: canvas.clientWidth,
      cssHeight: canvas.clientHeight,
    }));
    assert.deepEqual(size, {width: 1920, height: 1080, cssWidth: 960, cssHeight: 540});
    assert.equal(await page.$eval('#loading', (element) => element.hidden), true);

    // Headless Chromium lets sound start unasked; a phone's browser holds it
    // until a touch, as here.
    const opened = await page.evaluate(async () => {
      const contexts = window.stagestrike.audioContexts;
      await Promise.all(contexts.map((context) => context.suspend()));
      return contexts.map((context) => context.state);
    });
    assert.ok(opened.length > 0, 'the game opened no sound');
    assert.ok(opened.every((state) => state === 'suspended'), `sound before the touch: ${opened}`);
    const touch = await Touch.on(page);
    // A spot with no control on the menu: the touch only unlocks.
    await touch.tap({x: 40, y: 270});
    const allAre = (state) =>
      page.waitForFunction(
        (wanted) => window.stagestrike.audioContexts.every((context) => context.state === wanted),
        {timeout: 5000},
        state,
      );
    await allAre('running');
    // Another tab in front: the game's sound stops, and comes back with it.
    const other = await shared.browser.newPage();
    await other.bringToFront();
    await allAre('suspended');
    await page.bringToFront();
    await allAre('running');
    await other.close();
    await page.close();
  });

  test('neither scrolls, zooms nor opens a menu under the fingers', async () => {
    const page = await openPage(shared.browser, {
      viewport: {width: 860, height: 412, isMobile: true, hasTouch: true, deviceScaleFactor: 2},
      beforeLoad: () => {
        window.unprevented = [];
        for (const type of ['touchstart', 'touchmove', 'touchend', 'contextmenu']) {
          // Heard last, on the way back up: the canvas has had its say.
          window.addEventListener(type, (event) => {
            // (A touch the browser will not let be cancelled is no fault of the page.)
            if (event.target.id === 'canvas' && event.cancelable && !event.defaultPrevented) window.unprevented.push(type);
          });
        }
      },
    });
    await load(page);
    await waitStatus(page, 'first-frame', {timeout: 90000});
    const client = await page.createCDPSession();
    const touch = new Touch(client);
    await touch.down(1, {x: 430, y: 300});
    for (let y = 300; y > 60; y -= 40) await touch.move(1, {x: 430, y});
    await touch.up(1);
    await client.send('Input.synthesizePinchGesture', {x: 430, y: 206, scaleFactor: 2.5, gestureSourceType: 'touch'});
    // A long press, which would open the page's menu.
    await touch.down(2, {x: 300, y: 200});
    await sleep(1200);
    await touch.up(2);
    await page.evaluate(() =>
      document.getElementById('canvas').dispatchEvent(new MouseEvent('contextmenu', {bubbles: true, cancelable: true})),
    );
    const still = await page.evaluate(() => ({
      scrollX: window.scrollX,
      scrollY: window.scrollY,
      scale: window.visualViewport ? window.visualViewport.scale : 1,
      unprevented: window.unprevented,
    }));
    assert.deepEqual(still, {scrollX: 0, scrollY: 0, scale: 1, unprevented: []});
    await page.close();
  });

  test('goes full screen on the first tap of a touch screen, not on a click', async () => {
    for (const how of ['click', 'tap']) {
      const page = await openPage(shared.browser, {viewport: {width: 1280, height: 720, hasTouch: how === 'tap'}});
      await load(page);
      await waitStatus(page, 'first-frame', {timeout: 90000});
      if (how === 'tap') await (await Touch.on(page)).tap({x: 40, y: 300});
      else await page.mouse.click(40, 300);
      await sleep(500);
      const state = await page.evaluate(() => ({
        full: document.fullscreenElement === document.documentElement,
        asked: window.stagestrike.fullscreen,
        lock: window.stagestrike.orientationLock,
      }));
      if (how === 'tap') {
        assert.equal(state.full, true, `no full screen after a tap: ${JSON.stringify(state)}`);
        // Landscape was asked for: locked, or the browser's reason why not.
        assert.equal(typeof state.lock, 'string', `landscape never asked for: ${JSON.stringify(state)}`);
      } else {
        assert.deepEqual(state, {full: false, asked: null, lock: null});
      }
      await page.close();
    }
  });

  test("turns the browser's back gesture into the game's back key, again and again", async () => {
    const page = await openPage(shared.browser, {
      beforeLoad: () => {
        window.backKeys = [];
        window.addEventListener('keydown', (event) => window.backKeys.push(event.keyCode), true);
      },
    });
    await load(page);
    await waitStatus(page, 'first-frame', {timeout: 90000});
    const entries = await page.evaluate(() => history.length);
    // The first gesture puts the extra history entry in front of the page.
    await page.mouse.click(20, 360);
    await page.waitForFunction((count) => history.length === count + 1, {timeout: 5000}, entries);
    for (let press = 1; press <= 2; press++) {
      await page.evaluate(() => history.back());
      await page.waitForFunction((count) => window.backKeys.filter((k) => k === 27).length === count, {timeout: 5000}, press);
    }
    // Still on the page, with its entry put back for the next press.
    assert.match(page.url(), /index\.html/);
    assert.equal(await page.evaluate(() => history.state && history.state.stagestrike), 'back');
    await page.close();
  });

  test('downloads the event log', async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'stagestrike-download-'));
    const page = await openPage(shared.browser);
    const client = await page.createCDPSession();
    await client.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder});
    await load(page);
    await waitStatus(page, 'first-frame', {timeout: 90000});
    // Play takes a new player into Level1, whose start is an event.
    await page.mouse.click(640, 365);
    await waitStatus(page, 'scene', {match: (scene) => scene === 'Level1', timeout: 60000});
    await page.waitForSelector('#event-log:not([hidden])', {timeout: 10000});
    await page.click('#event-log');
    const file = path.join(folder, 'stagestrike-events.jsonl');
    for (let i = 0; i < 100 && !fs.existsSync(file); i++) await sleep(100);
    assert.ok(fs.existsSync(file), 'no event log arrived');
    const lines = fs.readFileSync(file, 'utf8').split('\n').filter((line) => line !== '');
    assert.ok(lines.length > 0, 'the event log is empty');
    const events = lines.map((line) => JSON.parse(line));
    assert.ok(events.some((event) => event.event === 'Level1Started'), `no Level1Started event in ${lines}`);
    fs.rmSync(folder, {recursive: true, force: true});
    await page.close();
  });
});
