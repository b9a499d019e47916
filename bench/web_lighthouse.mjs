// Lighthouse on the web build, as a phone on a slow link meets it: mobile,
// simulated throttling, the site served gzipped (as static hosts send it),
// in Debian's chromium. Lighthouse is not one of the project's packages:
// install it anywhere (npm install lighthouse@12.2.3) and name its CLI.
// Usage: LIGHTHOUSE=/path/to/node_modules/lighthouse/cli/index.js \
//          node bench/web_lighthouse.mjs [SITE_DIR]
// Prints the performance and accessibility scores, time to interactive and
// the failing accessibility audits.
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const site = resolve(process.argv[2] || join(root, 'build/web/site'));
const cli = process.env.LIGHTHOUSE;
if (!cli) {
  console.error('LIGHTHOUSE must name lighthouse/cli/index.js (npm install lighthouse@12.2.3)');
  process.exit(2);
}

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};
const gzipped = new Map();
const server = createServer((req, res) => {
  let file = normalize(join(site, decodeURIComponent(new URL(req.url, 'http://x').pathname)));
  if (file !== site && !file.startsWith(site + sep)) return res.writeHead(403).end();
  try {
    if (statSync(file).isDirectory()) file = join(file, 'index.html');
    let body = readFileSync(file);
    const headers = { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      if (!gzipped.has(file)) gzipped.set(file, gzipSync(body, { level: 9 }));
      if (gzipped.get(file).length < body.length) {
        body = gzipped.get(file);
        headers['Content-Encoding'] = 'gzip';
      }
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers).end(body);
  } catch {
    res.writeHead(404).end();
  }
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const url = `http://127.0.0.1:${server.address().port}/`;
const out = mkdtempSync(join(tmpdir(), 'vellora-lh-'));
const flags = ['--headless=new', '--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
// Run asynchronously: the server above must keep answering.
const run = await new Promise((ok) => {
  const child = spawn(process.execPath, [cli, url, '--quiet', '--output=json', `--output-path=${join(out, 'report.json')}`,
    '--only-categories=performance,accessibility', `--chrome-flags=${flags.join(' ')}`],
  { env: { ...process.env, CHROME_PATH: process.env.VELLORA_CHROMIUM || '/usr/bin/chromium' }, stdio: 'inherit' });
  child.on('exit', (code) => ok(code));
});
server.close();
if (run !== 0) {
  rmSync(out, { recursive: true, force: true });
  console.error(`lighthouse exited with ${run}`);
  process.exit(1);
}
const report = JSON.parse(readFileSync(join(out, 'report.json'), 'utf8'));
rmSync(out, { recursive: true, force: true });
const a = report.audits;
const failing = report.categories.accessibility.auditRefs
  .filter((r) => a[r.id] && a[r.id].score === 0).map((r) => r.id);
console.log(`performance ${report.categories.performance.score}; accessibility ${report.categories.accessibility.score}`);
console.log(`time to interactive ${(a.interactive.numericValue / 1000).toFixed(1)} s; first contentful paint ` +
  `${(a['first-contentful-paint'].numericValue / 1000).toFixed(1)} s; largest contentful paint ` +
  `${(a['largest-contentful-paint'].numericValue / 1000).toFixed(1)} s; total blocking time ${a['total-blocking-time'].numericValue.toFixed(0)} ms`);
const tasks = (a['long-tasks'] && a['long-tasks'].details && a['long-tasks'].details.items) || [];
console.log(`long tasks (simulated): ${tasks.map((t) => `${(t.startTime / 1000).toFixed(1)} s ${t.duration.toFixed(0)} ms`).join(', ') || 'none'}`);
console.log(failing.length ? `failing accessibility audits: ${failing.join(', ')}` : 'no failing accessibility audit');
