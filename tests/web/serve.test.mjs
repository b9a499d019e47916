// The local server answers as a static host should: validators with 304 for
// a copy the client has, gzip only where asked, the cache time asked for.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gunzipSync } from 'node:zlib';
import { request } from 'node:http';
import { root } from './support.mjs';

const { startServer, acceptsGzip } = await import(join(root, 'web/serve.mjs'));

// A GET with the given headers; the body comes back raw (still compressed).
function get(port, path, headers = {}) {
  return new Promise((ok, fail) => {
    request({ host: '127.0.0.1', port, path, headers }, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    }).on('error', fail).end();
  });
}

test('validators, 304, gzip where asked, and the cache time', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'vellora-serve-'));
  const text = 'var game = 1;\n'.repeat(500);
  writeFileSync(join(dir, 'vellora.js'), text);
  writeFileSync(join(dir, 'icon.png'), Buffer.alloc(300, 7));
  const plain = await startServer(dir, { port: 0 });
  const cached = await startServer(dir, { port: 0, maxAge: 600 });
  try {
    const port = plain.address().port;
    const first = await get(port, '/vellora.js');
    assert.equal(first.status, 200);
    assert.equal(first.headers['cache-control'], 'no-cache');
    assert.equal(first.headers['content-encoding'], undefined, 'no gzip unless asked');
    assert.equal(first.body.toString(), text);
    assert.ok(first.headers.etag && first.headers['last-modified']);

    assert.equal((await get(port, '/vellora.js', { 'If-None-Match': first.headers.etag })).status, 304);
    assert.equal((await get(port, '/vellora.js', { 'If-Modified-Since': first.headers['last-modified'] })).status, 304);
    assert.equal((await get(port, '/vellora.js', { 'If-None-Match': '"other"' })).status, 200);

    const zipped = await get(port, '/vellora.js', { 'Accept-Encoding': 'br, gzip;q=0.8' });
    assert.equal(zipped.headers['content-encoding'], 'gzip');
    assert.equal(zipped.headers.vary, 'Accept-Encoding');
    assert.ok(zipped.body.length < text.length / 10);
    assert.equal(gunzipSync(zipped.body).toString(), text);
    assert.notEqual(zipped.headers.etag, first.headers.etag, 'each encoding has its own tag');
    assert.equal((await get(port, '/vellora.js', { 'Accept-Encoding': 'gzip', 'If-None-Match': zipped.headers.etag })).status, 304);
    // Images are sent as they are.
    assert.equal((await get(port, '/icon.png', { 'Accept-Encoding': 'gzip' })).headers['content-encoding'], undefined);

    const later = await get(cached.address().port, '/vellora.js');
    assert.equal(later.headers['cache-control'], 'public, max-age=600');
  } finally {
    plain.close();
    cached.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

test('Accept-Encoding: gzip unless refused', () => {
  for (const [header, want] of [['gzip', true], ['deflate, gzip;q=0.5', true], ['*', true], ['gzip;q=0', false],
    ['br', false], ['', false], [undefined, false], ['GZIP', true]]) {
    assert.equal(acceptsGzip(header), want, String(header));
  }
});
