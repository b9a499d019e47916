// Runs before the game: finds the canvas, loads the stored documents folder
// from IndexedDB before main() starts, keeps the stored copy up to date, and
// lets the sound out at the player's first tap.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.canvas = Module.canvas || document.getElementById('canvas');
Module.vellora = Module.vellora || {};

// One plain sentence on the page (index.html shows it; a page without that
// helper writes it to the console).
Module.vellora.notice = Module.vellora.notice || function (text) { console.warn(text); };

// The start-up load of the stored documents may wait this long. A page that
// a browser froze with a transaction open can leave IndexedDB answering
// nothing; past the limit the game starts without the stored files and
// saves nothing, so the stored copy stays as it was.
Module.vellora.loadLimitMs = Module.vellora.loadLimitMs || 5000;

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var state = Module.vellora;
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('vellora-documents');
  var settled = false;
  var timer = setTimeout(function () {
    if (settled) return;
    settled = true;
    state.storeUnread = true;
    console.warn('stored files did not load within ' + state.loadLimitMs + ' ms');
    state.notice('Your saved games could not be read, so this visit starts without them and keeps no progress.', 'note');
    removeRunDependency('vellora-documents');
  }, state.loadLimitMs);
  FS.syncfs(true, function (err) {
    // A late answer is dropped: the game has started without it.
    if (settled) return;
    settled = true;
    clearTimeout(timer);
    // A store that cannot be read leaves an empty folder: the game starts
    // with its defaults, as on a first visit.
    if (err) console.warn('stored files could not be loaded: ' + err);
    removeRunDependency('vellora-documents');
  });
});

// Where the browser has no WebGL at all (WebKit with it turned off), the
// runtime's getContext wrapper would test against a WebGL class that does
// not exist and throw, so even the 2D canvas fallback failed. Marking the
// wrapper as installed keeps the canvas's own getContext.
if (typeof WebGLRenderingContext === 'undefined' && Module.canvas) {
  Module.canvas.getContextSafariWebGL2Fixed = Module.canvas.getContext;
}

// Failures the game reports on its error stream ("vellora: ...") end the
// start; the page says so.
Module.printErr = Module.printErr || function (text) {
  if (/^vellora: /.test(text)) {
    console.error(text);
    Module.vellora.notice('The game could not start. Reload the page to try again.', 'failure');
  } else {
    console.warn(text);
  }
};

// One copy to IndexedDB at a time; a request during a copy runs once more
// afterwards, so the last saved state is always the one that lands. Each copy
// is one IndexedDB transaction: the stored file is the old one or the new one.
//
// A copy asked for while the page is hidden starts in a task of its own. A
// page being left for one that the browser may keep in its back/forward
// cache is hidden and then frozen without running another task, so it is not
// frozen with a transaction open (WebKit would then hold every later load of
// the game at its first read of the store); it copies when it is shown
// again. A page being thrown away (pagehide, not persisted) copies at once.
(function () {
  var running = false, again = false, pending = null;
  var state = Module.vellora;
  state.flushes = 0;
  var copy = function () {
    if (pending) { clearTimeout(pending); pending = null; }
    if (running) { again = true; return; }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      state.flushes++;
      if (err) console.warn('stored files could not be written: ' + err);
      else state.keepStorage();
      if (again) { again = false; copy(); }
    });
  };
  state.flushDocuments = function () {
    // The stored files were never read: writing now would put this visit's
    // defaults over them.
    if (state.storeUnread) return;
    if (document.visibilityState === 'hidden') {
      if (!pending) pending = setTimeout(copy, 0);
      return;
    }
    copy();
  };
  window.addEventListener('pagehide', function (e) { if (!e.persisted && pending) copy(); });
  state.flushing = function () { return running || again || pending !== null; };

  // Once the player has a record to lose (a game counted in the settings),
  // the browser is asked once to keep the site's storage rather than clear
  // it after a time without visits.
  var asked = false;
  state.keepStorage = function () {
    if (asked || !navigator.storage || !navigator.storage.persist) return;
    var text;
    try { text = new TextDecoder().decode(FS.readFile('/data/settings.bin')); } catch (e) { return; }
    var saved;
    try { saved = JSON.parse(text); } catch (e) { return; }
    if (!saved || !(saved.playCountPersist > 0 || saved.playCount > 0)) return;
    asked = true;
    state.persistAsked = true;
    navigator.storage.persist().then(function (granted) { state.persisted = granted; }, function () {});
  };
})();

// Sound: browsers start an AudioContext suspended and resume it only inside
// a user activation, which a touch gives at touchend (not touchstart), a
// mouse at click/pointerup, a key at keydown. These listeners try on each of
// them until the context runs, and are armed again whenever it stops
// (suspended by the page or interrupted by a call) and when the page is
// shown again from the back/forward cache.
(function () {
  var state = Module.vellora;
  var events = ['touchend', 'pointerup', 'click', 'keydown'];
  var armed = false, watched = null;
  var context = function () { return Module.SDL2 && Module.SDL2.audioContext; };
  var watch = function (ctx) {
    if (watched === ctx) return;
    watched = ctx;
    ctx.addEventListener('statechange', function () { if (ctx.state !== 'running') arm(); });
  };
  var resume = function () {
    var ctx = context();
    if (!ctx) return;  // no sound opened yet: stay armed for the next one
    watch(ctx);
    if (ctx.state === 'running') { disarm(); return; }
    var done = ctx.resume();
    if (done && done.then) done.then(function () { if (ctx.state === 'running') disarm(); }, function () {});
  };
  var arm = function () {
    if (armed) return;
    armed = true;
    events.forEach(function (name) { window.addEventListener(name, resume, { capture: true, passive: true }); });
  };
  var disarm = function () {
    if (!armed) return;
    armed = false;
    events.forEach(function (name) { window.removeEventListener(name, resume, { capture: true, passive: true }); });
  };
  state.audioArmed = function () { return armed; };
  arm();
  window.addEventListener('pageshow', function () { arm(); var ctx = context(); if (ctx) watch(ctx); });
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () { var ctx = context(); if (ctx) watch(ctx); });
})();
