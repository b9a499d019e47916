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

// Making the WebGL context and turning on its extensions holds the page for
// tens of milliseconds. Both are done ahead here, in short tasks of their
// own while the program still downloads. The runtime later asks for the same
// kind of context ('webgl', as the game's renderer wants) with the same
// attributes, and the browser hands this one back with its extensions on.
(function () {
  var canvas = Module.canvas;
  if (!canvas || typeof WebGLRenderingContext === 'undefined') return;
  var gl = null, names = [];
  var enable = function () {
    var until = performance.now() + 3;
    while (names.length && performance.now() < until) gl.getExtension(names.shift());
    if (names.length) setTimeout(enable, 0);
  };
  setTimeout(function () {
    // At the size the game gives it (the page's device pixels, as
    // js_page_width_px reads them): a drawing buffer made once, not twice.
    var dpr = window.devicePixelRatio || 1;
    canvas.width = Math.max(1, Math.round(window.innerWidth * dpr));
    canvas.height = Math.max(1, Math.round(window.innerHeight * dpr));
    try {
      gl = canvas.getContext('webgl', { alpha: false, depth: true, stencil: false, antialias: false,
        premultipliedAlpha: true, preserveDrawingBuffer: false });
    } catch (e) {
      gl = null;
    }
    if (!gl) return;  // the runtime tries again and falls back as it would
    // The ones the runtime turns on: all but the debugging ones.
    names = (gl.getSupportedExtensions() || []).filter(function (n) {
      return n.indexOf('lose_context') < 0 && n.indexOf('debug') < 0;
    });
    setTimeout(enable, 0);
  }, 0);
})();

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

// Sound: the game makes its AudioContext at the first of these gestures.
// Browsers start an AudioContext suspended and resume it only inside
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
    // The game opens its sound here, at the first gesture (see
    // vellora_open_sound); before the runtime is up there is none to open.
    if (!ctx && Module._vellora_open_sound) { Module._vellora_open_sound(); ctx = context(); }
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

