// The weight of a first visit to the web build, in headless Chromium with a
// fresh profile (phone viewport, DPR 2):
//   - every file asked for before the title shows, raw and gzipped (gzip -9
//     of the file where that is smaller; the budget is 2 MB gzipped), and
//     every file after it; each file weighed once;
//   - no file sent twice in the visit (the page's own fetches and the
//     service worker's, counted at the server: a 304 is a revalidation, not
//     a second copy);
//   - the time to the title on the local link and on an emulated slow 4G
//     link (1.6 Mbit/s down, 750 kbit/s up, 150 ms round trip), files sent
//     uncompressed as the server sends them.
// A visit lasts until the files that come after the title are in and the
// service worker is ready. Exits with 1 when a budget is broken.
// Usage: node bench/web_weight.mjs [SITE_DIR] [--no-slow]
import { readFileSync, statSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const args = process.argv.slice(2);
const site = resolve(args.find((a) => !a.startsWith('--')) || join(root, 'build/web/site'));
const slowToo = !args.includes('--no-slow');
const { chromium } = await import(join(root, 'web/node_modules/playwright-core/index.mjs'));
const { startServer } = await import(join(root, 'web/serve.mjs'));

const BUDGET_GZIP = 2_000_000;
const SLOW_4G = { offline: false, latency: 150, downloadThroughput: (1.6 * 1024 * 1024) / 8, uploadThroughput: (750 * 1024) / 8 };

const sizes = new Map();  // url path -> { raw, gzip }
function fileSizes(path) {
  if (!sizes.has(path)) {
    let file = join(site, decodeURIComponent(path));
    try {
      if (statSync(file).isDirectory()) file = join(file, 'index.html');
      const data = readFileSync(file);
      // A server sends a file gzipped only when that makes it smaller.
      sizes.set(path, { raw: data.length, gzip: Math.min(data.length, gzipSync(data, { level: 9 }).length) });
    } catch {
      sizes.set(path, { raw: 0, gzip: 0 });
    }
  }
  return sizes.get(path);
}

async function visit(browser, throttle) {
  const server = await startServer(site, { port: 0 });
  const sent = [];  // { path, status, at }
  server.on('request', (req, res) => {
    const at = Date.now();
    const path = new URL(req.url, 'http://x').pathname;
    res.on('finish', () => sent.push({ path, status: res.statusCode, at }));
  });
  const ctx = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  const page = await ctx.newPage();
  if (throttle) {
    const cdp = await ctx.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', throttle);
  }
  const lines = [];
  page.on('console', (m) => lines.push({ at: Date.now(), text: m.text() }));
  const waitFor = async (text, ms) => {
    for (const end = Date.now() + ms; Date.now() < end;) {
      const hit = lines.find((l) => l.text.includes(text));
      if (hit) return hit.at;
      await new Promise((r) => setTimeout(r, 10));
    }
    return null;
  };
  const opened = Date.now();
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  const title = await waitFor('TTL enterScene()', throttle ? 120000 : 30000);
  if (title === null) throw new Error('the title never showed');
  // The rest of the visit: the later files and the service worker's copy.
  const lateIn = await waitFor('late files in', throttle ? 120000 : 30000);
  await page.evaluate(() => navigator.serviceWorker && navigator.serviceWorker.ready.then(() => true));
  await page.waitForTimeout(1500);
  await ctx.close();
  server.close();
  return { opened, title, lateIn, sent };
}

function summarise(v) {
  const before = { raw: 0, gzip: 0, files: [] };
  const afterTitle = { raw: 0, gzip: 0 };
  const copies = new Map();
  for (const r of v.sent) {
    if (r.status !== 200) continue;
    const path = r.path === '/' ? '/index.html' : r.path;
    copies.set(path, (copies.get(path) || 0) + 1);
    if (copies.get(path) > 1) continue;  // a second copy is reported below, not weighed again
    const s = fileSizes(path);
    // Asked for before the title: on the way to it, even if it lands later.
    const into = r.at < v.title ? before : afterTitle;
    into.raw += s.raw;
    into.gzip += s.gzip;
    if (into === before) before.files.push(`${path} ${s.raw}/${s.gzip}`);
  }
  const twice = [...copies].filter(([, n]) => n > 1).map(([p, n]) => `${p} x${n}`);
  return { before, afterTitle, twice, titleMs: v.title - v.opened, lateMs: v.lateIn === null ? null : v.lateIn - v.opened };
}

const launchArgs = ['--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) launchArgs.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: process.env.VELLORA_CHROMIUM || '/usr/bin/chromium', args: launchArgs });
const fast = summarise(await visit(browser, null));
const slow = slowToo ? summarise(await visit(browser, SLOW_4G)) : null;
await browser.close();

const mb = (n) => (n / 1e6).toFixed(2);
console.log(`before the title: ${mb(fast.before.raw)} MB raw, ${mb(fast.before.gzip)} MB gzipped (budget ${mb(BUDGET_GZIP)} MB gzipped)`);
console.log(`  ${fast.before.files.join(', ')}`);
console.log(`after the title: ${mb(fast.afterTitle.raw)} MB raw, ${mb(fast.afterTitle.gzip)} MB gzipped`);
console.log(`title after ${fast.titleMs} ms (local link)` + (fast.lateMs === null ? '; no later files' : `; later files in after ${fast.lateMs} ms`));
if (slow) console.log(`title after ${slow.titleMs} ms (slow 4G, uncompressed)` + (slow.lateMs === null ? '' : `; later files in after ${slow.lateMs} ms`));
console.log(fast.twice.length ? `FETCHED TWICE: ${fast.twice.join(', ')}` : 'no file fetched twice');
const ok = fast.before.gzip <= BUDGET_GZIP && fast.twice.length === 0;
console.log(ok ? 'weight budget: met' : 'weight budget: NOT met');
process.exit(ok ? 0 : 1);
