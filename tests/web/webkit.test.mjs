// The web build in WebKit (the engine of every iPhone browser): Debian's
// MiniBrowser driven by WebKitWebDriver over plain W3C WebDriver, on an X
// display (an Xvfb of its own when there is none). The driver reports no
// console, so the page under test has a collector at its top.
// Usage: node --test tests/web/webkit.test.mjs   (VELLORA_SITE as for the others)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { existsSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import {
  root, SITE, layoutFor, toPage, holeFromLines, playSolution, sleep, assertOneGameKept, READ_SETTINGS, collectorSite, xDisplay,
  timeToTitle,
} from './support.mjs';

const { startServer } = await import(join(root, 'web/serve.mjs'));
const DRIVER = process.env.VELLORA_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
// The MiniBrowser of libwebkit2gtk-4.1-0, under the machine's multiarch folder.
const BROWSER = process.env.VELLORA_MINIBROWSER || readdirSync('/usr/lib')
  .map((d) => `/usr/lib/${d}/webkit2gtk-4.1/MiniBrowser`).find((p) => existsSync(p));
const figures = {};

let server, site, x, driver, driverUrl, base;

const freePort = () => new Promise((ok, fail) => {
  const s = createServer();
  s.once('error', fail);
  s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => ok(port)); });
});

