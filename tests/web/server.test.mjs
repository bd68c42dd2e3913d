// The page's server: the right types, gzip only for a client that asks,
// folders without listings, and no way out of the site however the path is
// written.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const {startServer} = await import(path.resolve(here, '..', '..', 'web', 'serve.mjs'));

const SECRET = 'the contents of a file beside the site';

// A raw request: the target goes out exactly as written, unnormalised.
function get(port, target, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const request = http.request({host: '127.0.0.1', port, path: target, method, headers}, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks)}));
    });
    request.on('error', reject);
    request.end();
  });
}

describe('the page server', () => {
  let folder;
  let server;
  let port;
  const wasm = Buffer.from([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00]);
  const script = 'console.log("stage strike");\n'.repeat(200);

  before(async () => {
    folder = fs.mkdtempSync(path.join(os.tmpdir(), 'stagestrike-serve-'));
    const site = path.join(folder, 'site');
    fs.mkdirSync(path.join(site, 'empty'), {recursive: true});
    fs.mkdirSync(path.join(site, 'sub'));
    fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html><title>Stage Strike</title>');
    fs.writeFileSync(path.join(site, 'stagestrike.wasm'), wasm);
    fs.writeFileSync(path.join(site, 'stagestrike.js'), script);
    fs.writeFileSync(path.join(site, 'stagestrike.data'), Buffer.alloc(4096, 7));
    fs.writeFileSync(path.join(site, 'sub', 'index.html'), 'sub page');
    fs.writeFileSync(path.join(site, 'empty', 'note.txt'), 'listed?');
    fs.writeFileSync(path.join(folder, 'secret.txt'), SECRET);
    server = await startServer({root: site, host: '127.0.0.1', port: 0});
    port = server.address().port;
  });

  after(() => {
    server.close();
    fs.rmSync(folder, {recursive: true, force: true});
  });

  test('answers each file with its type', async () => {
    const cases = [
      ['/', 'text/html'],
      ['/index.html', 'text/html'],
      ['/stagestrike.wasm', 'application/wasm'],
      ['/stagestrike.js', 'text/javascript'],
      ['/stagestrike.data', 'application/octet-stream'],
      ['/index.html?demo&levels=1-12&seed=7', 'text/html'],
    ];
    for (const [target, type] of cases) {
      const reply = await get(port, target);
      assert.equal(reply.status, 200, target);
      assert.ok(reply.headers['content-type'].startsWith(type), `${target}: ${reply.headers['content-type']}`);
    }
    const code = await get(port, '/stagestrike.wasm');
    assert.deepEqual(code.body, wasm);
  });

  test('compresses only for a client that accepts gzip, and says how long the file is', async () => {
    const plain = await get(port, '/stagestrike.js');
    assert.equal(plain.headers['content-encoding'], undefined);
    assert.equal(plain.body.toString(), script);

    const packed = await get(port, '/stagestrike.js', {'Accept-Encoding': 'br, gzip;q=0.8'});
    assert.equal(packed.headers['content-encoding'], 'gzip');
    assert.ok(packed.body.length < script.length / 4, `sent ${packed.body.length} bytes`);
    assert.equal(zlib.gunzipSync(packed.body).toString(), script);
    assert.equal(packed.headers['x-decoded-length'], String(script.length));
    assert.equal(packed.headers['content-length'], String(packed.body.length));

    const refused = await get(port, '/stagestrike.js', {'Accept-Encoding': 'gzip;q=0'});
    assert.equal(refused.headers['content-encoding'], undefined);
  });

  test('a folder answers with its index page or not at all, never a listing', async () => {
    const sub = await get(port, '/sub/');
    assert.equal(sub.status, 200);
    assert.equal(sub.body.toString(), 'sub page');
    for (const target of ['/empty', '/empty/']) {
      const reply = await get(port, target);
      assert.equal(reply.status, 404, target);
      assert.ok(!reply.body.toString().includes('note.txt'), `${target} listed the folder`);
    }
  });

  test('no path reaches a file outside the site', async () => {
    const targets = [
      '/../secret.txt',
      '/sub/../../secret.txt',
      '/%2e%2e/secret.txt',
      '/%2E%2E/secret.txt',
      '/.%2e/secret.txt',
      '/%2e%2e%2fsecret.txt',
      '/sub/..%2f..%2fsecret.txt',
      '/%252e%252e/secret.txt',
      '/..%5csecret.txt',
      '/..\\secret.txt',
      '//' + fs.realpathSync(path.join(os.tmpdir())).slice(1) + '/secret.txt',
      `http://127.0.0.1:${port}/../secret.txt`,
      '/etc/passwd',
      '/%00/../secret.txt',
      '/%zz',
      'secret.txt',
    ];
    // The file beside the site by its absolute path, too.
    targets.push(path.join(folder, 'secret.txt'));
    targets.push('/' + encodeURIComponent(path.join(folder, 'secret.txt')));
    for (const target of targets) {
      const reply = await get(port, target);
      assert.ok([400, 404].includes(reply.status), `${target}: status ${reply.status}`);
      assert.ok(!reply.body.toString().includes(SECRET), `${target} sent the secret`);
      assert.ok(!reply.body.toString().includes('root:'), `${target} sent /etc/passwd`);
    }
  });

  test('only reads: HEAD has no body, other methods are refused', async () => {
    const head = await get(port, '/stagestrike.wasm', {}, 'HEAD');
    assert.equal(head.status, 200);
    assert.equal(head.body.length, 0);
    assert.equal(head.headers['content-length'], String(wasm.length));
    const post = await get(port, '/index.html', {}, 'POST');
    assert.equal(post.status, 405);
  });
});
