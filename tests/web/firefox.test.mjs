// The web build in Firefox: Debian's firefox-esr driven by puppeteer-core
// over WebDriver BiDi, headless (no WebGL there, so the game draws on a 2D
// canvas), with a mock sound device so an AudioContext can run.
// Usage: node --test tests/web/firefox.test.mjs   (VELLORA_SITE as for the
// others; VELLORA_FIREFOX names the browser)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { root, SITE, layoutFor, toPage, holeFromLines, playSolution, sleep, assertOneGameKept, READ_SETTINGS, timeToTitle } from './support.mjs';

const { default: puppeteer } = await import(join(root, 'web/node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js'));
const { startServer } = await import(join(root, 'web/serve.mjs'));
const BROWSER = process.env.VELLORA_FIREFOX || '/usr/bin/firefox-esr';
const PHONE = { width: 360, height: 640, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const figures = {};

let server, browser, base;

before(async () => {
  assert.ok(existsSync(join(SITE, 'vellora.wasm')), `no web build in ${SITE}`);
  server = await startServer(SITE, { port: 0 });
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await puppeteer.launch({
    browser: 'firefox', executablePath: BROWSER, headless: true, protocolTimeout: 60000,
    extraPrefsFirefox: { 'media.cubeb.force_mock_context': true, 'dom.w3c_touch_events.enabled': 1 },
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  console.log(`firefox figures: ${JSON.stringify(figures)}`);
});

async function openGame() {
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  const game = { page, lines: [], errors: [] };
  page.on('console', (m) => {
    game.lines.push({ at: Date.now(), text: m.text() });
    if (m.type() === 'error') game.errors.push(m.text());
  });
  page.on('pageerror', (e) => game.errors.push(`uncaught: ${e.message}`));
  game.opened = Date.now();
  await page.goto(base);
  return game;
}

async function waitForLine(game, text, { from = 0, timeout = 20000 } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const i = game.lines.findIndex((l, k) => k >= from && l.text.includes(text));
    if (i >= 0) return i;
    if (Date.now() > end) {
      const tail = game.lines.slice(-15).map((l) => l.text).join('\n');
      throw new Error(`no console line "${text}" within ${timeout} ms; last lines:\n${tail}`);
    }
    await sleep(20);
  }
}

test('firefox: title, sound from the first tap, a whole game by touch, statistics kept over a reload', async (t) => {
  const game = await openGame();
  const { page } = game;
  const layout = layoutFor({ width: PHONE.width, height: PHONE.height, dpr: PHONE.deviceScaleFactor });
  const tap = async (cx, cy) => { const p = toPage(layout, cx, cy); await page.touchscreen.tap(p.x, p.y); };
  try {
    await t.test('reaches the title', async () => {
      await waitForLine(game, 'TTL enterScene()', { timeout: 30000 });
      figures.timeToTitleMs = timeToTitle(game.lines, game.opened);
      await sleep(600);
    });

    await t.test('the first tap lets the sound out and opens the board list', async () => {
      let from = game.lines.length;
      await tap(240, 0.55 * layout.contentH);
      await waitForLine(game, 'SEL enterScene()', { from });
      const state = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
      assert.equal(state, 'running');
      await page.waitForFunction(() => Module.vellora.audioPath);  // the worklet loads after the tap
      assert.equal(await page.evaluate(() => Module.vellora.audioPath), 'worklet');
      const blocks = await page.evaluate(() => Module.vellora.audioBlocks);
      await page.waitForFunction((b) => Module.vellora.audioBlocks > b + 5, {}, blocks);
      await sleep(400);
      from = game.lines.length;
      await tap(240, 272);  // the first board, below today's row
      await waitForLine(game, 'PLA enterScene()', { from });
      await sleep(500);
    });

    await t.test('plays the board to one peg by touch', async () => {
      const from = game.lines.length;
      await playSolution((i) => holeFromLines(game.lines, i), tap, sleep);
      await waitForLine(game, 'GAM capsave() end', { from, timeout: 10000 });
      await waitForLine(game, 'OVR createScene()', { from });
    });

    await t.test('a reload keeps the statistics', async () => {
      await page.waitForFunction(() => Module.vellora && !Module.vellora.flushing());
      const from = game.lines.length;
      await page.reload();
      await waitForLine(game, 'TTL enterScene()', { from, timeout: 30000 });
      assertOneGameKept(await page.evaluate(READ_SETTINGS));
    });

    assert.deepEqual(game.errors, [], 'no error on the console');
  } finally {
    await page.close();
  }
});