// One WebDriver command; a command that does not answer in time fails.
async function wd(method, path, body, timeout = 30000) {
  const res = await fetch(`${driverUrl}${path}`, {
    method,
    headers: { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(timeout),
  });
  const json = await res.json();
  if (json.value && json.value.error) throw new Error(`${method} ${path}: ${json.value.error}: ${json.value.message}`);
  return json.value;
}

class Session {
  static async open(args = []) {
    const caps = {
      capabilities: {
        alwaysMatch: {
          browserName: 'MiniBrowser',
          'webkitgtk:browserOptions': { binary: BROWSER, args: ['--automation', ...args] },
        },
      },
    };
    // With no usable display the driver never answers: a time limit.
    const value = await wd('POST', '/session', caps, 60000);
    const s = new Session(value.sessionId);
    await s.cmd('POST', '/window/rect', { width: 450, height: 800 });
    return s;
  }
  constructor(id) { this.id = id; this.seen = 0; }
  cmd(method, path, body, timeout) { return wd(method, `/session/${this.id}${path}`, body, timeout); }
  exec(script, args = []) { return this.cmd('POST', '/execute/sync', { script, args }); }
  async go(url) {
    const at = Date.now();
    await this.cmd('POST', '/url', { url });
    this.openedAt = at;
    this.seen = 0;
  }
  // The page's collected console lines (empty while no page of the game is up).
  async lines() { return (await this.exec('return window.__lines || [];')) || []; }
  async waitForLine(text, { timeout = 20000, fromNow = false } = {}) {
    const end = Date.now() + timeout;
    let lines = [];
    for (;;) {
      try { lines = await this.lines(); } catch { lines = []; }
      const i = lines.findIndex((l, k) => k >= this.seen && l.text.includes(text));
      if (i >= 0) { this.seen = i + 1; return lines; }
      if (Date.now() > end) {
        const tail = lines.slice(-12).map((l) => l.text).join('\n');
        const status = await this.exec("var s = document.getElementById('status'); return s ? s.textContent : '';").catch(() => '?');
        throw new Error(`no line "${text}" within ${timeout} ms (status "${status}"); last lines:\n${tail}`);
      }
      await sleep(100);
    }
  }
  async layout() {
    const m = await this.exec('return { width: innerWidth, height: innerHeight, dpr: devicePixelRatio || 1 };');
    return layoutFor(m);
  }
  // A tap at CSS pixels: WebDriver's touch pointer, which WebKitGTK delivers
  // as a mouse press and release.
  async tap(x, y) {
    await this.cmd('POST', '/actions', {
      actions: [{
        type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' },
        actions: [{ type: 'pointerMove', duration: 0, x: Math.round(x), y: Math.round(y) },
          { type: 'pointerDown', button: 0 }, { type: 'pause', duration: 60 }, { type: 'pointerUp', button: 0 }],
      }],
    });
  }
  errors(lines) { return lines.filter((l) => l.kind === 'error').map((l) => l.text); }
  close() { return this.cmd('DELETE', '', undefined, 15000).catch(() => {}); }
}

before(async () => {
  assert.ok(existsSync(join(SITE, 'vellora.wasm')), `no web build in ${SITE}`);
  assert.ok(BROWSER && existsSync(DRIVER), 'WebKitWebDriver and its MiniBrowser (webkit2gtk-driver) are installed');
  site = collectorSite();
  server = await startServer(site.dir, { port: 0 });
  base = `http://127.0.0.1:${server.address().port}/`;
  x = await xDisplay();
  const port = await freePort();
  driverUrl = `http://127.0.0.1:${port}`;
  driver = spawn(DRIVER, [`--port=${port}`], { stdio: 'ignore', env: { ...process.env, DISPLAY: x.display } });
  for (let i = 0; ; i++) {
    try { await wd('GET', '/status', undefined, 1000); break; } catch (e) {
      if (i > 50) throw new Error(`WebKitWebDriver did not answer: ${e.message}`);
      await sleep(100);
    }
  }
});

after(async () => {
  if (driver && driver.exitCode === null) {
    const gone = new Promise((ok) => driver.once('exit', ok));
    driver.kill('SIGTERM');
    await Promise.race([gone, sleep(3000)]);
  }
  if (x) await x.stop();
  if (server) server.close();
  if (site) site.remove();
  console.log(`webkit figures: ${JSON.stringify(figures)}`);
});

test('webkit: title, sound from the first tap, a whole game, statistics kept; opened again and again', async (t) => {
  const s = await Session.open();
  try {
    await t.test('reaches the title', async () => {
      await s.go(base);
      const lines = await s.waitForLine('TTL enterScene()', { timeout: 30000 });
      figures.timeToTitleMs = timeToTitle(lines, s.openedAt);
    });
    const layout = await s.layout();
    const tap = async (cx, cy) => { const p = toPage(layout, cx, cy); await s.tap(p.x, p.y); };
    await sleep(600);

    await t.test('the first tap lets the sound out; a game by taps', async () => {
      await tap(240, 0.55 * layout.contentH);
      await s.waitForLine('SEL enterScene()');
      const state = await s.exec('return Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none";');
      assert.equal(state, 'running');
      // The sound opens at the tap; its worklet loads a moment later.
      for (let i = 0; i < 50 && !(await s.exec('return Module.vellora.audioPath || "";')); i++) await sleep(100);
      assert.equal(await s.exec('return Module.vellora.audioPath;'), 'worklet');
      const blocks = await s.exec('return Module.vellora.audioBlocks;');
      await sleep(500);
      assert.ok((await s.exec('return Module.vellora.audioBlocks;')) > blocks + 5, 'the game fills blocks of sound');
      await sleep(400);
      await tap(240, 272);  // the first board, below today's row
      await s.waitForLine('PLA enterScene()');
      await sleep(500);
      await playSolution(async (i) => holeFromLines(await s.lines(), i), tap, sleep);
      await s.waitForLine('OVR createScene()', { timeout: 10000 });
      await s.waitForLine('GAM capsave() end', { timeout: 10000 }).catch(() => {});
      assert.deepEqual(s.errors(await s.lines()), []);
    });

    await t.test('a reload keeps the statistics', async () => {
      await sleep(500);
      await s.cmd('POST', '/refresh', {});
      s.seen = 0;
      await s.waitForLine('TTL enterScene()', { timeout: 30000 });
      assertOneGameKept(await s.exec(`return ${READ_SETTINGS};`));
    });

    // A page kept in the back/forward cache must not hold up the next load
    // of the same address.
    await t.test('open, open again, about:blank, open again: the title each time', async () => {
      for (const [i, url] of [base, base, 'about:blank', base].entries()) {
        await s.go(url);
        if (url === 'about:blank') { await sleep(300); continue; }
        const lines = await s.waitForLine('TTL enterScene()', { timeout: 30000 });
        const late = lines.find((l) => l.text.includes('did not load within'));
        assert.ok(!late, `load ${i + 1}: the stored files loaded in time (${late && late.text})`);
        assert.deepEqual(s.errors(lines), []);
      }
      assertOneGameKept(await s.exec(`return ${READ_SETTINGS};`));
    });
  } finally {
    await s.close();
  }
});

// Back to a page kept in the back/forward cache: the same game, running,
// and its sound runs again after a tap.
test('webkit: back from the back/forward cache, the game runs and a tap brings the sound back', async () => {
  const s = await Session.open();
  try {
    await s.go(base);
    await s.waitForLine('TTL enterScene()', { timeout: 30000 });
    const layout = await s.layout();
    await sleep(600);
    const logo = toPage(layout, 240, 120);
    await s.tap(logo.x, logo.y);
    const state = 'return Module.SDL2.audioContext.state;';
    for (let i = 0; i < 50 && (await s.exec(state)) !== 'running'; i++) await sleep(100);
    assert.equal(await s.exec(state), 'running');
    await s.exec('window.__kept = true; return 1;');
    await s.go('about:blank');
    await sleep(500);
    await s.cmd('POST', '/back', {});
    await sleep(500);
    assert.equal(await s.exec('return window.__kept === true;'), true, 'the same page came back');
    const frames = await s.exec('return Module._vellora_frame_count();');
    await sleep(400);
    assert.ok((await s.exec('return Module._vellora_frame_count();')) > frames, 'the game runs again');
    await s.tap(logo.x, logo.y);
    for (let i = 0; i < 50 && (await s.exec(state)) !== 'running'; i++) await sleep(100);
    assert.equal(await s.exec(state), 'running');
    assert.deepEqual(s.errors(await s.lines()), []);
  } finally {
    await s.close();
  }
});

// WebGL turned off: the game draws on a 2D canvas instead.
test('webkit without WebGL: the 2D canvas fallback reaches the title', async () => {
  const s = await Session.open(['--enable-webgl=false']);
  try {
    await s.go(base);
    const lines = await s.waitForLine('TTL enterScene()', { timeout: 30000 });
    assert.equal(await s.exec("return typeof WebGLRenderingContext === 'undefined' || !document.createElement('canvas').getContext('webgl');"), true,
      'this browser really has no WebGL');
    assert.deepEqual(s.errors(lines), []);
    assert.equal(await s.exec("return document.getElementById('status').hidden;"), true, 'no sentence over the game');
  } finally {
    await s.close();
  }
});
