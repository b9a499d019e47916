// Measures the web build beside the native one, in one run:
//   download size of the site (wasm, JavaScript, assets, page files),
//   time from opening the page to the title, and the frame rate in the play
//   scene and at game over in headless Chromium (phone viewport, DPR 2);
//   the native binary's time to the title and its cost per frame in the same
//   two places (headless, so unpaced: the frame rate it could hold);
//   the share of the time the page's main thread is busy on the play screen
//   and on the paused game, as the game runs and drawing every frame (as it
//   did before it skipped frames in which nothing changed), beside a bare
//   page with a canvas of the same size that draws nothing.
// Usage: node bench/web_measure.mjs [SITE_DIR] [NATIVE_BINARY]
import { spawn } from 'node:child_process';
import { mkdtempSync, readdirSync, statSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const site = resolve(process.argv[2] || join(root, 'build/web/site'));
const native = resolve(process.argv[3] || join(root, 'build/release/bin/vellora'));
const { chromium } = await import(join(root, 'web/node_modules/playwright-core/index.mjs'));
const { startServer } = await import(join(root, 'web/serve.mjs'));

function siteBytes(dir) {
  let total = 0;
  const parts = {};
  for (const name of readdirSync(dir, { recursive: true })) {
    const st = statSync(join(dir, name));
    if (!st.isFile()) continue;
    total += st.size;
    parts[name] = st.size;
  }
  return { total, parts };
}

// --- browser ---
const COORDS = [[1.5, 1], [1, 2], [2, 2], [3, 2], [1.5, 3], [2.5, 3], [1, 4], [2, 4], [3, 4], [2.5, 5]];
const TAPS = [6, 7, 1, 9, 7, 4, 10, 2, 7];  // the known solution of the default board (9 then 7: two jumps from 9)
const H = 853 + 1 / 3;
const fit = Math.min(460 / 358.94, (H - 90) / 528);
const holeAt = (i) => {
  const [c, r] = COORDS[i - 1];
  return [10 + 230 - (358.94 * fit) / 2 + (64 + (c - 1) * 115.47) * fit, 80 + (H - 90) / 2 - (528 * fit) / 2 + (64 + (r - 1) * 100) * fit];
};

async function browserFigures() {
  const server = await startServer(site, { port: 0 });
  const args = ['--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: process.env.VELLORA_CHROMIUM || '/usr/bin/chromium', args });
  const ctx = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  const page = await ctx.newPage();
  const seen = [];
  page.on('console', (m) => seen.push({ at: Date.now(), text: m.text() }));
  const waitFor = async (text) => {
    for (let i = 0; i < 1500; i++) {
      const hit = seen.find((l) => l.text.includes(text));
      if (hit) return hit.at;
      await new Promise((r) => setTimeout(r, 10));
    }
    throw new Error(`no "${text}"`);
  };
  const tap = (cx, cy) => page.touchscreen.tap(cx * 0.75, cy * 0.75);
  const fps = (ms) => page.evaluate(async (ms) => {
    const f0 = Module._vellora_frame_count(), t0 = performance.now();
    await new Promise((r) => setTimeout(r, ms));
    return ((Module._vellora_frame_count() - f0) * 1000) / (performance.now() - t0);
  }, ms);
  const opened = Date.now();
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  const title = (await waitFor('TTL enterScene()')) - opened;
  await page.waitForTimeout(500);
  await tap(240, 0.55 * H);
  await waitFor('SEL enterScene()');
  await page.waitForTimeout(400);
  await tap(240, 272);  // the first board, below today's row
  await waitFor('PLA enterScene()');
  await page.waitForTimeout(300);
  await page.keyboard.press('Escape');  // the first game's coach, so play is measured bare
  await page.waitForTimeout(500);
  const play = await fps(3000);
  for (const i of TAPS) {
    await tap(...holeAt(i));
    await page.waitForTimeout(250);
  }
  await waitFor('OVR createScene()');
  await page.waitForTimeout(1000);
  const over = await fps(3000);
  await browser.close();
  server.close();
  return { timeToTitleMs: title, playFps: play, gameOverFps: over };
}

// Share of wall time the page's main thread spent in tasks: the median of
// five stretches of ms (the machine may be busy with other work).
async function busyShare(cdp, page, ms) {
  const taskTime = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const shares = [];
  for (let i = 0; i < 5; i++) {
    const t0 = await taskTime(), w0 = Date.now();
    await page.waitForTimeout(ms);
    shares.push((await taskTime() - t0) / ((Date.now() - w0) / 1000));
  }
  return shares.sort((a, b) => a - b)[2];
}

async function idleFigures() {
  const server = await startServer(site, { port: 0 });
  const args = ['--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: process.env.VELLORA_CHROMIUM || '/usr/bin/chromium', args });
  const ctx = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  const figures = {};
  // A bare page: a WebGL canvas of the game's size and an animation-frame
  // callback that does nothing.
  const bare = await ctx.newPage();
  await bare.setContent('<body style="margin:0"><canvas id="c" width="720" height="1280" style="width:360px;height:640px"></canvas>' +
    '<script>const gl = document.getElementById("c").getContext("webgl"); gl.clearColor(0.3, 0.2, 0.1, 1); gl.clear(gl.COLOR_BUFFER_BIT);' +
    'const tick = () => requestAnimationFrame(tick); requestAnimationFrame(tick);</script></body>');
  const bareCdp = await ctx.newCDPSession(bare);
  await bareCdp.send('Performance.enable');
  await bare.waitForTimeout(1000);
  figures.barePage = await busyShare(bareCdp, bare, 2000);
  await bare.close();

  const page = await ctx.newPage();
  const cdp = await ctx.newCDPSession(page);
  await cdp.send('Performance.enable');
  const seen = [];
  page.on('console', (m) => seen.push(m.text()));
  const waitFor = async (text) => {
    for (let i = 0; i < 1500 && !seen.some((l) => l.includes(text)); i++) await new Promise((r) => setTimeout(r, 10));
    if (!seen.some((l) => l.includes(text))) throw new Error(`no "${text}"`);
  };
  const tap = (cx, cy) => page.touchscreen.tap(cx * 0.75, cy * 0.75);
  const everyFrame = (on) => page.evaluate((on) => Module._vellora_draw_every_frame(on), on ? 1 : 0);
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await waitFor('TTL enterScene()');
  await page.waitForTimeout(500);
  await tap(240, 0.55 * H);
  await waitFor('SEL enterScene()');
  await page.waitForTimeout(400);
  await tap(240, 272);  // the first board, below today's row
  await waitFor('PLA enterScene()');
  await page.waitForTimeout(300);
  await page.keyboard.press('Escape');  // the first game's coach
  await page.waitForTimeout(1500);
  figures.playAfter = await busyShare(cdp, page, 2000);
  await everyFrame(true);
  figures.playBefore = await busyShare(cdp, page, 2000);
  await everyFrame(false);
  await page.keyboard.press('Escape');
  await waitFor('POZ enterScene()');
  await page.waitForTimeout(1500);
  figures.pausedAfter = await busyShare(cdp, page, 2000);
  await everyFrame(true);
  figures.pausedBefore = await busyShare(cdp, page, 2000);
  await everyFrame(false);
  // The title song plays on under the pause panel and is mixed on the main
  // thread; without it, what is left is the frames' own cost.
  await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.suspend());
  await page.waitForTimeout(1500);
  figures.pausedSilentAfter = await busyShare(cdp, page, 2000);
  await everyFrame(true);
  figures.pausedSilentBefore = await busyShare(cdp, page, 2000);
  await browser.close();
  server.close();
  return figures;
}

// --- native ---
function runNative(script, extra = []) {
  const dir = mkdtempSync(join(tmpdir(), 'vellora-measure-'));
  writeFileSync(join(dir, 'script.txt'), script);
  return new Promise((ok, fail) => {
    const t0 = process.hrtime.bigint();
    let titleAt = null;
    const child = spawn(native, ['--headless', '--data-dir', join(dir, 'data'), '--script', join(dir, 'script.txt'), ...extra],
      { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } });
    child.stdout.on('data', (d) => {
      if (titleAt === null && String(d).includes('TTL enterScene()')) titleAt = Number(process.hrtime.bigint() - t0) / 1e6;
    });
    child.on('error', fail);
    child.on('exit', (code) => {
      rmSync(dir, { recursive: true, force: true });
      if (code !== 0) fail(new Error(`native run exited ${code}`));
      else ok({ ms: Number(process.hrtime.bigint() - t0) / 1e6, titleAt });
    });
  });
}

async function nativeFigures() {
  const start = await runNative('wait 25\n');
  const taps = TAPS.map((i) => { const [x, y] = holeAt(i); return `tap ${x} ${y}\nwait 3\n`; }).join('');
  const frames = 300;
  const playShort = await runNative('wait 20\n', ['--board', 'xhourglass10']);
  const playLong = await runNative(`wait ${20 + frames}\n`, ['--board', 'xhourglass10']);
  const overShort = await runNative(`wait 20\n${taps}wait 90\n`, ['--board', 'xhourglass10']);
  const overLong = await runNative(`wait 20\n${taps}wait ${90 + frames}\n`, ['--board', 'xhourglass10']);
  const perFrame = (a, b) => (b.ms - a.ms) / frames;
  return {
    timeToTitleMs: start.titleAt,
    playMsPerFrame: perFrame(playShort, playLong),
    gameOverMsPerFrame: perFrame(overShort, overLong),
  };
}

const size = siteBytes(site);
const idle = await idleFigures();
const web = await browserFigures();
const desk = await nativeFigures();
const mb = (n) => (n / (1024 * 1024)).toFixed(2);
console.log(`download: ${mb(size.total)} MB (${Object.entries(size.parts).map(([k, v]) => `${k} ${mb(v)}`).join(', ')})`);
console.log(`web (headless Chromium, 360x640 at DPR 2): title after ${web.timeToTitleMs} ms; ` +
  `play ${web.playFps.toFixed(1)} fps; game over ${web.gameOverFps.toFixed(1)} fps`);
console.log(`native (headless, unpaced): title after ${desk.timeToTitleMs?.toFixed(0)} ms; ` +
  `play ${desk.playMsPerFrame.toFixed(2)} ms a frame (${(1000 / desk.playMsPerFrame).toFixed(0)} fps possible); ` +
  `game over ${desk.gameOverMsPerFrame.toFixed(2)} ms a frame (${(1000 / desk.gameOverMsPerFrame).toFixed(0)} fps possible)`);
const pc = (v) => `${(v * 100).toFixed(1)} %`;
console.log(`web main thread busy (headless Chromium, 360x640 at DPR 2): bare page drawing nothing ${pc(idle.barePage)}; ` +
  `paused game ${pc(idle.pausedBefore)} drawing every frame, ${pc(idle.pausedAfter)} now (${(idle.pausedAfter / idle.barePage).toFixed(2)} x bare); ` +
  `the same without the song ${pc(idle.pausedSilentBefore)} and ${pc(idle.pausedSilentAfter)} (${(idle.pausedSilentAfter / idle.barePage).toFixed(2)} x bare); ` +
  `play ${pc(idle.playBefore)} drawing every frame, ${pc(idle.playAfter)} now`);
