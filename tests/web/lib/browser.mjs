// Debian's Chromium driven through puppeteer-core, and what every browser
// test of the page needs: the site's address, a page that keeps its console,
// waits on the game's status reports, touches through the DevTools
// protocol, and the interface's layout mapped onto the page.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before} from 'node:test';
import {fileURLToPath} from 'node:url';

import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const TREE = process.env.STAGESTRIKE_TREE || path.resolve(here, '..', '..', '..');
export const SITE = process.env.STAGESTRIKE_SITE || path.join(TREE, 'build-web', 'site');
export const OUT = path.join(TREE, 'build-web');

// The page's address, from run.sh's server.
export function siteUrl(query = '') {
  const base = process.env.STAGESTRIKE_URL;
  if (!base) throw new Error('STAGESTRIKE_URL is not set: run the tests through tests/web/run.sh');
  return new URL('index.html' + query, base).href;
}

// Chromium, headless, its sandbox off as root (the container has no user
// namespaces for it), WebGL 2 through SwiftShader where no GPU answers, and
// sound held until a gesture as on a phone.
export async function launch({userDataDir} = {}) {
  const args = [
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--ignore-gpu-blocklist',
    '--autoplay-policy=user-gesture-required',
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    userDataDir,
    protocolTimeout: 300000,
  });
}

export function temporaryProfile() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'stagestrike-profile-'));
}

// Chromium's own notes in the console, not the page's errors: after a
// multi-finger sequence of the protocol's synthetic touches it sometimes
// sends the next touchstart as not cancelable, and says so when SDL's
// handler still asks to cancel it (the game gets the touch all the same).
const BROWSER_NOTES = [/^Ignored attempt to cancel a touch\w+ event with cancelable=false/];

// A new page at 1280 × 720 (or `viewport`) that records its console.
export async function openPage(browser, {viewport, beforeLoad} = {}) {
  const page = await browser.newPage();
  await page.setViewport({width: 1280, height: 720, deviceScaleFactor: 1, ...viewport});
  const log = {console: [], errors: []};
  page.on('console', (message) => {
    const line = {type: message.type(), text: message.text()};
    log.console.push(line);
    if (line.type === 'error' && !BROWSER_NOTES.some((note) => note.test(line.text))) log.errors.push(line.text);
  });
  page.on('pageerror', (error) => log.errors.push('page error: ' + error.message));
  page.on('requestfailed', (request) => {
    const reason = request.failure() ? request.failure().errorText : 'failed';
    // A request the test server holds open and the page then drops is no fault of the page.
    if (!reason.includes('ERR_ABORTED')) log.errors.push(`request failed: ${request.url()} ${reason}`);
  });
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  page.stagestrikeLog = log;
  return page;
}

export async function load(page, query = '') {
  await page.goto(siteUrl(query), {waitUntil: 'load', timeout: 120000});
}

// The statuses the game has sent so far.
export async function statuses(page) {
  return page.evaluate(() => (window.stagestrike ? window.stagestrike.statuses : []));
}

// Waits until the game has sent status `name` (with a detail that `match`
// accepts, when given) as its `after`-th or later report; returns it.
export async function waitStatus(page, name, {match, after = 0, timeout = 60000} = {}) {
  const matchSource = match ? match.toString() : null;
  try {
    const handle = await page.waitForFunction(
      (wanted, from, source) => {
        const list = window.stagestrike ? window.stagestrike.statuses : [];
        const accepts = source ? (0, eval)('(' + source + ')') : () => true;
        for (let i = from; i < list.length; i++) {
          if (list[i].name === wanted && accepts(list[i].detail)) return {index: i, ...list[i]};
          // The game's run has ended on an error: nothing more will come.
          if (list[i].name === 'error') return {index: i, ...list[i], ended: true};
        }
        return null;
      },
      {timeout, polling: 50},
      name,
      after,
      matchSource,
    );
    const found = await handle.jsonValue();
    if (found.ended) throw new Error(`the game stopped before "${name}": ${found.detail}`);
    return found;
  } catch (error) {
    if (error.message.startsWith('the game stopped')) throw error;
    const seen = (await statuses(page).catch(() => [])).map((s) => `${s.name}(${s.detail})`);
    const errors = page.stagestrikeLog ? page.stagestrikeLog.errors : [];
    throw new Error(
      `no "${name}" status within ${timeout} ms; the game sent: ${seen.join(', ') || 'nothing'}` +
        (errors.length ? `; console errors: ${errors.slice(0, 5).join(' | ')}` : ''),
    );
  }
}

export function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// ---- Touch through the DevTools protocol -----------------------------------

// The interface is laid out on a 1920 × 1080 canvas scaled to fit the
// window; at 16:9 a reference point maps straight onto the page.
export function fromReference(viewport, x, y) {
  const scale = Math.min(viewport.width / 1920, viewport.height / 1080);
  return {x: x * scale, y: y * scale};
}

// The centre of a reference rectangle, on the page.
export function centreOf(viewport, [x, y, width, height]) {
  return fromReference(viewport, x + width / 2, y + height / 2);
}

export class Touch {
  constructor(client) {
    this.client = client;
    this.points = new Map();
  }

  static async on(page) {
    return new Touch(await page.createCDPSession());
  }

  list() {
    return [...this.points.entries()].map(([id, at]) => ({x: at.x, y: at.y, id, radiusX: 4, radiusY: 4, force: 1}));
  }

  async down(id, at) {
    this.points.set(id, at);
    await this.client.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: this.list()});
  }

  async move(id, at) {
    this.points.set(id, at);
    await this.client.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: this.list()});
  }

  // Chromium's touchEnd lifts the points it is given, so one finger can
  // leave while the others stay; the last one leaves with an empty list,
  // which ends the touch sequence (otherwise the next touch counts as part
  // of it, and the page may not cancel it).
  async up(id) {
    const at = this.points.get(id);
    this.points.delete(id);
    const lifted = this.points.size === 0 ? [] : [{x: at.x, y: at.y, id, radiusX: 4, radiusY: 4, force: 1}];
    await this.client.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: lifted});
  }

  async tap(at, holdMs = 80) {
    await this.down(100, at);
    await sleep(holdMs);
    await this.up(100);
  }
}

// One browser for the tests of a file (or suite): started before the first,
// closed after the last. Its `browser` is set once started.
export function sharedBrowser() {
  const shared = {browser: null};
  before(async () => {
    shared.browser = await launch();
  });
  after(async () => {
    if (shared.browser) await shared.browser.close();
  });
  return shared;
}
