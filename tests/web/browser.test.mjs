// The web build in a real browser: headless Chromium driven by
// playwright-core, against the built site served on 127.0.0.1 (a free port).
// Usage: node --test tests/web/browser.test.mjs   (VELLORA_SITE names the
// built site folder, build/web/site by default; VELLORA_CHROMIUM the browser)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { execFileSync } from 'node:child_process';
import { existsSync, writeFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, symlinkSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { root, SITE, layoutFor, toPage as toPageOf, sleep, playSolution as playSolutionWith } from './support.mjs';

const { chromium } = await import(join(root, 'web/node_modules/playwright-core/index.mjs'));
const { startServer } = await import(join(root, 'web/serve.mjs'));

const BROWSER = process.env.VELLORA_CHROMIUM || '/usr/bin/chromium';
const SHOTS = process.env.VELLORA_WEB_SHOTS || '';
const PHONE = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const TABLET = { viewport: { width: 768, height: 1024 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true };


let server, browser, base;

before(async () => {
  assert.ok(existsSync(join(SITE, 'vellora.wasm')), `no web build in ${SITE}`);
  server = await startServer(SITE, { port: 0 });
  base = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await chromium.launch({ executablePath: BROWSER, args });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

// A page of the game with its console kept: trace lines, errors, timings.
async function openGame(device, context, url = base) {
  const ctx = context || (await browser.newContext(device));
  const page = await ctx.newPage();
  const game = { ctx, page, device, lines: [], errors: [], opened: Date.now() };
  page.on('console', (m) => {
    const text = m.text();
    game.lines.push({ at: Date.now(), text });
    if (m.type() === 'error') game.errors.push(text);
  });
  page.on('pageerror', (e) => game.errors.push(`uncaught: ${e.message}`));
  await page.goto(url);
  return game;
}

// Waits until a console line containing `text` arrives after index `from`.
async function waitForLine(game, text, { from = 0, timeout = 15000 } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const i = game.lines.findIndex((l, k) => k >= from && l.text.includes(text));
    if (i >= 0) return { index: i, at: game.lines[i].at };
    if (Date.now() > end) {
      const tail = game.lines.slice(-15).map((l) => l.text).join('\n');
      throw new Error(`no console line "${text}" within ${timeout} ms; last lines:\n${tail}`);
    }
    await new Promise((r) => setTimeout(r, 20));
  }
}

// Content units (480 wide, top-aligned, centred across) to CSS pixels.
function toPage(device, cx, cy) {
  const layout = layoutFor({ width: device.viewport.width, height: device.viewport.height, dpr: device.deviceScaleFactor });
  return { ...toPageOf(layout, cx, cy), contentH: layout.contentH };
}

// Polls `check` until it gives a true value, or fails with `what`.
async function waitUntil(check, what, timeout = 5000) {
  const end = Date.now() + timeout;
  while (!(await check())) {
    if (Date.now() > end) throw new Error(`not within ${timeout} ms: ${what}`);
    await sleep(50);
  }
}

async function tapContent(game, cx, cy) {
  const p = toPage(game.device, cx, cy);
  await game.page.touchscreen.tap(p.x, p.y);
}

// Where the play screen draws hole i, in content units, as the latest game
// traced it ("GAM holes 1:x,y 2:x,y ..."); the native tests check that line.
function holeCentre(game, i) {
  const line = game.lines.findLast((l) => l.text.includes('GAM holes '));
  assert.ok(line, 'the play screen traced its hole centres');
  const m = line.text.match(new RegExp(`\\s${i}:([\\d.]+),([\\d.]+)`));
  assert.ok(m, `hole ${i} in: ${line.text}`);
  return [Number(m[1]), Number(m[2])];
}

// Plays the known solution with taps on the hole centres the game traced.
const playSolution = (game) => playSolutionWith(async (i) => holeCentre(game, i),
  (x, y) => tapContent(game, x, y), (ms) => game.page.waitForTimeout(ms));

// Share of pixels in a content rectangle that are near white, from a
// screenshot decoded in the page.
async function whiteShare(game, [x0, y0, x1, y1]) {
  const png = (await game.page.screenshot()).toString('base64');
  const a = toPage(game.device, x0, y0), b = toPage(game.device, x1, y1);
  const dpr = game.device.deviceScaleFactor;
  return game.page.evaluate(async ({ png, r }) => {
    const img = new Image();
    img.src = `data:image/png;base64,${png}`;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(r.x, r.y, r.w, r.h).data;
    let white = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] > 225 && d[i + 1] > 225 && d[i + 2] > 225) white++;
    return white / (d.length / 4);
  }, { png, r: { x: Math.round(a.x * dpr), y: Math.round(a.y * dpr), w: Math.round((b.x - a.x) * dpr), h: Math.round((b.y - a.y) * dpr) } });
}

const readSettings = (game) => game.page.evaluate(() => {
  try {
    return new TextDecoder().decode(Module.FS.readFile('/data/settings.bin'));
  } catch (e) {
    return null;
  }
});
const waitForFlush = (game) => game.page.waitForFunction(() => Module.vellora && !Module.vellora.flushing());

// Frames the game ran per second over `ms` of real time.
async function frameRate(game, ms) {
  return game.page.evaluate(async (ms) => {
    const f0 = Module._vellora_frame_count(), t0 = performance.now();
    await new Promise((r) => setTimeout(r, ms));
    return ((Module._vellora_frame_count() - f0) * 1000) / (performance.now() - t0);
  }, ms);
}

async function shot(game, name) {
  if (!SHOTS) return;
  mkdirSync(SHOTS, { recursive: true });
  writeFileSync(join(SHOTS, name), await game.page.screenshot());
}

const figures = {};

test('phone: title, board list, a whole game by touch, saved statistics, pause on hide', async (t) => {
  const game = await openGame(PHONE);
  const { page } = game;

  // Until the sound is checked, the page is read only through a raw CDP
  // session: every playwright evaluate counts as a user gesture in Chromium,
  // and would unlock the sound without any tap.
  const cdp = await game.ctx.newCDPSession(page);
  const read = async (expression) => {
    const r = await cdp.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.text}`);
    return r.result.value;
  };
  const audioState = () => read("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'");

  await t.test('reaches the title', async () => {
    const title = await waitForLine(game, 'TTL enterScene()');
    figures.timeToTitleMs = title.at - game.opened;
    const facts = await read("document.getElementById('canvas').width + 'x' + document.getElementById('canvas').height");
    assert.equal(facts, '720x1280', 'the canvas has the device pixels');
    await page.waitForTimeout(600);
    await shot(game, 'phone-title.png');
  });

  await t.test('sound from touch alone: running after the first tap, and again after a suspension', async () => {
    assert.equal(await audioState(), 'none', 'the game opens no sound before a touch');
    assert.equal(await read('navigator.userActivation.hasBeenActive'), false, 'nothing has given the page a gesture yet');
    assert.ok(await read('Module._vellora_playing_channels()') > 0, 'the title song waits in its place');
    // A tap on the logo, which does nothing else.
    const logo = toPage(game.device, 240, 120);
    await page.touchscreen.tap(logo.x, logo.y);
    await waitUntil(async () => (await audioState()) === 'running', 'the context runs after the first tap');
    // The sound opens at that tap; its worklet loads a moment later.
    await waitUntil(async () => (await read("Module.vellora.audioPath || ''")) !== '', 'the sound path is chosen');
    assert.equal(await read('Module.vellora.audioPath'), 'worklet', 'the sound goes through the AudioWorklet');
    const blocks = await read('Module.vellora.audioBlocks');
    await waitUntil(async () => (await read('Module.vellora.audioBlocks')) > blocks + 5, 'the game fills blocks of sound');
    // What the worklet puts out is the title song, not silence.
    const loudest = await read(`(async () => {
      const ctx = Module.SDL2.audioContext, probe = ctx.createAnalyser();
      probe.fftSize = 2048;
      Module.SDL2.audio.scriptProcessorNode.node.connect(probe);
      const data = new Float32Array(probe.fftSize);
      let peak = 0;
      for (let i = 0; i < 10; i++) {
        await new Promise((r) => setTimeout(r, 50));
        probe.getFloatTimeDomainData(data);
        for (const v of data) peak = Math.max(peak, Math.abs(v));
      }
      probe.disconnect();
      return peak;
    })()`);
    assert.ok(loudest > 0.01, `the sound reaches the output (peak ${loudest})`);
    // Suspended by the page (as a phone call would): the next tap resumes it.
    assert.equal(await read('Module.SDL2.audioContext.suspend().then(() => Module.SDL2.audioContext.state)'), 'suspended');
    await waitUntil(() => read('Module.vellora.audioArmed()'), 'the listeners are armed again');
    await page.touchscreen.tap(logo.x, logo.y);
    await waitUntil(async () => (await audioState()) === 'running', 'the context runs again after the next tap');
    assert.equal(await read('Module.vellora.audioArmed()'), false, 'a running context leaves no listener armed');
  });

  await t.test('taps through to the board list and the default board', async () => {
    const from = game.lines.length;
    await tapContent(game, 240, 0.55 * (853 + 1 / 3));
    await waitForLine(game, 'SEL enterScene()', { from });
    await page.waitForTimeout(400);
    await shot(game, 'phone-select.png');
    const into = game.lines.length;
    // The first board of the catalogue, in the row below today's board.
    await tapContent(game, 240, 272);
    await waitForLine(game, 'PLA enterScene()', { from: into });
    await page.waitForTimeout(500);
  });

  await t.test('plays the board to one peg and sees the game-over overlay', async () => {
    figures.playFps = await frameRate(game, 2000);
    const before = await whiteShare(game, [232, 270, 398, 308]);
    const from = game.lines.length;
    await playSolution(game);
    await waitForLine(game, 'GAM capsave() end', { from, timeout: 10000 });
    await waitForLine(game, 'OVR createScene()', { from });
    await page.waitForTimeout(1200);
    const over = await whiteShare(game, [232, 270, 398, 308]);
    await shot(game, 'phone-gameover.png');
    assert.ok(before < 0.02 && over > 0.12, `white "SCORE: 1" area: ${before} before, ${over} after`);
    figures.gameOverFps = await frameRate(game, 2000);
  });

  await t.test('with a game on record the page asks the browser to keep its storage', async () => {
    await waitForFlush(game);
    assert.equal(await page.evaluate(() => Module.vellora.persistAsked), true);
  });

  await t.test('a reload right after the game keeps its statistics', async () => {
    await page.reload();
    await waitForLine(game, 'TTL enterScene()', { from: game.lines.length - 1 });
    const saved = JSON.parse(await readSettings(game));
    assert.deepEqual(saved.stats.xhourglass10.slice(0, 5), [1, 1, saved.stats.xhourglass10[2], 3, 8]);
    assert.equal(saved.layout, 'xhourglass10');
  });

  await t.test('hiding the page pauses the music and saves; showing it resumes', async () => {
    await page.waitForTimeout(500);
    assert.ok(await page.evaluate(() => Module._vellora_playing_channels()) > 0, 'the title song plays');
    const from = game.lines.length;
    const setHidden = (hidden) => page.evaluate((hidden) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
      return Module._vellora_playing_channels();
    }, hidden);
    assert.equal(await setHidden(true), 0, 'nothing plays while hidden');
    await waitForLine(game, 'SYS applicationSuspend', { from });
    assert.ok(await setHidden(false) > 0, 'the music plays again');
    await waitForLine(game, 'SYS applicationResume', { from });
  });

  await t.test('the back gesture and Escape are the back key, and never leave the page', async () => {
    // Twice on the title is "leave the game" there; a page stays.
    for (const press of [() => page.goBack(), () => page.keyboard.press('Escape'), () => page.goBack()]) {
      const from = game.lines.length;
      await press();
      await waitForLine(game, 'SYS back key scene: scene.Title', { from });
    }
    assert.equal(page.url(), base);
    const f0 = await page.evaluate(() => Module._vellora_frame_count());
    await page.waitForTimeout(300);
    assert.ok((await page.evaluate(() => Module._vellora_frame_count())) > f0, 'the game still runs');
  });

  assert.deepEqual(game.errors, [], 'no error on the console');
  await game.ctx.close();
});

test('stored file: a damaged one gives the defaults; a reload during a save keeps a whole file', async () => {
  const game = await openGame(PHONE);
  await waitForLine(game, 'TTL enterScene()');
  await waitForFlush(game);
  const first = JSON.parse(await readSettings(game));
  assert.equal(first.launchCount, 1);
  assert.notEqual(await game.page.evaluate(() => Module.vellora.persistAsked), true, 'no storage asked for before a game is played');
  // Zooming is not forbidden (the canvas's touch-action keeps taps from zooming).
  const viewport = await game.page.evaluate(() => document.querySelector('meta[name=viewport]').content);
  assert.doesNotMatch(viewport, /user-scalable\s*=\s*no|maximum-scale/);

  // Damaged: garbage in the store, then a reload.
  await game.page.evaluate(() => { Module.FS.writeFile('/data/settings.bin', '{"playCount": 7, "stats": [[['); Module.vellora.flushDocuments(); });
  await waitForFlush(game);
  let from = game.lines.length;
  await game.page.reload();
  await waitForLine(game, 'TTL enterScene()', { from });
  await waitForFlush(game);
  const repaired = JSON.parse(await readSettings(game));
  assert.equal(repaired.launchCount, 1, 'the defaults, counting this launch');

  // A save started and the page reloaded at once: what is stored afterwards
  // is a whole file, the old one or the new one.
  const marker = JSON.stringify({ ...repaired, launchCount: 40 });
  await game.page.evaluate((text) => { Module.FS.writeFile('/data/settings.bin', text); Module.vellora.flushDocuments(); }, marker);
  from = game.lines.length;
  await game.page.reload();
  await waitForLine(game, 'TTL enterScene()', { from });
  const after = JSON.parse(await readSettings(game));
  assert.ok(after.launchCount === 2 || after.launchCount === 41, `launchCount ${after.launchCount}`);
  assert.deepEqual(game.errors, []);
  await game.ctx.close();
});

test('tablet 768 x 1024: reaches the title and a game', async () => {
  const game = await openGame(TABLET);
  await waitForLine(game, 'TTL enterScene()');
  const metrics = game.lines.find((l) => l.text.includes('SCR.CWH'));
  assert.match(metrics.text, /SCR\.CWH\s+480\s+640/);
  await game.page.waitForTimeout(600);
  await tapContent(game, 240, 0.55 * 640);
  let from = game.lines.length;
  await waitForLine(game, 'SEL enterScene()');
  await game.page.waitForTimeout(400);
  from = game.lines.length;
  await tapContent(game, 240, 272);  // the first board, below today's row
  await waitForLine(game, 'PLA enterScene()', { from });
  await game.page.waitForTimeout(500);
  await shot(game, 'tablet-play.png');
  from = game.lines.length;
  await playSolution(game);
  await waitForLine(game, 'OVR createScene()', { from });
  await game.page.waitForTimeout(1200);
  await shot(game, 'tablet-gameover.png');
  // Turned to landscape: the canvas follows the window, the content keeps its
  // size and is letterboxed.
  from = game.lines.length;
  await game.page.setViewportSize({ width: 1024, height: 768 });
  await waitForLine(game, 'SCR.CWH', { from });
  const after = game.lines.slice(from).map((l) => l.text);
  assert.ok(after.some((t) => /SCR\.PWH\s+1024\s+768/.test(t)), after.join('\n'));
  assert.ok(after.some((t) => /SCR\.CWH\s+480\s+640/.test(t)), after.join('\n'));
  assert.equal(await game.page.evaluate(() => document.getElementById('canvas').width), 1024);
  await game.page.waitForTimeout(300);
  await shot(game, 'tablet-landscape.png');
  assert.deepEqual(game.errors, []);
  await game.ctx.close();
});

test('paused game: the game runs on, draws no frame, and the canvas keeps its picture', async () => {
  const game = await openGame(PHONE);
  const { page } = game;
  await waitForLine(game, 'TTL enterScene()');
  await page.waitForTimeout(600);
  let from = game.lines.length;
  await tapContent(game, 240, 0.55 * (853 + 1 / 3));
  await waitForLine(game, 'SEL enterScene()', { from });
  await page.waitForTimeout(400);
  from = game.lines.length;
  await tapContent(game, 240, 272);  // the first board, below today's row
  await waitForLine(game, 'PLA enterScene()', { from });
  await page.waitForTimeout(400);
  await page.keyboard.press('Escape');  // the first game's coach goes first
  await page.waitForTimeout(300);
  from = game.lines.length;
  await page.keyboard.press('Escape');
  await waitForLine(game, 'POZ enterScene()', { from });
  await page.waitForTimeout(1500);  // the panel's entrance, then a second of settling
  const counts = () => page.evaluate(() => [Module._vellora_frame_count(), Module._vellora_frames_drawn()]);
  const [f0, d0] = await counts();
  await page.waitForTimeout(1000);
  const [f1, d1] = await counts();
  assert.ok(f1 - f0 >= 20, `the game's frames run on: ${f1 - f0} in a second`);
  assert.equal(d1 - d0, 0, 'frames drawn on the paused game');
  const title = await whiteShare(game, [180, 330, 300, 366]);
  assert.ok(title > 0.1, `the canvas still shows the white "PAUSED" (white share ${title})`);
  // A tap on the music toggle is a change: it is drawn at once.
  await tapContent(game, 45, 465);
  await page.waitForTimeout(300);
  const [, d2] = await counts();
  assert.ok(d2 > d1, 'the tap on the toggle is drawn');
  assert.deepEqual(game.errors, []);
  await game.ctx.close();
});

// Opened sideways on a phone: the upright content is laid out and shown
// whole, letterboxed, as after a turn during play; the title's button and
// the board list's first row are where that layout puts them.
test('a sideways start (844 x 390, 568 x 320) shows the title and the list whole', async () => {
  for (const [width, height, dpr, contentH] of [[844, 390, 3, 1038], [568, 320, 2, 852]]) {
    const device = { viewport: { width, height }, deviceScaleFactor: dpr, hasTouch: true, isMobile: true };
    const game = await openGame(device);
    await waitForLine(game, 'TTL enterScene()');
    const metric = (name) => {
      const line = game.lines.find((l) => l.text.includes(`SCR.${name}`));
      return line.text.split('\t').slice(1).map(Number);
    };
    assert.deepEqual(metric('PWH'), [width * dpr, height * dpr]);
    assert.deepEqual(metric('CWH'), [480, contentH], `${width}x${height}: the upright content`);
    assert.deepEqual(metric('VWH'), [480, contentH], `${width}x${height}: all of it on screen`);
    const [unitsPerPixel] = metric('SXY');
    assert.ok(contentH / unitsPerPixel <= height * dpr + 0.5 && 480 / unitsPerPixel <= width * dpr + 0.5,
      `${width}x${height}: the content fits the screen`);
    await game.page.waitForTimeout(600);
    await shot(game, `sideways-${width}x${height}-title.png`);
    let from = game.lines.length;
    await tapContent(game, 240, 0.55 * contentH);
    await waitForLine(game, 'SEL enterScene()', { from });
    await game.page.waitForTimeout(400);
    await shot(game, `sideways-${width}x${height}-select.png`);
    from = game.lines.length;
    await tapContent(game, 240, 272);  // the first board, below today's row
    await waitForLine(game, 'PLA enterScene()', { from });
    assert.deepEqual(game.errors, []);
    await game.ctx.close();
  }
});

// An engine without AudioWorklet: the sound goes through the page's own
// ScriptProcessorNode and still plays.
test('sound without AudioWorklet: the ScriptProcessorNode plays it', async () => {
  const ctx = await browser.newContext(PHONE);
  await ctx.addInitScript(() => { delete window.AudioWorkletNode; });
  const game = await openGame(PHONE, ctx);
  await waitForLine(game, 'TTL enterScene()');
  const logo = toPage(PHONE, 240, 120);
  await game.page.touchscreen.tap(logo.x, logo.y);
  await game.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running' && Module.vellora.audioPath);
  assert.equal(await game.page.evaluate(() => Module.vellora.audioPath), 'script-processor');
  const blocks = await game.page.evaluate(() => Module.vellora.audioBlocks);
  await game.page.waitForFunction((b) => Module.vellora.audioBlocks > b + 5, blocks);
  assert.deepEqual(game.errors, []);
  await ctx.close();
});

// A store that never answers (a browser holding IndexedDB for a frozen
// page): the game starts past the time limit, says so, and writes nothing
// over the stored file.
test('stored files that do not load in time: the game starts, says so, and keeps the stored file', async () => {
  const ctx = await browser.newContext(PHONE);
  await ctx.addInitScript(() => {
    if (!location.search.includes('hang-store')) return;
    Object.defineProperty(window, 'indexedDB', { configurable: true, value: { open: () => ({}) } });
  });
  const game = await openGame(PHONE, ctx);
  await waitForLine(game, 'TTL enterScene()');
  await waitForFlush(game);
  const marker = JSON.stringify({ ...JSON.parse(await readSettings(game)), launchCount: 40 });
  await game.page.evaluate((text) => { Module.FS.writeFile('/data/settings.bin', text); Module.vellora.flushDocuments(); }, marker);
  await waitForFlush(game);

  let from = game.lines.length;
  const started = Date.now();
  await game.page.goto(`${base}?hang-store`);
  await waitForLine(game, 'TTL enterScene()', { from, timeout: 20000 });
  const waited = Date.now() - started;
  assert.ok(waited >= 4500, `started after the time limit (${waited} ms)`);
  const status = await game.page.evaluate(() => { const el = document.getElementById('status'); return el.hidden ? '' : el.textContent; });
  assert.equal(status, 'Your saved games could not be read, so this visit starts without them and keeps no progress.');
  // The game's own saves of this visit go nowhere.
  await game.page.evaluate(() => Module.vellora.flushDocuments());
  assert.equal(await game.page.evaluate(() => Module.vellora.flushes), 0);

  from = game.lines.length;
  await game.page.goto(base);
  await waitForLine(game, 'TTL enterScene()', { from });
  assert.equal(JSON.parse(await readSettings(game)).launchCount, 41, 'the stored file was kept');
  await ctx.close();
});

// One plain sentence on the page for a failure at start (the program cannot
// load) and for one while it runs.
test('a failure before or after the start is one sentence on the page', async () => {
  const cases = [
    { name: 'no program', block: '**/vellora.wasm', text: 'The game could not start. Reload the page to try again.' },
    { name: 'an error while running', fault: true, text: 'The game stopped after an error. Reload the page to play again.' },
  ];
  for (const c of cases) {
    const ctx = await browser.newContext(PHONE);
    if (c.block) await ctx.route(c.block, (route) => route.abort());
    const game = await openGame(PHONE, ctx);
    if (c.fault) {
      await waitForLine(game, 'TTL enterScene()');
      await game.page.evaluate(() => setTimeout(() => { throw new Error('a fault'); }, 0));
    }
    await game.page.waitForFunction((text) => {
      const el = document.getElementById('status');
      return el && !el.hidden && el.textContent === text;
    }, c.text, { timeout: 15000 }).catch(async () => {
      const shown = await game.page.evaluate(() => document.getElementById('status').textContent);
      assert.fail(`${c.name}: the page says "${shown}"`);
    });
    await ctx.close();
  }
});

test('the first files are the game\'s own: the manifest and its install icon come after the later files', async () => {
  const host = await startServer(SITE, { port: 0 });
  const asked = [];
  host.on('request', (req) => asked.push(req.url));
  const ctx = await browser.newContext(PHONE);
  try {
    const game = await openGame(PHONE, ctx, `http://127.0.0.1:${host.address().port}/`);
    await waitForLine(game, 'late files in');
    await game.page.waitForFunction(() => document.querySelector('link[rel="manifest"]'));
    const links = await game.page.evaluate(() => ({
      manifest: [...document.querySelectorAll('link[rel="manifest"]')].map((l) => l.getAttribute('href')),
      icon: document.querySelector('link[rel="icon"]').getAttribute('href'),
    }));
    assert.deepEqual(links.manifest, ['manifest.webmanifest'], 'one manifest link');
    assert.equal(links.icon, 'icons/icon-32.png');
    const late = asked.findIndex((u) => u.endsWith('/vellora-late.data'));
    assert.ok(late > 0, 'the later files were fetched');
    const early = asked.slice(0, late).filter((u) => /manifest|icon-(192|512)/.test(u));
    assert.deepEqual(early, [], 'nothing of the manifest before the later files');
  } finally {
    await ctx.close();
    host.close();
  }
});

// Sites of a build: `files` overrides some of the built site's files (the
// rest are links to it); its service worker is written for its own files.
function buildCopy(dir, files = {}) {
  mkdirSync(dir, { recursive: true });
  for (const name of readdirSync(SITE)) {
    if (name === 'sw.js' || name in files) continue;
    symlinkSync(join(SITE, name), join(dir, name));
  }
  for (const [name, text] of Object.entries(files)) writeFileSync(join(dir, name), text);
  execFileSync('python3', [join(root, 'web/make_service_worker.py'), dir]);
  return readFileSync(join(dir, 'sw.js'), 'utf8').match(/const BUILD = '([0-9a-f]+)'/)[1];
}

// The files a build's worker keeps, as its sw.js lists them.
function filesOf(dir) {
  return JSON.parse(readFileSync(join(dir, 'sw.js'), 'utf8').match(/const FILES = (\[[^\]]*\])/)[1].replace(/'/g, '"'));
}

// Waits until the page's scope is served offline by the worker of `build`:
// that worker is active and in control with none other installing or
// waiting, its cache holds every one of `files`, and no copy of the builds
// in `gone` is left. The state is read from the page until it holds (a
// browser may check for a new worker late, so the wait is long).
async function waitForOfflineCopy(page, build, files, { gone = [], timeout = 90000 } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const state = await page.evaluate(async ({ build, files, gone }) => {
      const reg = await navigator.serviceWorker.getRegistration();
      const keys = await caches.keys();
      const name = keys.find((k) => k.endsWith(`:${build}`));
      const held = name ? (await (await caches.open(name)).keys()).map((r) => r.url) : [];
      return {
        active: reg && reg.active ? reg.active.state : null,
        pending: Boolean(reg && (reg.installing || reg.waiting)),
        controlled: navigator.serviceWorker.controller !== null,
        cache: name || null,
        missing: reg ? files.map((f) => new URL(f, reg.scope).href).filter((u) => !held.includes(u)) : files,
        left: keys.filter((k) => gone.some((g) => k.endsWith(`:${g}`))),
      };
    }, { build, files, gone });
    if (state.active === 'activated' && !state.pending && state.controlled && state.cache
        && state.missing.length === 0 && state.left.length === 0) return;
    if (Date.now() > end) throw new Error(`the offline copy of build ${build} is not in place: ${JSON.stringify(state)}`);
    await sleep(100);
  }
}

test('offline: two builds under two paths keep their own copies; a new build behind max-age replaces every file', async () => {
  const top = mkdtempSync(join(tmpdir(), 'vellora-builds-'));
  const page1 = readFileSync(join(SITE, 'index.html'), 'utf8');
  const buildA = buildCopy(join(top, 'games/vellora'));
  const buildB = buildCopy(join(top, 'games/vellora-next'), { 'index.html': page1.replace('<head>', '<head>\n<!-- next -->') });
  assert.notEqual(buildA, buildB);
  const host = await startServer(top, { port: 0, maxAge: 3600 });
  const origin = `http://127.0.0.1:${host.address().port}`;
  const asked = [];
  host.on('request', (req) => asked.push(req.url));
  const ctx = await browser.newContext(PHONE);
  try {
    const game = await openGame(PHONE, ctx, `${origin}/games/vellora/`);
    await waitForLine(game, 'TTL enterScene()');
    await waitForOfflineCopy(game.page, buildA, filesOf(join(top, 'games/vellora')));
    let from = game.lines.length;
    await game.page.goto(`${origin}/games/vellora-next/`);
    await waitForLine(game, 'TTL enterScene()', { from });
    await waitForOfflineCopy(game.page, buildB, filesOf(join(top, 'games/vellora-next')));
    // Each path's copy is whole after the other was installed.
    for (const [build, path] of [[buildA, '/games/vellora/'], [buildB, '/games/vellora-next/']]) {
      const whole = await game.page.evaluate(async ({ build, url }) => {
        const name = (await caches.keys()).find((k) => k.endsWith(`:${build}`));
        return Boolean(name && (await (await caches.open(name)).match(url)));
      }, { build, url: `${origin}${path}vellora.wasm` });
      assert.ok(whole, `the copy of build ${build} is kept`);
    }

    await ctx.setOffline(true);
    for (const path of ['/games/vellora/', '/games/vellora-next/']) {
      from = game.lines.length;
      await game.page.goto(`${origin}${path}`);
      await waitForLine(game, 'TTL enterScene()', { from });
    }
    await ctx.setOffline(false);

    // A new build of the first path, while the browser holds the old files
    // as fresh for an hour.
    const dirA = join(top, 'games/vellora');
    for (const name of readdirSync(dirA)) rmSync(join(dirA, name), { recursive: true });
    const buildA2 = buildCopy(dirA, {
      'index.html': page1.replace('<head>', '<head>\n<!-- second build -->'),
      'vellora.js': `${readFileSync(join(SITE, 'vellora.js'), 'utf8')}\n// second build\n`,
    });
    const files = filesOf(dirA);
    from = game.lines.length;
    const since = asked.length;
    await game.page.goto(`${origin}/games/vellora/`);
    await waitForLine(game, 'TTL enterScene()', { from });
    await game.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    // The new worker takes over with every file, and the old build's copy is gone.
    await waitForOfflineCopy(game.page, buildA2, files, { gone: [buildA] });
    const fetched = new Set(asked.slice(since).map((u) => u.replace(/^\/games\/vellora\//, '')));
    const missed = files.map((f) => (f === './' ? '' : f)).filter((f) => !fetched.has(f));
    assert.deepEqual(missed, [], 'every file of the new build was fetched from the server');
    const kept = await game.page.evaluate(async (build) => {
      const name = (await caches.keys()).find((k) => k.endsWith(`:${build}`));
      const c = await caches.open(name);
      return [await (await c.match('./')).text(), await (await c.match('vellora.js')).text()];
    }, buildA2);
    assert.ok(kept[0].includes('<!-- second build -->') && kept[1].includes('// second build'), 'the new files are kept');
    // It stays: a further check with the host installs no worker and brings
    // no old copy back.
    await game.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await waitForOfflineCopy(game.page, buildA2, files, { gone: [buildA], timeout: 0 });
    assert.ok((await game.page.evaluate(() => caches.keys())).some((k) => k.endsWith(`:${buildB}`)), 'the other path keeps its copy');
  } finally {
    await ctx.close();
    host.close();
    rmSync(top, { recursive: true, force: true });
  }
});

// A page opened at an address that names a game: a fresh context with an
// optional script that runs before the page's own (stand-ins for the
// share sheet and the clipboard, so every engine is asked the same).
async function openAt(device, suffix, init) {
  const ctx = await browser.newContext(device);
  if (init) await ctx.addInitScript(init);
  const page = await ctx.newPage();
  const game = { ctx, page, device, lines: [], errors: [], opened: Date.now() };
  page.on('console', (m) => {
    game.lines.push({ at: Date.now(), text: m.text() });
    if (m.type() === 'error') game.errors.push(m.text());
  });
  page.on('pageerror', (e) => game.errors.push(`uncaught: ${e.message}`));
  await page.goto(base + suffix);
  return game;
}

// What a press on SHARE hands the page: the share sheet's data, or the text
// put on the clipboard when there is no sheet.
const SHARE_SHEET = () => {
  window.vShared = [];
  Object.defineProperty(navigator, 'share', { configurable: true, value: (d) => { window.vShared.push(d); return Promise.resolve(); } });
};
const CLIPBOARD_ONLY = () => {
  window.vCopied = [];
  Object.defineProperty(navigator, 'share', { configurable: true, value: undefined });
  Object.defineProperty(navigator, 'clipboard', {
    configurable: true,
    value: { writeText: (t) => { window.vCopied.push(t); return Promise.resolve(); } },
  });
};

test('links: #board=KEY&start=N opens that game after the splash and shares it back', async (t) => {
  for (const [device, suffix, name] of [[PHONE, '#board=xhourglass10&start=1', 'phone'], [TABLET, '?board=xhourglass10&start=1', 'tablet']]) {
    await t.test(`${name}: ${suffix}`, async () => {
      const game = await openAt(device, suffix, name === 'phone' ? SHARE_SHEET : CLIPBOARD_ONLY);
      await waitForLine(game, 'LNK opening xhourglass10 hole 1');
      await waitForLine(game, 'PLA enterScene()');
      assert.ok(!game.lines.some((l) => l.text.includes('TTL enterScene()')), 'the title is skipped');
      await game.page.waitForTimeout(500);
      const from = game.lines.length;
      await playSolution(game);
      await waitForLine(game, 'OVR enterScene()', { from });
      await game.page.waitForTimeout(1200);
      const H = toPage(device, 0, 0).contentH;
      const into = game.lines.length;
      await tapContent(game, 250, Math.floor(H) / 2 + 150);  // the share button, under "Change settings"
      const expectText = /^Vellora \u00b7 Extended Hourglass 10 \u00b7 hole 1 \u00b7 1 peg \u00b7 8 moves \(par 7\) \u00b7 \d+\.\d s$/;
      const link = `${base}#board=xhourglass10&start=1`;
      if (name === 'phone') {
        await waitForLine(game, 'SOC shared through the share sheet', { from: into });
        const shared = await game.page.evaluate(() => window.vShared);
        assert.equal(shared.length, 1);
        assert.match(shared[0].text, expectText);
        assert.equal(shared[0].url, link);
      } else {
        await waitForLine(game, 'SOC copied to the clipboard', { from: into });
        await game.page.waitForTimeout(300);
        await shot(game, 'tablet-share-copied.png');
        const copied = await game.page.evaluate(() => window.vCopied);
        assert.equal(copied.length, 1);
        const [text, url] = copied[0].split('\n');
        assert.match(text, expectText);
        assert.equal(url, link);
      }
      // The link chose nothing: the stored board and options are as they were.
      await waitForFlush(game);
      const saved = JSON.parse(await readSettings(game));
      assert.equal(saved.layout, 'triangle15_12345');
      assert.equal(saved.starthole, 'default');
      assert.equal(saved.stats.xhourglass10[0], 1, 'the game counts for the board');
      assert.deepEqual(game.errors, []);
      await game.ctx.close();
    });
  }
});

test('links: an unknown board or hole goes to the title with one console line', async () => {
  for (const [suffix, line] of [['#board=nosuchboard&start=2', "LNK the link names no board 'nosuchboard'"],
    ['?board=xhourglass10&start=11', "LNK board xhourglass10 has no hole '11'"]]) {
    const game = await openAt(PHONE, suffix);
    await waitForLine(game, 'TTL enterScene()');
    assert.equal(game.lines.filter((l) => l.text.includes('LNK')).length, 1, game.lines.map((l) => l.text).join('\n'));
    assert.ok(game.lines.some((l) => l.text.includes(line)));
    assert.ok(!game.lines.some((l) => l.text.includes('PLA enterScene()')));
    await game.ctx.close();
  }
});

after(() => {
  console.log(`web figures: ${JSON.stringify(figures)}`);
  if (process.env.VELLORA_WEB_FIGURES) writeFileSync(process.env.VELLORA_WEB_FIGURES, JSON.stringify(figures, null, 2));
});