// The game's sound through an AudioWorklet where the engine has one. SDL
// asks the context for a ScriptProcessorNode, whose callback runs on the
// page's thread and must keep up block by block, so one long frame is heard
// as a crackle. In its place SDL gets a feed of the same shape: the worklet
// plays from a queue of a few blocks that SDL's callback fills ahead, and
// the blocks travel back and forth (nothing is allocated once it runs).
// Where the worklet cannot load, the feed hands over to a real node.
(function () {
  var Ctx = typeof AudioContext !== 'undefined' ? AudioContext : null;
  if (!Ctx || !Ctx.prototype.createScriptProcessor) return;
  var state = Module.vellora;
  state.audioBlocks = 0;
  var createNode = Ctx.prototype.createScriptProcessor;
  var QUEUE = 3;  // blocks asked for ahead (3 x 1024 frames: 70 ms at 44.1 kHz)
  var PROCESSOR = [
    'class Feed extends AudioWorkletProcessor {',
    '  constructor(o) {',
    '    super();',
    '    this.frames = o.processorOptions.frames; this.queue = []; this.pos = 0; this.asked = 0; this.spent = [];',
    '    this.want = o.processorOptions.queue;',
    '    this.port.onmessage = (e) => { this.queue.push(e.data); this.asked--; };',
    '    this.ask();',
    '  }',
    '  ask() {',
    '    const n = this.want - this.queue.length - this.asked;',
    '    if (n <= 0) return;',
    '    this.asked += n;',
    '    const spent = this.spent; this.spent = [];',
    '    const buffers = [];',
    '    for (const block of spent) for (const ch of block) buffers.push(ch.buffer);',
    '    this.port.postMessage({ need: n, spent }, buffers);',
    '  }',
    '  process(inputs, outputs) {',
    '    const out = outputs[0], len = out[0].length;',
    '    let i = 0;',
    '    while (i < len && this.queue.length) {',
    '      const block = this.queue[0];',
    '      const n = Math.min(len - i, this.frames - this.pos);',
    '      for (let c = 0; c < out.length; c++) {',
    '        const from = block[Math.min(c, block.length - 1)], to = out[c];',
    '        for (let k = 0; k < n; k++) to[i + k] = from[this.pos + k];',
    '      }',
    '      i += n; this.pos += n;',
    '      if (this.pos >= this.frames) { this.spent.push(this.queue.shift()); this.pos = 0; }',
    '    }',
    '    for (let c = 0; c < out.length; c++) out[c].fill(0, i);',
    '    this.ask();',
    '    return true;',
    '  }',
    '}',
    "registerProcessor('vellora-feed', Feed);",
  ].join('\n');
  var loaded = new WeakMap();  // context -> the promise of its worklet module

  function Feed(ctx, frames, channels) {
    var self = this, pool = [], chans = [];
    for (var c = 0; c < channels; c++) chans.push(new Float32Array(frames));
    var event = { outputBuffer: { numberOfChannels: channels, length: frames, sampleRate: ctx.sampleRate,
      getChannelData: function (c) { return chans[c]; } } };
    this.onaudioprocess = null;
    this.target = null;
    this.node = null;
    this.kind = 'starting';
    // One block from SDL's callback, copied into a block of the pool.
    var fill = function () {
      state.audioBlocks++;
      if (self.onaudioprocess) self.onaudioprocess(event);
      var block = pool.pop();
      if (!block) { block = []; for (var c = 0; c < channels; c++) block.push(new Float32Array(frames)); }
      for (var k = 0; k < channels; k++) block[k].set(chans[k]);
      return block;
    };
    var useWorklet = function () {
      self.node = new AudioWorkletNode(ctx, 'vellora-feed', { numberOfInputs: 0, numberOfOutputs: 1,
        outputChannelCount: [channels], processorOptions: { frames: frames, queue: QUEUE } });
      self.node.port.onmessage = function (e) {
        for (var s = 0; s < e.data.spent.length; s++) pool.push(e.data.spent[s]);
        for (var n = 0; n < e.data.need; n++) {
          var block = fill();
          self.node.port.postMessage(block, block.map(function (ch) { return ch.buffer; }));
        }
      };
      self.kind = 'worklet';
    };
    var useNode = function () {
      self.node = createNode.call(ctx, frames, 0, channels);
      self.node.onaudioprocess = function (e) { state.audioBlocks++; if (self.onaudioprocess) self.onaudioprocess(e); };
      self.kind = 'script-processor';
    };
    var ready = loaded.get(ctx);
    if (!ready) {
      var url = URL.createObjectURL(new Blob([PROCESSOR], { type: 'text/javascript' }));
      ready = ctx.audioWorklet.addModule(url);
      loaded.set(ctx, ready);
    }
    ready.then(useWorklet).catch(function (err) {
      console.warn('sound through the page thread: ' + err);
      useNode();
    }).then(function () {
      state.audioPath = self.kind;
      if (self.target) self.node.connect(self.target);
    });
  }
  Feed.prototype.connect = function (target) { this.target = target; if (this.node) this.node.connect(target); };
  Feed.prototype.disconnect = function () {
    this.target = null;
    this.onaudioprocess = null;
    if (this.node) this.node.disconnect();
  };

  Ctx.prototype.createScriptProcessor = function (frames, inputs, outputs) {
    // Output only, as SDL's playback asks; anything else keeps the real node.
    if (inputs || typeof AudioWorkletNode === 'undefined' || !this.audioWorklet) {
      if (!inputs) state.audioPath = 'script-processor';
      var node = createNode.apply(this, arguments);
      if (!inputs) {
        var own = node;
        var original = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(own), 'onaudioprocess');
        // Counted as the feed counts, so both paths can be checked.
        if (original && original.set) {
          Object.defineProperty(own, 'onaudioprocess', { configurable: true,
            set: function (fn) { original.set.call(own, fn ? function (e) { state.audioBlocks++; fn(e); } : null); },
            get: function () { return original.get.call(own); } });
        }
      }
      return node;
    }
    return new Feed(this, frames || 1024, outputs || 2);
  };
})();
