#!/usr/bin/env node
// Serves the built page (build-web/site) for a browser on this machine or on a
// phone on the same network: the right types (application/wasm for the
// game's code, which browsers insist on for streaming compilation), gzip for
// a client that accepts it, no directory listings and nothing outside the
// site. Plain node, no packages.
//
// The game is built without threads, so it needs no SharedArrayBuffer and no
// cross-origin isolation headers (Cross-Origin-Opener-Policy /
// Cross-Origin-Embedder-Policy): any static host serves it as well as this.
//
//   node web/serve.mjs [--host ADDR] [--port N] [--root DIR]
//
// --port 0 takes a free port. The first line printed names the address.

import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import zlib from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.jsonl': 'application/x-ndjson; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.ico': 'image/x-icon',
  '.webmanifest': 'application/manifest+json',
  '.ttf': 'font/ttf',
  '.ogg': 'audio/ogg',
  '.wav': 'audio/wav',
};

// Already-compressed formats gain nothing from gzip.
const STORED = new Set(['.png', '.jpg', '.ico', '.ogg']);

export function mimeType(file) {
  return TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream';
}

// The file a request's target names inside `root`, or null for a target that
// is malformed or leaves the site. Checked after decoding, so "%2e%2e" and
// "%2f" are caught like ".." and "/"; a target that is an absolute path
// ("/etc/passwd") only ever names a file under the site.
export function resolveTarget(root, target) {
  if (typeof target !== 'string' || target.length === 0) return null;
  let pathPart = target;
  const absoluteForm = /^https?:\/\/[^/]*/i.exec(pathPart);
  if (absoluteForm) pathPart = pathPart.slice(absoluteForm[0].length) || '/';
  pathPart = pathPart.split(/[?#]/, 1)[0];
  if (!pathPart.startsWith('/')) return null;
  let decoded;
  try {
    decoded = decodeURIComponent(pathPart);
  } catch {
    return null;
  }
  if (decoded.includes('\0') || decoded.includes('\\')) return null;
  const segments = decoded.split('/').filter((segment) => segment !== '' && segment !== '.');
  if (segments.some((segment) => segment === '..')) return null;
  const base = path.resolve(root);
  const file = path.resolve(base, ...segments);
  if (file !== base && !file.startsWith(base + path.sep)) return null;
  return file;
}

function send(response, status, text, head) {
  response.writeHead(status, {
    'Content-Type': 'text/plain; charset=utf-8',
    'Content-Length': Buffer.byteLength(text),
    'Cache-Control': 'no-store',
  });
  response.end(head ? undefined : text);
}

// Compressed copies, kept while the file is unchanged.
const gzipped = new Map();

function compressed(file, stat) {
  const known = gzipped.get(file);
  if (known && known.mtimeMs === stat.mtimeMs && known.size === stat.size) return known.body;
  const body = zlib.gzipSync(fs.readFileSync(file), {level: 6});
  gzipped.set(file, {mtimeMs: stat.mtimeMs, size: stat.size, body});
  return body;
}

function acceptsGzip(request) {
  const accepted = String(request.headers['accept-encoding'] || '');
  return accepted.split(',').some((entry) => {
    const [name, ...params] = entry.trim().split(';');
    if (name.trim().toLowerCase() !== 'gzip') return false;
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    return !q || Number(q.slice(2)) > 0;
  });
}

function fileFor(root, target) {
  let file = resolveTarget(root, target);
  if (!file) return {status: 400};
  let stat;
  try {
    stat = fs.statSync(file);
    if (stat.isDirectory()) {
      // A folder answers with its index.html or not at all: no listings.
      file = path.join(file, 'index.html');
      stat = fs.statSync(file);
    }
  } catch {
    return {status: 404};
  }
  if (!stat.isFile()) return {status: 404};
  return {status: 200, file, stat};
}

export function handle(root, request, response) {
  const head = request.method === 'HEAD';
  if (request.method !== 'GET' && !head) {
    response.setHeader('Allow', 'GET, HEAD');
    send(response, 405, 'Only GET and HEAD are served.\n', head);
    return;
  }
  const found = fileFor(root, request.url);
  if (found.status === 400) return send(response, 400, 'Bad request.\n', head);
  if (found.status !== 200) return send(response, 404, 'Not found.\n', head);
  const {file, stat} = found;
  const modified = stat.mtime.toUTCString();
  const headers = {
    'Content-Type': mimeType(file),
    'Last-Modified': modified,
    // Fresh builds show at once; unchanged files come back as 304.
    'Cache-Control': 'no-cache',
    'X-Content-Type-Options': 'nosniff',
  };
  const since = Date.parse(String(request.headers['if-modified-since'] || ''));
  if (!Number.isNaN(since) && Math.floor(stat.mtimeMs / 1000) * 1000 <= since) {
    response.writeHead(304, headers);
    response.end();
    return;
  }
  const extension = path.extname(file).toLowerCase();
  headers.Vary = 'Accept-Encoding';
  let body;
  try {
    if (!STORED.has(extension) && acceptsGzip(request)) {
      body = compressed(file, stat);
      headers['Content-Encoding'] = 'gzip';
      // The page's loading bar counts decoded bytes.
      headers['X-Decoded-Length'] = String(stat.size);
    } else {
      body = fs.readFileSync(file);
    }
  } catch (error) {
    return send(response, 500, 'Could not read the file.\n', head);
  }
  headers['Content-Length'] = String(body.length);
  response.writeHead(200, headers);
  response.end(head ? undefined : body);
}

// Starts serving `root`; resolves with the server once it listens.
export function startServer({root, host = '127.0.0.1', port = 8080}) {
  const server = http.createServer((request, response) => {
    try {
      handle(root, request, response);
    } catch (error) {
      if (!response.headersSent) send(response, 500, 'Server error.\n', false);
      else response.destroy();
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.off('error', reject);
      resolve(server);
    });
  });
}

function lanAddresses() {
  const found = [];
  for (const entries of Object.values(os.networkInterfaces())) {
    for (const entry of entries || []) {
      if (!entry.internal && (entry.family === 'IPv4' || entry.family === 4)) {
        found.push(entry.address);
      }
    }
  }
  return found;
}

function usage(message) {
  console.error(`serve: ${message}`);
  console.error('usage: serve.mjs [--host ADDR] [--port N] [--root DIR]');
  process.exit(2);
}

function parseArguments(argv) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const options = {
    host: '127.0.0.1',
    port: 8080,
    root: process.env.STAGESTRIKE_SITE || path.resolve(here, '..', 'build-web', 'site'),
  };
  for (let i = 0; i < argv.length; i++) {
    const name = argv[i];
    const value = argv[i + 1];
    if (!['--host', '--port', '--root'].includes(name)) usage(`unknown option "${name}"`);
    if (value === undefined) usage(`${name} needs a value`);
    i++;
    if (name === '--host') options.host = value;
    if (name === '--root') options.root = path.resolve(value);
    if (name === '--port') {
      if (!/^\d+$/.test(value) || Number(value) > 65535) {
        usage(`--port must be a number from 0 to 65535; it is "${value}"`);
      }
      options.port = Number(value);
    }
  }
  return options;
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  if (!fs.existsSync(path.join(options.root, 'index.html'))) {
    console.error(`serve: ${options.root} has no index.html; build the page first (scripts/web.sh build)`);
    process.exit(1);
  }
  let server;
  try {
    server = await startServer(options);
  } catch (error) {
    const why = error.code === 'EADDRINUSE' ? 'is in use' : `cannot be used (${error.message})`;
    console.error(`serve: ${options.host}:${options.port} ${why}; pick another with --port`);
    process.exit(1);
  }
  const {port} = server.address();
  const shown = options.host === '0.0.0.0' || options.host === '::' ? '127.0.0.1' : options.host;
  console.log(`Stage Strike is served at http://${shown.includes(':') ? `[${shown}]` : shown}:${port}/`);
  console.log(`  (the files of ${options.root}; Ctrl+C stops)`);
  if (options.host === '0.0.0.0' || options.host === '::') {
    const lan = lanAddresses();
    if (lan.length === 0) console.log('  No network address found for a phone to use.');
    for (const address of lan) console.log(`  From a phone on the same network: http://${address}:${port}/`);
  } else if (options.host === '127.0.0.1' || options.host === 'localhost') {
    console.log('  Only this machine can open it; --host 0.0.0.0 lets a phone on the same network in.');
  }
  const stop = () => server.close(() => process.exit(0));
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

if (import.meta.url === pathToFileURL(process.argv[1] || '').href) main();
