// Runs FetchProbe (the browser's HTTP transport built for node) against a
// local server whose routes answer at once, late, never, too much or not
// found, with a stand-in for the browser's XMLHttpRequest over node's http
// module, and checks how each request ended and that no frame waited.
//
//   node harness.cjs FetchProbe.js
'use strict';
const http = require('http');
const path = require('path');
const assert = require('assert');

class XMLHttpRequest {
  constructor() {
    this.readyState = 0;
    this.status = 0;
    this.statusText = '';
    this.response = null;
    this.timeout = 0;
    this.responseType = '';
    this.done = false;
  }
  open(method, url) {
    this.method = method;
    this.url = url;
    this.readyState = 1;
    this.fire('onreadystatechange');
  }
  setRequestHeader() {}
  overrideMimeType() {}
  getAllResponseHeaders() { return ''; }
  send() {
    this.request = http.request(this.url, { method: this.method }, (res) => {
      this.status = res.statusCode;
      this.statusText = res.statusMessage || '';
      this.readyState = 2;
      this.fire('onreadystatechange');
      const total = Number(res.headers['content-length'] || 0);
      const chunks = [];
      let loaded = 0;
      res.on('data', (chunk) => {
        if (this.done) return;
        chunks.push(chunk);
        loaded += chunk.length;
        this.readyState = 3;
        this.fire('onprogress', { loaded, total });
      });
      res.on('end', () => {
        if (this.done) return;
        this.finish();
        const body = Buffer.concat(chunks);
        this.response = body.buffer.slice(body.byteOffset, body.byteOffset + body.length);
        this.readyState = 4;
        this.fire('onreadystatechange');
        this.fire('onload');
      });
    });
    this.request.on('error', () => {
      if (this.done) return;
      this.finish();
      this.readyState = 4;
      this.status = 0;
      this.fire('onerror');
    });
    if (this.timeout > 0) {
      this.timer = setTimeout(() => {
        if (this.done) return;
        this.finish();
        this.readyState = 4;
        this.status = 0;
        this.fire('ontimeout');
      }, this.timeout);
    }
    this.request.end();
  }
  abort() {
    if (this.done) return;
    this.finish();
    XMLHttpRequest.aborted += 1;
    this.readyState = 4;
    this.fire('onreadystatechange');
    this.readyState = 0;
  }
  finish() {
    this.done = true;
    clearTimeout(this.timer);
    if (this.request) this.request.destroy();
  }
  fire(name, event) {
    if (this[name]) this[name](event || {});
  }
}
XMLHttpRequest.aborted = 0;

const held = [];
const server = http.createServer((req, res) => {
  const reply = (status, body, headers = {}) => {
    res.writeHead(status, Object.assign({ 'Content-Type': 'text/plain' }, headers));
    res.end(body);
  };
  switch (req.url) {
    case '/ok': return reply(200, 'hello');
    case '/missing': return reply(404, 'nope');
    case '/slow': return void setTimeout(() => reply(200, 'too late'), 2500);
    case '/never': return void held.push(res);
    case '/big': return reply(200, 'x'.repeat(200), { 'Content-Length': '200' });
    case '/stream-big':
      res.writeHead(200, { 'Content-Type': 'text/plain' });
      res.write('y'.repeat(50));
      return void setTimeout(() => res.end('y'.repeat(150)), 50);
    case '/declared-big':
      // Declares more than the client takes, then dawdles: the client must
      // stop the request at once, and the late rest must find nothing.
      res.writeHead(200, { 'Content-Type': 'text/plain', 'Content-Length': '1000' });
      res.write('z'.repeat(10));
      return void setTimeout(() => res.end('z'.repeat(990)), 2500);
    default: return reply(404, 'no route');
  }
});

server.listen(0, '127.0.0.1', () => {
  const base = `http://127.0.0.1:${server.address().port}`;
  const lines = [];
  global.XMLHttpRequest = XMLHttpRequest;
  const createFetchProbe = require(path.resolve(process.argv[2]));
  createFetchProbe({
    arguments: [base, '3.5'],
    print: (line) => lines.push(line),
    printErr: (line) => process.stderr.write(line + '\n'),
    quit: (code) => {
      try {
        check(code, lines);
      } catch (error) {
        console.error('fetch-transport: ' + error.message);
        process.exit(1);
      }
      process.exit(0);
    },
  });
});

function check(code, lines) {
  held.forEach((res) => res.destroy());
  server.close();
  process.stdout.write(lines.join('\n') + '\n');
  assert.strictEqual(code, 0, 'the probe exited with ' + code);
  const ended = {};
  for (const line of lines) {
    const match = /^request (\S+) (\S+) (\d+) (\d+) ?(.*)$/.exec(line);
    if (match) ended[match[1]] = { result: match[2], status: +match[3], bytes: +match[4], error: match[5] };
  }
  const expect = (name, result, status, bytes, errorPart) => {
    const got = ended[name];
    assert.ok(got, `no outcome for ${name}`);
    assert.strictEqual(got.result, result, `${name}: ${JSON.stringify(got)}`);
    assert.strictEqual(got.status, status, `${name}: ${JSON.stringify(got)}`);
    assert.strictEqual(got.bytes, bytes, `${name}: ${JSON.stringify(got)}`);
    if (errorPart) assert.ok(got.error.includes(errorPart), `${name}: ${JSON.stringify(got)}`);
  };
  expect('ok', 'success', 200, 5, '');
  expect('missing', 'protocol-error', 404, 4, 'status 404');
  expect('slow', 'connection-error', 0, 0, '');
  expect('never', 'connection-error', 0, 0, '');
  expect('big', 'connection-error', 0, 0, 'too large');
  expect('stream-big', 'connection-error', 0, 0, 'too large');
  expect('declared-big', 'connection-error', 0, 0, 'too large');
  expect('ftp', 'connection-error', 0, 0, 'only http');
  assert.ok(XMLHttpRequest.aborted >= 1, 'the declared-big request was not stopped');
  const longest = Number(/^longest-poll-ms (\S+)$/m.exec(lines.join('\n'))[1]);
  // A poll only looks at what the browser has already handed over: it never
  // waits for a server, which here takes a second or more.
  assert.ok(longest < 250, `a frame's poll took ${longest} ms`);
  assert.ok(lines.includes('active 0'), 'transfers left running');
  console.log(`fetch-transport: every request ended as it should; the longest poll took ${longest} ms; ` +
              `${XMLHttpRequest.aborted} request(s) stopped early`);
}
