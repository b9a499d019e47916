// What the browser tests of every engine share: where the game draws on a
// page of a given size, the default board and its solution, a test copy of
// the site with a console collector, and an X display for engines that need
// one.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const SITE = resolve(process.env.VELLORA_SITE || join(root, 'build/web/site'));

// The default board, "EXTENDED HOURGLASS 10": its jumps (from, over, to);
// hole 1 starts empty. The winning line is the native tests' fixture.
export const HOURGLASS = {
  moves: [[1, 3, 6], [2, 3, 4], [2, 5, 8], [3, 5, 7], [3, 6, 9], [4, 3, 2], [4, 6, 8], [5, 8, 10],
    [6, 3, 1], [7, 5, 3], [7, 8, 9], [8, 5, 2], [8, 6, 4], [9, 6, 3], [9, 8, 7], [10, 8, 5]],
};
export const SOLUTION = JSON.parse(readFileSync(join(root, 'tests/fixtures/hourglass.json'), 'utf8')).lines.onePeg;

// A page `width` x `height` CSS pixels at `dpr`. The content area is 480
// units wide and as tall as the upright page allows (a page opened sideways
// lays out the upright content), shown whole, centred across, top-aligned.
export function layoutFor({ width, height, dpr }) {
  const pw = Math.round(width * dpr), ph = Math.round(height * dpr);
  const contentH = Math.floor((480 * Math.max(pw, ph)) / Math.min(pw, ph));
  const scale = Math.min(pw / 480, ph / contentH);
  return { pw, ph, dpr, contentH, scale, offX: (pw - 480 * scale) / 2 };
}

// Content units to CSS pixels.
export function toPage(layout, cx, cy) {
  return { x: (cx * layout.scale + layout.offX) / layout.dpr, y: (cy * layout.scale) / layout.dpr };
}

// Where the play screen draws hole i, in content units, as the latest game
// traced it ("GAM holes 1:x,y 2:x,y ..."), from a page's console lines.
export function holeFromLines(lines, i) {
  const line = lines.findLast((l) => l.text.includes('GAM holes '));
  assert.ok(line, 'the play screen traced its hole centres');
  const m = line.text.match(new RegExp(`\\s${i}:([\\d.]+),([\\d.]+)`));
  assert.ok(m, `hole ${i} in: ${line.text}`);
  return [Number(m[1]), Number(m[2])];
}

// Plays the known solution with taps at content positions (`holeAt(i)`
// gives hole i's); a peg with several jumps also gets a tap on the hole it
// should land in.
export async function playSolution(holeAt, tapContent, pause) {
  const pegs = new Set([2, 3, 4, 5, 6, 7, 8, 9, 10]);
  const jumpsFrom = (p) => HOURGLASS.moves.filter(([f, o, t]) => f === p && pegs.has(o) && !pegs.has(t));
  const tapHole = async (i) => {
    const [x, y] = await holeAt(i);
    await tapContent(x, y);
    await pause(250);
  };
  for (const [from, over, to] of SOLUTION) {
    const several = jumpsFrom(from).length > 1;
    await tapHole(from);
    if (several) await tapHole(to);
    pegs.delete(from);
    pegs.delete(over);
    pegs.add(to);
  }
  assert.equal(pegs.size, 1);
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The stored statistics after one won game of the default board: one play,
// one finished, 3 points of the score kept, the 8 jumps it took.
export function assertOneGameKept(text) {
  assert.ok(text, 'settings.bin is stored');
  const saved = JSON.parse(text);
  assert.deepEqual(saved.stats.xhourglass10.slice(0, 5), [1, 1, saved.stats.xhourglass10[2], 3, 8]);
  assert.equal(saved.layout, 'xhourglass10');
}

// Reads the stored settings file in the page (an expression for evaluate).
export const READ_SETTINGS = `(() => { try { return new TextDecoder().decode(Module.FS.readFile('/data/settings.bin')); } catch (e) { return null; } })()`;

// A console collector put at the top of the page, for engines whose driver
// does not report the console: every line and uncaught error lands in
// window.__lines with the time it came.
const COLLECTOR = `<script>(function () {
  var lines = window.__lines = [];
  ['log', 'info', 'warn', 'error', 'debug'].forEach(function (kind) {
    var out = console[kind];
    console[kind] = function () {
      lines.push({ kind: kind, at: Date.now(), text: Array.prototype.map.call(arguments, String).join(' ') });
      return out.apply(console, arguments);
    };
  });
  window.addEventListener('error', function (e) { lines.push({ kind: 'error', at: Date.now(), text: 'uncaught: ' + e.message }); });
})();</script>`;

// A copy of the built site (links to its files) whose page has the console
// collector; removed by the returned function.
export function collectorSite(site = SITE) {
  const dir = mkdtempSync(join(tmpdir(), 'vellora-site-'));
  for (const name of readdirSync(site)) {
    if (name === 'index.html') continue;
    symlinkSync(join(site, name), join(dir, name));
  }
  const page = readFileSync(join(site, 'index.html'), 'utf8');
  writeFileSync(join(dir, 'index.html'), page.replace('<head>', `<head>\n${COLLECTOR}`));
  return { dir, remove: () => rmSync(dir, { recursive: true, force: true }) };
}

// The X display to use: $DISPLAY when there is one, else an Xvfb of our own
// on a free display number (Xvfb picks it), stopped by the returned function.
export async function xDisplay() {
  if (process.env.DISPLAY) return { display: process.env.DISPLAY, stop: async () => {} };
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  const number = await new Promise((ok, fail) => {
    let text = '';
    const timer = setTimeout(() => fail(new Error('Xvfb did not start within 10 s')), 10000);
    xvfb.once('error', (e) => { clearTimeout(timer); fail(e); });
    xvfb.once('exit', (code) => { clearTimeout(timer); fail(new Error(`Xvfb ended (${code})`)); });
    xvfb.stdio[3].on('data', (d) => {
      text += d;
      if (text.includes('\n')) { clearTimeout(timer); ok(text.trim()); }
    });
  });
  return {
    display: `:${number}`,
    stop: () => new Promise((ok) => {
      if (xvfb.exitCode !== null) return ok();
      xvfb.once('exit', ok);
      xvfb.kill('SIGTERM');
    }),
  };
}

// Time to the title: from the start of the load to the title scene's first
// trace line, in ms.
export function timeToTitle(lines, openedAt) {
  const title = lines.find((l) => l.text.includes('TTL enterScene()'));
  return title ? title.at - openedAt : null;
}
