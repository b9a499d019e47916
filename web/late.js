// The second asset package: the files the title does not need (songs, the
// board list's sheet and font). Fetched once the title shows, so the first
// screen does not wait for them; a failed fetch is tried again, later and
// later, without end (an offline start finds it in the service worker's
// copy). When its files are in the file system the game is told, and the
// page's 'vellora-late-in' event fires.
mergeInto(LibraryManager.library, {
  js_fetch_late_assets: function () {
    var PACKAGE = 'vellora-late.data', LOADER = 'vellora-late.js';
    var tries = 0;
    var retry = function (why) {
      var wait = Math.min(30, Math.pow(2, tries++));
      console.warn('the game\'s later files could not be loaded (' + why + '); trying again in ' + wait + ' s');
      setTimeout(fetchPackage, wait * 1000);
    };
    // The loader (written by the build with the package's file list) asks
    // getPreloadedPackage first, so it takes these bytes instead of fetching.
    var unpack = function (bytes) {
      var previous = Module['getPreloadedPackage'];
      Module['getPreloadedPackage'] = function (name, size) {
        return name === PACKAGE ? bytes : previous ? previous(name, size) : null;
      };
      var script = document.createElement('script');
      script.src = LOADER;
      script.onload = function () {
        Module['getPreloadedPackage'] = previous;
        console.log('late files in');
        Module['_vellora_late_assets_in']();
        window.dispatchEvent(new Event('vellora-late-in'));
      };
      script.onerror = function () {
        Module['getPreloadedPackage'] = previous;
        script.remove();
        retry('no ' + LOADER);
      };
      document.head.appendChild(script);
    };
    var fetchPackage = function () {
      fetch(PACKAGE, { credentials: 'same-origin' })
        .then(function (r) {
          if (!r.ok) throw new Error('HTTP ' + r.status);
          return r.arrayBuffer();
        })
        .then(unpack, function (err) { retry(String((err && err.message) || err)); });
    };
    fetchPackage();
  },
});
