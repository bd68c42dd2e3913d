// The EU check's web requests go through the browser without holding up a
// frame: pointed (through the settings keys in the query) at a local server
// that answers slowly or never, the page keeps drawing while they wait.
import assert from 'node:assert/strict';
import http from 'node:http';
import {after, before, describe, test} from 'node:test';

import {launch, load, openPage, sleep, waitStatus} from './lib/browser.mjs';

// Frames of the page, timed from its start.
function recordFrames() {
  window.frameTimes = [];
  const step = (time) => {
    window.frameTimes.push(time);
    requestAnimationFrame(step);
  };
  requestAnimationFrame(step);
}

// The replies' wait (ms) by path; null never answers.
const DELAYS = {slow: 4000, never: null};

describe('a slow or silent web service', () => {
  let server;
  let base;
  const hits = [];
  const held = [];

  before(async () => {
    server = http.createServer((request, response) => {
      const [, mode, kind] = request.url.split('/');
      if (request.method === 'GET') hits.push({mode, kind});
      const headers = {'Access-Control-Allow-Origin': '*', 'Cache-Control': 'no-store'};
      if (request.method === 'OPTIONS') {
        response.writeHead(204, {...headers, 'Access-Control-Allow-Headers': '*'});
        response.end();
        return;
      }
      const delay = DELAYS[mode];
      if (delay === undefined || delay === null) {
        held.push(response);
        return;
      }
      setTimeout(() => {
        if (kind === 'ip') {
          response.writeHead(200, {...headers, 'Content-Type': 'text/plain'});
          response.end('198.51.100.23');
        } else {
          response.writeHead(200, {...headers, 'Content-Type': 'application/json'});
          response.end(JSON.stringify({country_name: 'France', country_code_iso3: 'FRA'}));
        }
      }, delay);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    base = `http://127.0.0.1:${server.address().port}`;
  });

  after(() => {
    for (const response of held) response.destroy();
    server.close();
  });

  async function framesWhileWaiting(mode) {
    const browser = await launch();
    try {
      const page = await openPage(browser, {beforeLoad: recordFrames});
      const settings = new URLSearchParams({
        'ads.public_ip_echo_url': `${base}/${mode}/ip`,
        'ads.geolocation_base_url': `${base}/${mode}/geo/`,
        // Long enough that a request waited for in a frame would show.
        'ads.http_connect_timeout_seconds': '30',
        'ads.http_timeout_seconds': '60',
      });
      const from = hits.length;
      await load(page, '?' + settings.toString());
      await waitStatus(page, 'first-frame', {timeout: 90000});
      for (let i = 0; i < 300 && !hits.slice(from).some((hit) => hit.mode === mode); i++) await sleep(100);
      assert.ok(hits.slice(from).some((hit) => hit.mode === mode && hit.kind === 'ip'), 'the EU check never asked the test server');
      const askedAt = await page.evaluate(() => performance.now());
      await sleep(6000);
      const times = await page.evaluate(() => window.frameTimes);
      const window_ = times.filter((time) => time >= askedAt - 200);
      assert.ok(window_.length > 30, `only ${window_.length} frames in 6 s while the request waited`);
      let worst = 0;
      for (let i = 1; i < window_.length; i++) worst = Math.max(worst, window_[i] - window_[i - 1]);
      const errors = page.stagestrikeLog.errors.filter((text) => !text.includes(base));
      assert.deepEqual(errors, [], 'console errors');
      return {worst, frames: window_.length, hits: hits.slice(from).filter((hit) => hit.mode === mode)};
    } finally {
      await browser.close();
    }
  }

  test('a reply that never comes stalls no frame', async () => {
    const {worst, hits: asked} = await framesWhileWaiting('never');
    assert.ok(worst < 1000, `a frame waited ${worst.toFixed(0)} ms`);
    // Still waiting on the public-IP echo: the geolocation was never asked.
    assert.deepEqual(asked.map((hit) => hit.kind), ['ip']);
  });

  test('a slow reply stalls no frame, and the check goes on when it comes', async () => {
    const {worst, hits: asked} = await framesWhileWaiting('slow');
    assert.ok(worst < 1000, `a frame waited ${worst.toFixed(0)} ms`);
    // The echo's reply arrived (4 s) and the geolocation was asked with it.
    assert.deepEqual(asked.map((hit) => hit.kind), ['ip', 'geo']);
  });
});
