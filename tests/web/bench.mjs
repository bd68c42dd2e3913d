#!/usr/bin/env node
// The page's benchmark, in Debian's headless Chromium on this machine:
//   - the site's files as sent gzipped (budget: 8 MB in all);
//   - the time from the page's load to the menu's first frame, cold, the
//     median of three loads (budget: 3 s);
//   - the bot fighting Level12 in the 3D view at 1280 × 720 (?bench=Level12):
//     the game's frame times, median and 99th percentile;
//   - the game's demo inside the page (?demo&levels=1-12&seed=7): its speed
//     as a multiple of real time.
// Prints a table, writes build-web/web-bench.json, and exits non-zero when a
// budget fails or a measure could not be taken. Run through
// `tests/web/run.sh --bench`, or alone (it then serves the site itself).
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {OUT, SITE, TREE, launch, load, openPage, waitStatus} from './lib/browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const SIZE_BUDGET = 8 * 1000 * 1000;
const FIRST_FRAME_BUDGET_MS = 3000;
const LOADS = 3;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function filesOf(folder, prefix = '') {
  const found = [];
  for (const entry of fs.readdirSync(folder, {withFileTypes: true})) {
    const relative = prefix + entry.name;
    if (entry.isDirectory()) found.push(...filesOf(path.join(folder, entry.name), relative + '/'));
    else if (entry.isFile()) found.push(relative);
  }
  return found.sort();
}

// The bytes the server sends for `file` to a browser that accepts gzip.
function sentBytes(base, file) {
  return new Promise((resolve, reject) => {
    const target = new URL(file.split('/').map(encodeURIComponent).join('/'), base);
    http
      .get(target, {headers: {'Accept-Encoding': 'gzip'}}, (response) => {
        let bytes = 0;
        response.on('data', (chunk) => (bytes += chunk.length));
        response.on('end', () => {
          if (response.statusCode !== 200) reject(new Error(`${file}: status ${response.statusCode}`));
          else resolve({bytes, gzip: response.headers['content-encoding'] === 'gzip'});
        });
      })
      .on('error', reject);
  });
}

async function sizes(base) {
  const files = [];
  for (const file of filesOf(SITE)) {
    const raw = fs.statSync(path.join(SITE, file)).size;
    const sent = await sentBytes(base, file);
    files.push({file, bytes: raw, sent: sent.bytes, gzip: sent.gzip});
  }
  const sent = files.reduce((sum, file) => sum + file.sent, 0);
  return {files, sent, budget: SIZE_BUDGET, ok: sent <= SIZE_BUDGET};
}

// Cold loads, each in a fresh browser context (no cache, no save).
async function firstFrame(browser) {
  const times = [];
  for (let i = 0; i < LOADS; i++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({width: 1280, height: 720});
    await load(page);
    const status = await waitStatus(page, 'first-frame', {timeout: 120000});
    times.push(status.time);
    await context.close();
  }
  const middle = median(times);
  return {loads_ms: times, median_ms: middle, budget_ms: FIRST_FRAME_BUDGET_MS, ok: middle <= FIRST_FRAME_BUDGET_MS};
}

function percentile(values, share) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))];
}

// The game's own figures (each frame's picture, the GL work included), and
// beside them the browser's pace: the gaps between its animation frames
// while the level was fought.
async function level12(browser) {
  const page = await openPage(browser, {
    viewport: {width: 1280, height: 720},
    beforeLoad: () => {
      window.frameTimes = [];
      const step = (time) => {
        window.frameTimes.push(time);
        requestAnimationFrame(step);
      };
      requestAnimationFrame(step);
    },
  });
  await load(page, '?bench=Level12');
  // The fight's first picture starts the browser's side of the count.
  const start = await waitStatus(page, 'first-frame', {timeout: 120000});
  const status = await waitStatus(page, 'bench', {timeout: 600000});
  const times = await page.evaluate(() => window.frameTimes);
  await page.close();
  const figures = JSON.parse(status.detail);
  for (const name of ['frames', 'median_ms', 'p99_ms']) {
    if (typeof figures[name] !== 'number') throw new Error(`the bench status has no number "${name}": ${status.detail}`);
  }
  const fought = times.filter((time) => time >= start.time && time <= status.time);
  const gaps = fought.slice(1).map((time, i) => time - fought[i]);
  if (gaps.length > 0) {
    figures.browser_frames = {frames: gaps.length, median_ms: median(gaps), p99_ms: percentile(gaps, 0.99)};
  }
  return figures;
}

