// Serves a built site folder as static files, as a static host would: with
// validators (ETag and Last-Modified, answered with 304 when they match) and
// gzip for the files that shrink, when the client asks for it.
// Usage: node serve.mjs SITE_DIR [--port N] [--host ADDR] [--max-age SECONDS]
// --port 0 picks a free port. Prints "Serving SITE at http://HOST:PORT/".
// Without --max-age every file is sent with "no-cache" (revalidated on use).
import { createServer } from 'node:http';
import { createReadStream, readFileSync, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.jpg': 'image/jpeg', '.ico': 'image/x-icon',
};
// Images are compressed already; everything else of the site shrinks.
const COMPRESSIBLE = new Set(['.html', '.js', '.mjs', '.wasm', '.data', '.json', '.webmanifest', '.txt', '.css', '.svg']);

// Does the request's Accept-Encoding allow gzip (and not with q=0)?
export function acceptsGzip(header) {
  return String(header || '').split(',').some((part) => {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (name !== 'gzip' && name !== '*') return false;
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    return !q || Number(q.slice(2)) > 0;
  });
}

// Does a conditional request name this copy (If-None-Match first, as HTTP says)?
function notModified(req, etag, mtimeMs) {
  const inm = req.headers['if-none-match'];
  if (inm) return inm.split(',').map((t) => t.trim().replace(/^W\//, '')).some((t) => t === etag || t === '*');
  const ims = Date.parse(req.headers['if-modified-since'] || '');
  return Number.isFinite(ims) && Math.floor(mtimeMs / 1000) * 1000 <= ims;
}

export function startServer(siteDir, { port = 8080, host = '127.0.0.1', maxAge = null } = {}) {
  const root = resolve(siteDir);
  const gzipped = new Map();  // path -> { key, body }: each file compressed once per version
  const cacheControl = maxAge === null ? 'no-cache' : `public, max-age=${maxAge}`;
  const server = createServer((req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end('bad request');
      return;
    }
    // Only files inside the site folder are served.
    let file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) {
      res.writeHead(403).end('forbidden');
      return;
    }
    let st;
    try {
      if (statSync(file).isDirectory()) file = join(file, 'index.html');
      st = statSync(file);
    } catch {
      res.writeHead(404).end('not found');
      return;
    }
    const version = `${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}`;
    const gzip = COMPRESSIBLE.has(extname(file)) && acceptsGzip(req.headers['accept-encoding']);
    const etag = `"${version}${gzip ? '-gz' : ''}"`;
    const headers = {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Cache-Control': cacheControl,
      ETag: etag,
      'Last-Modified': new Date(st.mtimeMs).toUTCString(),
      Vary: 'Accept-Encoding',
    };
    if (notModified(req, etag, st.mtimeMs)) {
      res.writeHead(304, headers).end();
      return;
    }
    try {
      if (gzip) {
        let hit = gzipped.get(file);
        if (!hit || hit.key !== version) {
          hit = { key: version, body: gzipSync(readFileSync(file), { level: 9 }) };
          gzipped.set(file, hit);
        }
        res.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', 'Content-Length': hit.body.length });
        res.end(req.method === 'HEAD' ? undefined : hit.body);
        return;
      }
      res.writeHead(200, { ...headers, 'Content-Length': st.size });
      if (req.method === 'HEAD') return res.end();
      createReadStream(file).pipe(res);
    } catch {
      res.writeHead(500).end('cannot read the file');
    }
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => ok(server));
  });
}

const isMain = process.argv[1] && resolve(process.argv[1]) === resolve(new URL(import.meta.url).pathname);
if (isMain) {
  const args = process.argv.slice(2);
  const opt = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && args[i + 1] !== undefined ? args[i + 1] : fallback;
  };
  const site = args.find((a, i) => !a.startsWith('--') && (i === 0 || !args[i - 1].startsWith('--')));
  const port = Number(opt('--port', '8080'));
  const host = opt('--host', '127.0.0.1');
  const maxAgeText = opt('--max-age', null);
  const maxAge = maxAgeText === null ? null : Number(maxAgeText);
  if (!site || !Number.isInteger(port) || port < 0 || port > 65535 || (maxAge !== null && !(Number.isInteger(maxAge) && maxAge >= 0))) {
    console.error('usage: node serve.mjs SITE_DIR [--port N] [--host ADDR] [--max-age SECONDS]');
    process.exit(2);
  }
  startServer(site, { port, host, maxAge }).then((server) => {
    const shown = host === '0.0.0.0' ? '127.0.0.1' : host;
    console.log(`Serving ${site} at http://${shown}:${server.address().port}/`);
  }, (err) => {
    console.error(`cannot serve on ${host}:${port}: ${err.message}`);
    process.exit(1);
  });
}
