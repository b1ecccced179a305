// The page's side of the game (linked with --pre-js): the store's folder on
// IndexedDB and its saving, the hidden text field a phone types into, the
// phone's tilt, links, sharing and vibration, and the loading and error
// screens. The game reaches these through Module.qwPage (backends/web).
//
// The query takes the game's own options: ?ads=off, ?ad-fill=0.5,
// ?ad-latency=2, ?text-size=largest, ?reduce-motion=on (the last two are
// kept, as the menu keeps them). index.html?play=NAME plays the test script play/NAME on the
// headless runtime instead, as `quizzlewick --headless --play` does (with
// &data=keep, on the page's saved store), and leaves its output in
// window.qwPlay for the browser tests.

(function () {
  var params = new URLSearchParams(location.search);
  var playName = params.get('play');
  var page = document;
  var status = page.getElementById('status');
  var canvas = page.getElementById('canvas');
  var field = page.getElementById('typing');
  Module.canvas = canvas;

  function say(text, isError) {
    if (!status) return;
    status.textContent = text;
    status.className = isError ? 'error' : '';
    status.hidden = !text;
  }

  // -- saving -------------------------------------------------------------
  // Each change the store syncs is copied to IndexedDB in one transaction
  // (IDBFS); changes made while a copy runs start another when it ends.
  var save = { mounted: false, dirty: false, busy: false, done: 0, failed: 0, lastError: '' };
  function flush() {
    if (save.busy || !save.dirty) return;
    save.busy = true;
    save.dirty = false;
    FS.syncfs(false, function (err) {
      save.busy = false;
      if (err) {
        save.failed++;
        save.lastError = String(err);
        console.error('store: progress could not be saved in the browser (' + err + '); trying again at the next change');
      } else {
        save.done++;
      }
      if (save.dirty) flush();
    });
  }
  Module.qwPersist = function () {
    if (!save.mounted) return;
    save.dirty = true;
    // After the frame that made the change, so one copy takes all of it.
    Promise.resolve().then(flush);
  };
  // Ask for strict durability: a commit is on disk before IndexedDB reports it.
  if (typeof IDBDatabase !== 'undefined') {
    var open = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (names, mode, options) {
      if (mode === 'readwrite') options = Object.assign({ durability: 'strict' }, options || {});
      return open.call(this, names, mode, options);
    };
  }

  // -- typing ---------------------------------------------------------------
  // The field holds one space so a phone keyboard's backspace has something
  // to delete; whatever else appears in it is typed text.
  var typed = { text: '', backspaces: 0 };
  var SENTINEL = ' ';
  function resetField() {
    field.value = SENTINEL;
    try { field.setSelectionRange(1, 1); } catch (e) { /* not focusable yet */ }
  }
  field.addEventListener('input', function () {
    var v = field.value;
    if (v.length < SENTINEL.length) typed.backspaces++;
    else typed.text += v.startsWith(SENTINEL) ? v.slice(SENTINEL.length) : v;
    resetField();
  });
  resetField();

  // -- tilt -----------------------------------------------------------------
  var tilt = null;
  function onOrientation(e) {
    if (e.beta === null || e.gamma === null) return;  // no sensor behind it
    var b = e.beta * Math.PI / 180, g = e.gamma * Math.PI / 180;
    // Gravity in the phone's axes, in units of g: y is -1 held upright and
    // +1 upside down, as the game counts it.
    tilt = [-Math.cos(b) * Math.sin(g), -Math.sin(b), Math.cos(b) * Math.cos(g)];
  }
  var askedTilt = false;
  function askForTilt() {
    if (askedTilt || typeof DeviceOrientationEvent === 'undefined') return;
    askedTilt = true;
    // iOS shows its prompt only from a gesture, and only once.
    if (typeof DeviceOrientationEvent.requestPermission === 'function') {
      DeviceOrientationEvent.requestPermission().then(function (answer) {
        if (answer === 'granted') window.addEventListener('deviceorientation', onOrientation);
      }).catch(function (e) { console.warn('tilt: no permission (' + e + '); U turns the phone'); });
    } else {
      window.addEventListener('deviceorientation', onOrientation);
    }
  }
  if (typeof DeviceOrientationEvent !== 'undefined' && typeof DeviceOrientationEvent.requestPermission !== 'function')
    askForTilt();

  // -- clipboard ------------------------------------------------------------
  // A page may write the clipboard from the player's gesture but not read it
  // without asking, so Paste offers what this page copied or what the player
  // last pasted into it.
  var clip = { text: '' };
  page.addEventListener('paste', function (e) {
    var t = e.clipboardData && e.clipboardData.getData('text');
    if (t) clip.text = t;
  });
  function copyText(text) {
    clip.text = text;
    var area = page.createElement('textarea');
    area.value = text;
    area.setAttribute('readonly', '');
    area.style.position = 'fixed';
    area.style.left = '-9999px';
    var had = page.activeElement;
    page.body.appendChild(area);
    area.select();
    var done = false;
    try { done = page.execCommand('copy'); } catch (e) { done = false; }
    area.remove();
    if (had && had.focus) had.focus({ preventScroll: true });
    // The older way refused: the newer one may still copy, later.
    if (!done && navigator.clipboard && navigator.clipboard.writeText)
      navigator.clipboard.writeText(text).catch(function (e) { console.warn('clipboard: ' + e); });
    return done;
  }
  var calm = window.matchMedia ? window.matchMedia('(prefers-reduced-motion: reduce)') : null;

  // -- what the game calls ----------------------------------------------------
  var session = 0;
  Module.qwPage = {
    openUrl: function (url) {
      var tab = window.open(url, '_blank');
      if (!tab) return false;
      try { tab.opener = null; } catch (e) { /* another origin already */ }
      return true;
    },
    share: function (file, subject, text) {
      var blob = null, name = 'quizzlewick.txt';
      if (file) {
        name = file.split('/').pop();
        var type = /\.png$/i.test(name) ? 'image/png' : 'application/octet-stream';
        blob = new File([FS.readFile(file)], name, { type: type });
      }
      var data = { title: subject, text: text };
      if (blob && navigator.canShare && navigator.canShare({ files: [blob] })) data.files = [blob];
      if (navigator.share && (!blob || data.files)) {
        navigator.share(data).catch(function (e) {
          if (e && e.name !== 'AbortError') console.warn('share: ' + e);
        });
        return true;
      }
      // No share dialog: the file, or the text, as a download.
      var body = blob || new Blob([subject + '\n' + text + '\n'], { type: 'text/plain' });
      var link = page.createElement('a');
      link.href = URL.createObjectURL(body);
      link.download = name;
      page.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
      return true;
    },
    vibrate: function (ms) { if (navigator.vibrate) navigator.vibrate(ms); },
    reducedMotion: function () { return !!(calm && calm.matches); },
    copy: copyText,
    clipboard: function () { return clip.text; },
    wantText: function (want) {
      if (want) { resetField(); field.focus({ preventScroll: true }); }
      else field.blur();
    },
    takeText: function () { var t = typed.text; typed.text = ''; return t; },
    // A text as UTF-8 on the game's heap, which the game frees.
    heapString: function (s) {
      var n = lengthBytesUTF8(s) + 1;
      var p = _malloc(n);
      stringToUTF8(s, p, n);
      return p;
    },
    takeBackspaces: function () { var n = typed.backspaces; typed.backspaces = 0; return n; },
    gravity: function () { return tilt; },
    started: function (s) {
      session = s;
      say('');
      // The first frame is drawn in the next animation frame; it is on
      // screen by the one after.
      requestAnimationFrame(function () {
        requestAnimationFrame(function () { window.qwFirstFrameMs = performance.now(); });
      });
    },
    failed: function (why) { say('The game could not start: ' + why, true); },
    saving: save,
    // For the browser tests: an int the store holds, and whether every
    // change has reached IndexedDB.
    prefInt: function (key, fallback) {
      return session ? Module.ccall('qw_web_pref_int', 'number', ['number', 'string', 'number'], [session, key, fallback]) : null;
    },
    saved: function () { return !save.dirty && !save.busy; },
    prefString: function (key) {
      return session ? Module.ccall('qw_web_pref_string', 'string', ['number', 'string'], [session, key]) : null;
    },
    // When puzzle n was first solved ("" when not), and whether the game plays calm now.
    solvedAt: function (n) {
      return session ? Module.ccall('qw_web_solved_at', 'string', ['number', 'number'], [session, n]) : null;
    },
    reduceMotion: function () {
      return session ? !!Module.ccall('qw_web_reduce_motion', 'number', ['number'], [session]) : null;
    },
    // Where what takes presses under this name sits, [x, y] in page pixels,
    // or null while nothing of that name does.
    pressPoint: function (name) {
      var at = session ? Module.ccall('qw_web_press_point', 'string', ['number', 'string'], [session, name]) : '';
      if (!at) return null;
      var xy = at.split(' ').map(Number), box = canvas.getBoundingClientRect();
      return [box.left + xy[0] * box.width / canvas.width, box.top + xy[1] * box.height / canvas.height];
    },
  };

  // A tap or click runs a frame at once, inside the player's gesture: a
  // keyboard, a share dialog or a new tab it asks for is then allowed.
  function inputFrame() {
    askForTilt();
    if (session) Module._qw_web_input_frame(session);
  }
  canvas.addEventListener('touchend', inputFrame);
  canvas.addEventListener('mouseup', inputFrame);
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // -- start ------------------------------------------------------------------
  var options = [];
  ['ads', 'ad-fill', 'ad-latency', 'text-size', 'reduce-motion'].forEach(function (name) {
    if (params.has(name)) options.push('--' + name, params.get(name));
  });
  Module.arguments = options;
  function mountStore() {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('qw-store');
    FS.syncfs(true, function (err) {
      if (err) console.error('store: the saved progress could not be read from the browser (' + err + ')');
      else save.mounted = true;
      removeRunDependency('qw-store');
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist();
    });
  }
  Module.preRun = Module.preRun || [];
  Module.printErr = function (line) { console.warn(line); };
  if (playName) {
    window.qwPlay = { out: [], err: [], exitCode: null };
    Module.print = function (line) { window.qwPlay.out.push(line); console.log(line); };
    Module.printErr = function (line) { window.qwPlay.err.push(line); console.warn(line); };
    Module.arguments = ['--headless', '--play', '/play/' + playName.split('/').pop(), '--screenshots', '/shots'].concat(options);
    if (params.get('data') === 'keep') {
      Module.arguments.push('--data-dir', '/data');
      Module.preRun.push(mountStore);
    }
    Module.onExit = function (code) { window.qwPlay.exitCode = code; };
    Module.preRun.push(function () {
      addRunDependency('qw-play');
      fetch('play/' + encodeURIComponent(playName)).then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.text();
      }).then(function (text) {
        FS.mkdir('/play');
        FS.mkdir('/shots');
        FS.writeFile('/play/' + playName.split('/').pop(), text);
        removeRunDependency('qw-play');
      }).catch(function (e) {
        window.qwPlay.err.push('cannot fetch the script ' + playName + ': ' + e);
        window.qwPlay.exitCode = 2;
      });
    });
    return;
  }
  Module.preRun.push(mountStore);
  say('Loading…');
  Module.setStatus = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) say('Loading… ' + Math.round(100 * m[1] / m[2]) + ' %');
  };
  Module.onAbort = function (what) { say('The game stopped: ' + what, true); };
})();