async function demoSpeed(browser) {
  const page = await openPage(browser);
  const started = Date.now();
  await load(page, '?demo&levels=1-12&seed=7');
  const done = await waitStatus(page, 'demo-done', {timeout: 900000});
  const wall = (Date.now() - started) / 1000;
  const output = await page.evaluate(() => window.stagestrike.output);
  await page.close();
  if (done.detail !== '0') throw new Error(`the demo ended with ${done.detail}`);
  const line = output.find((text) => text.startsWith('speed:'));
  const speed = line && /([\d.]+)x real time/.exec(line);
  if (!speed) throw new Error('the demo printed no speed line');
  return {speed_x: Number(speed[1]), line, page_seconds: wall};
}

function megabytes(bytes) {
  return bytes < 100000 ? (bytes / 1000).toFixed(1) + ' kB' : (bytes / 1e6).toFixed(2) + ' MB';
}

function report(results) {
  const rows = [];
  const row = (measure, value, budget, ok) => rows.push([measure, value, budget, ok === undefined ? '' : ok ? 'ok' : 'OVER']);
  if (results.sizes) {
    for (const file of results.sizes.files) row(`  ${file.file}`, `${megabytes(file.sent)} (${megabytes(file.bytes)} raw)`, '', undefined);
    row('site as sent (gzip)', megabytes(results.sizes.sent), '≤ ' + megabytes(SIZE_BUDGET), results.sizes.ok);
  }
  if (results.first_frame) {
    const loads = results.first_frame.loads_ms.map((ms) => ms.toFixed(0)).join(', ');
    row('load to first frame (median)', `${results.first_frame.median_ms.toFixed(0)} ms (${loads})`, `≤ ${FIRST_FRAME_BUDGET_MS} ms`, results.first_frame.ok);
  }
  if (results.level12) {
    const f = results.level12;
    row('Level12 1280×720 frame time', `median ${f.median_ms.toFixed(2)} ms, p99 ${f.p99_ms.toFixed(2)} ms (${f.frames} frames)`, '', undefined);
    if (f.browser_frames) {
      const b = f.browser_frames;
      row('  the browser\'s frame gaps', `median ${b.median_ms.toFixed(2)} ms, p99 ${b.p99_ms.toFixed(2)} ms (${b.frames} frames)`, '', undefined);
    }
  }
  if (results.demo) row('demo 1-12 seed 7 in the page', `${results.demo.speed_x}x real time`, '', undefined);
  for (const [name, message] of Object.entries(results.failures)) row(name, 'FAILED: ' + message, '', false);
  const widths = [0, 1, 2].map((i) => Math.max(...rows.map((r) => r[i].length), 8));
  console.log(['measure', 'value', 'budget', ''].map((text, i) => text.padEnd(widths[i] || 0)).join('  '));
  for (const r of rows) console.log(r.map((text, i) => text.padEnd(widths[i] || 0)).join('  '));
}

async function main() {
  let base = process.env.STAGESTRIKE_URL;
  let server;
  if (!base) {
    const {startServer} = await import(path.resolve(here, '..', '..', 'web', 'serve.mjs'));
    server = await startServer({root: SITE, host: '127.0.0.1', port: 0});
    base = `http://127.0.0.1:${server.address().port}/`;
    process.env.STAGESTRIKE_URL = base;
  }
  const results = {site: SITE, tree: TREE, chromium: null, failures: {}};
  const measure = async (name, run) => {
    try {
      results[name] = await run();
    } catch (error) {
      results.failures[name] = error.message;
    }
  };
  await measure('sizes', () => sizes(base));
  const browser = await launch();
  try {
    results.chromium = await browser.version();
    await measure('first_frame', () => firstFrame(browser));
    await measure('level12', () => level12(browser));
    await measure('demo', () => demoSpeed(browser));
  } finally {
    await browser.close();
    if (server) server.close();
  }
  report(results);
  fs.mkdirSync(OUT, {recursive: true});
  const file = path.join(OUT, 'web-bench.json');
  fs.writeFileSync(file, JSON.stringify(results, null, 2) + '\n');
  console.log(`\nwritten to ${file}`);
  const overBudget = (results.sizes && !results.sizes.ok) || (results.first_frame && !results.first_frame.ok);
  if (overBudget || Object.keys(results.failures).length > 0) process.exit(1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
