// The page's side of the game (joined in front of the compiled code): where the game finds its
// files, lasting storage for the profile, the loading bar, the back gesture, and the
// window.tintway hooks for tests and bug reports.

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.TINTWAY_ASSETS = '/assets';
  ENV.TINTWAY_FONT = '/fonts/regular.otf';
  ENV.TINTWAY_FONT_BOLD = '/fonts/bold.otf';
  // The profile's store lives in a folder the browser keeps (IndexedDB); it is read back before
  // the game starts and copied out after every committed write.
  ENV.TINTWAY_PREFS = '/persist/prefs.sqlite';
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('persist');
  FS.syncfs(true, function (err) {
    if (err) console.error('tintway: the saved profile could not be read', err);
    removeRunDependency('persist');
  });
});

// Copies of the files go out one at a time; writes made meanwhile are copied right after.
(function () {
  var busy = false, again = false, waiting = [];
  function run() {
    busy = true;
    again = false;
    FS.syncfs(false, function (err) {
      if (err) console.error('tintway: the profile could not be saved', err);
      if (again) return run();
      busy = false;
      waiting.splice(0).forEach(function (resolve) { resolve(); });
    });
  }
  Module.appPersist = function () { if (busy) again = true; else run(); };
  // Resolves once everything written so far is in the browser's storage.
  Module.appSaved = function () {
    return new Promise(function (resolve) { if (busy) waiting.push(resolve); else resolve(); });
  };
  // A page that goes away keeps what it wrote.
  addEventListener('pagehide', function () { Module.appPersist(); });
})();

// The loading bar: the bytes of the code and of the data file that have arrived, then gone at the
// game's first frame.
(function () {
  var box = document.getElementById('loading');
  if (!box) return;
  var fill = box.querySelector('.fill');
  var parts = { code: [0, 0], data: [0, 0] };  // bytes arrived, bytes in all
  // A part whose size is unknown (no Content-Length) counts for nothing; one served compressed
  // arrives as more bytes than its length says, and is full at its length.
  function show() {
    var got = Math.min(parts.code[0], parts.code[1]) + Math.min(parts.data[0], parts.data[1]);
    var all = parts.code[1] + parts.data[1];
    if (!all) return;
    var percent = Math.min(100, Math.round(100 * got / all));
    fill.style.width = percent + '%';
    box.setAttribute('aria-valuenow', String(percent));
  }
  // The data file's progress comes as a status text: "Downloading data... (12/345)".
  Module.setStatus = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (m) {
      parts.data = [Number(m[1]), Number(m[2])];
      show();
    }
  };
  // The code is compiled while it streams in; its bytes are counted on the way.
  Module.instantiateWasm = function (imports, receive) {
    fetch('tintway.wasm', { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw new Error('tintway.wasm: HTTP ' + response.status);
      parts.code[1] = Number(response.headers.get('Content-Length')) || 0;
      var reader = response.body.getReader();
      var counted = new ReadableStream({
        pull: function (controller) {
          return reader.read().then(function (r) {
            if (r.done) return controller.close();
            parts.code[0] += r.value.byteLength;
            show();
            controller.enqueue(r.value);
          });
        },
      });
      return WebAssembly.instantiateStreaming(
        new Response(counted, { headers: { 'Content-Type': 'application/wasm' } }), imports);
    }).then(function (result) {
      receive(result.instance, result.module);
    }).catch(function (e) {
      console.error('tintway: the game could not be loaded', e);
      Module.onAbort();
    });
    return {};  // the exports arrive through receive()
  };
  Module.appFirstFrame = function () { box.remove(); };
  Module.onAbort = function () {
    box.classList.add('failed');
    box.querySelector('.text').textContent = 'Tintway could not start';
  };
})();

// The browser's back (gesture, button, or key) is the game's back key and never leaves the page:
// one extra history entry is kept, and each back is answered by putting it back.
(function () {
  history.pushState({ tintway: true }, '');
  addEventListener('popstate', function () {
    history.pushState({ tintway: true }, '');
    if (Module.calledRun) Module.ccall('engine_back_key', null, [], []);
  });
})();

// window.tintway: the game's state and where things are on the page, in CSS pixels.
window.tintway = (function () {
  function call(name, types, args) {
    if (!Module.calledRun) return null;
    return JSON.parse(Module.ccall(name, 'string', types, args));
  }
  // The canvas's pixels from its bottom-left to the page's CSS pixels.
  function toPage(p) {
    if (!p) return null;
    var c = Module.canvas, r = c.getBoundingClientRect();
    return { x: r.left + p.x * r.width / c.width, y: r.top + (c.height - p.y) * r.height / c.height };
  }
  return {
    ready: function () { return !!Module.calledRun && !document.getElementById('loading'); },
    dump: function () { return call('tintway_dump', [], []); },
    where: function (name) { return toPage(call('tintway_where', ['string'], [String(name)])); },
    boardPoint: function (x, y) { return toPage(call('tintway_board_point', ['number', 'number'], [x, y])); },
    saved: function () { return Module.appSaved(); },
    // 'running' once the first touch has let the page play sound, else 'suspended' (or 'none').
    sound: function () { var a = Module.SDL2 && Module.SDL2.audioContext; return a ? a.state : 'none'; },
  };
})();
