// Runs before the game: finds the canvas, loads the stored documents folder
// from IndexedDB before main() starts, and keeps the stored copy up to date.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.canvas = Module.canvas || document.getElementById('canvas');
Module.vellora = Module.vellora || {};
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('vellora-documents');
  FS.syncfs(true, function (err) {
    // A store that cannot be read leaves an empty folder: the game starts
    // with its defaults, as on a first visit.
    if (err) console.warn('stored files could not be loaded: ' + err);
    removeRunDependency('vellora-documents');
  });
});

// One copy to IndexedDB at a time; a request during a copy runs once more
// afterwards, so the last saved state is always the one that lands. Each copy
// is one IndexedDB transaction: the stored file is the old one or the new one.
(function () {
  var running = false, again = false;
  var state = Module.vellora;
  state.flushes = 0;
  state.flushDocuments = function () {
    if (running) { again = true; return; }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      state.flushes++;
      if (err) console.warn('stored files could not be written: ' + err);
      if (again) { again = false; state.flushDocuments(); }
    });
  };
  state.flushing = function () { return running || again; };
})();
