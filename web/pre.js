// The page's side of the game (linked with --pre-js): the store's folder on
// IndexedDB and its saving, one tab of the game at a time, the hidden text field a phone types into, the
// phone's tilt, links, sharing and vibration, and the loading and error
// screens. The game reaches these through Module.qwPage (backends/web).
//
// The query takes the game's own options: ?ads=off, ?ad-fill=0.5,
// ?ad-latency=2, ?text-size=largest, ?reduce-motion=on (the last two are
// kept, as the menu keeps them). index.html?play=NAME plays the test script play/NAME on the
// headless runtime instead, as `quizzlewick --headless --play` does (with
// &data=keep, on the page's saved store), and leaves its output in
// window.qwPlay for the browser tests.

// The build's stamp, written by scripts/web/page.py; index.html and the data
// carry the same one, and the game starts only when all three agree.
var qwScriptBuild = 'QWBUILD:@QW_BUILD_ID@'.slice(8);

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

  // -- the store in the browser ---------------------------------------------
  // The store's folder (/data) is in memory; the page copies it to IndexedDB
  // as IDBFS keeps a folder (the database "/data", its object store
  // FILE_DATA, one record a path: timestamp, mode, contents), so progress
  // saved by earlier builds is read as it was. IDBFS's own copy is not used:
  // it never hears of an aborted transaction (a full quota left its copy
  // waiting for ever) nor of a failed open (no IndexedDB stopped the start),
  // and it copies a file only when its time differs from the saved one's.
  // A solve is kept once the copy that carries it has completed: one
  // transaction with strict durability, begun right after the frame that
  // made the change (changes made while a copy runs start another).
  var STORE_DIR = '/data', FILES = 'FILE_DATA', IDB_VERSION = 21;
  // trouble: '' while every copy lands, 'full' (the browser's quota), or
  // 'unavailable'; the game shows it as the desktop shows a full disk or a
  // folder it may not write. readable: the saved copy was read at the start,
  // so this page's copy may replace it. since: when the oldest change not
  // yet kept was made; lastKeptMs, worstKeptMs: from such a change to the end
  // of the copy that carried it, for the last copy and the slowest.
  // waitingForTab: another tab has the game (one tab at a time, below).
  var save = { mounted: false, readable: false, dirty: false, busy: false, done: 0, failed: 0, lastError: '',
               trouble: '', since: null, lastKeptMs: 0, worstKeptMs: 0, retryMs: 0, retryTimer: 0, waitingForTab: false };

  // The database stays open between copies; it is opened afresh after a failure.
  var storeDb = null;
  function openStoreDb(done) {
    if (storeDb) return done(null, storeDb);
    var request;
    try {
      if (!window.indexedDB) throw new Error('this browser keeps no IndexedDB here (a private window?)');
      request = indexedDB.open(STORE_DIR, IDB_VERSION);
    } catch (e) {
      return done(e);
    }
    request.onupgradeneeded = function () {
      var db = request.result, files = db.objectStoreNames.contains(FILES)
        ? request.transaction.objectStore(FILES) : db.createObjectStore(FILES);
      if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onsuccess = function () {
      var db = storeDb = request.result;
      // Another page asking for a newer layout, or the browser clearing the site.
      db.onversionchange = function () { db.close(); if (storeDb === db) storeDb = null; };
      done(null, db);
    };
    request.onerror = function (e) {
      e.preventDefault();
      done(request.error || new Error('IndexedDB would not open'));
    };
    request.onblocked = function () { console.warn('store: IndexedDB waits for another tab to let go of it'); };
  }

  // The saved records, by path.
  function readSaved(db, done) {
    var tx, found = {};
    try {
      tx = db.transaction([FILES], 'readonly');
      var cursor = tx.objectStore(FILES).openCursor();
      cursor.onsuccess = function () {
        var c = cursor.result;
        if (!c) return;
        found[c.primaryKey] = c.value;
        c.continue();
      };
    } catch (e) {
      return done(e);
    }
    tx.oncomplete = function () { done(null, found); };
    tx.onabort = function () { done(tx.error || new Error('reading the saved copy was cut short')); };
  }

  // Every file and folder under the store's folder, with its time (ms).
  function localFiles() {
    var found = {}, todo = [STORE_DIR];
    while (todo.length) {
      var dir = todo.pop();
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name, stat = FS.stat(path);
        if (FS.isDir(stat.mode)) todo.push(path);
        else if (!FS.isFile(stat.mode)) return;
        found[path] = { time: stat.mtime.getTime(), mode: stat.mode };
      });
    }
    return found;
  }

  // The saved copy into the folder, at the start.
  function readStore(db, done) {
    readSaved(db, function (err, saved) {
      if (err) return done(err);
      try {
        Object.keys(saved).sort().forEach(function (path) {
          var entry = saved[path], time = new Date(entry.timestamp).getTime();
          if (FS.isDir(entry.mode)) FS.mkdirTree(path, entry.mode);
          else FS.writeFile(path, entry.contents, { canOwn: true });
          FS.chmod(path, entry.mode);
          FS.utime(path, time, time);
          savedTimes[path] = time;
        });
      } catch (e) {
        return done(e);
      }
      done(null, Object.keys(saved).length);
    });
  }

  // The folder into the saved copy, in one transaction: what changed since
  // the last copy (a file written in the very millisecond that copy read it
  // goes again), and what is gone. Only this tab writes the saved copy (one
  // tab at a time), so what it holds is known without asking IndexedDB: a
  // copy is one round trip, not one for each file.
  var savedTimes = {}, lastCopyRead = 0;
  function writeStore(db, done) {
    var finished = false, tx, after = {};
    function end(e) {
      if (finished) return;
      finished = true;
      if (!e) savedTimes = after;
      done(e);
    }
    try {
      tx = db.transaction([FILES], 'readwrite', { durability: 'strict' });
      var files = tx.objectStore(FILES), local = localFiles(), since = lastCopyRead;
      lastCopyRead = Date.now();
      Object.keys(local).sort().forEach(function (path) {
        var f = local[path];
        after[path] = f.time;
        if (savedTimes[path] === f.time && f.time < since) return;
        var entry = { timestamp: new Date(f.time), mode: f.mode };
        if (!FS.isDir(f.mode)) entry.contents = FS.readFile(path);
        files.put(entry, path);
      });
      Object.keys(savedTimes).forEach(function (path) { if (!(path in local)) files.delete(path); });
    } catch (e) {
      if (tx) try { tx.abort(); } catch (ignored) { /* already over */ }
      return end(e);
    }
    tx.oncomplete = function () { end(null); };
    tx.onabort = function () { end(tx.error || new Error('the copy was cut short')); };
  }

  function troubleOf(err) {
    return err && err.name === 'QuotaExceededError' ? 'full' : 'unavailable';
  }
  function noteTrouble(err, what) {
    var trouble = troubleOf(err);
    save.failed++;
    save.lastError = String(err);
    if (save.trouble === trouble) return;
    console.error('store: ' + what + ' (' + err + '); the game plays on and keeps trying');
    setTrouble(trouble);
  }
  // The game asks for the trouble at each frame (its save notice), and may be
  // still: a change of it wakes the game.
  function setTrouble(trouble) {
    save.trouble = trouble;
    if (!session) return;
    Module._qw_web_save_trouble_changed(session);
    wake();
  }

  // The copy after a change; after a failure, again after 1, 2, 4, 8, then every 10 s,
  // and at once when the tab is hidden (a phone may end a hidden tab).
  function flush() {
    if (save.busy || !save.dirty || !save.mounted) return;
    clearTimeout(save.retryTimer);
    save.retryTimer = 0;
    save.busy = true;
    save.dirty = false;
    var carried = save.since;
    save.since = null;
    function finish(err) {
      save.busy = false;
      if (err) {
        if (storeDb) storeDb.close();
        storeDb = null;
        noteTrouble(err, 'progress could not be saved in the browser');
        save.dirty = true;
        save.since = save.since === null ? carried : Math.min(save.since, carried);
        save.retryMs = Math.min(10000, save.retryMs ? save.retryMs * 2 : 1000);
        save.retryTimer = setTimeout(flush, save.retryMs);
        return;
      }
      if (save.trouble) {
        console.warn('store: progress is saved in the browser again');
        setTrouble('');
      }
      save.retryMs = 0;
      save.done++;
      if (carried !== null) {
        save.lastKeptMs = performance.now() - carried;
        save.worstKeptMs = Math.max(save.worstKeptMs, save.lastKeptMs);
      }
      if (save.dirty) flush();
    }
    openStoreDb(function (err, db) {
      if (err) return finish(err);
      if (save.readable) return writeStore(db, finish);
      // The saved copy could not be read at the start: it is replaced only
      // if it turns out there is none, so no earlier progress is lost.
      readSaved(db, function (e, saved) {
        if (!e && Object.keys(saved).length) e = new Error('progress saved earlier could not be read at the start, and is kept as it was');
        if (e) return finish(e);
        save.readable = true;
        savedTimes = {};
        writeStore(db, finish);
      });
    });
  }
  Module.qwPersist = function () {
    if (!save.mounted) return;
    save.dirty = true;
    if (save.since === null) save.since = performance.now();
    // After the frame that made the change, so one copy takes all of it.
    Promise.resolve().then(flush);
  };
  page.addEventListener('visibilitychange', function () {
    if (page.visibilityState === 'hidden') flush();
  });

  // Reads the saved copy into the folder, then calls `then` whatever came of
  // it: without IndexedDB the game plays from nothing and says it cannot save.
  function openStore(then) {
    save.mounted = true;
    openStoreDb(function (err, db) {
      if (err) {
        noteTrouble(err, 'the saved progress could not be read from the browser');
        return then();
      }
      readStore(db, function (e) {
        if (e) noteTrouble(e, 'the saved progress could not be read from the browser');
        else save.readable = true;
        then();
      });
    });
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () { /* asked */ });
  }

  // -- one tab at a time ------------------------------------------------------
  // Two tabs would each copy their own store over the other's, so the
  // store's folder belongs to one tab at a time: a Web Lock, let go when
  // the tab closes. A second tab says so, touches nothing, and starts once
  // the first has closed (after a moment's grace, so a reload that finds
  // its old page still letting go says nothing).
  var STORE_LOCK = 'quizzlewick-store';
  var ALREADY_OPEN = 'Quizzlewick is already open in another tab or window. Play it there, or close it and ' +
    'the game starts here.';
  function holdStore(then) {
    if (!navigator.locks || !navigator.locks.request) {
      console.warn('store: this browser cannot tell tabs apart (no Web Locks); a second tab would save over this one');
      return then();
    }
    var held = false;
    var told = setTimeout(function () {
      if (held) return;
      save.waitingForTab = true;
      say(ALREADY_OPEN, true);
    }, 1000);
    navigator.locks.request(STORE_LOCK, function () {
      held = true;
      clearTimeout(told);
      if (save.waitingForTab) say('Loading…');
      save.waitingForTab = false;
      then();
      return new Promise(function () { /* held for the tab's life */ });
    }).catch(function (e) {
      console.warn('store: the tab lock failed (' + e + ')');
      if (!held) then();
    });
  }

  // -- typing ---------------------------------------------------------------
  // The field holds one space so a phone keyboard's backspace has something
  // to delete; whatever else appears in it is typed text.
  var typed = { text: '', backspaces: 0, enters: 0, composing: null, composingChanged: false };
  var SENTINEL = ' ';
  function resetField() {
    field.value = SENTINEL;
    try { field.setSelectionRange(1, 1); } catch (e) { /* not focusable yet */ }
  }
  function fieldText() {
    var v = field.value;
    return v.startsWith(SENTINEL) ? v.slice(SENTINEL.length) : v;
  }
  field.addEventListener('input', function (e) {
    // A word being composed stays in the field, where the keyboard edits it.
    if (typed.composing !== null || e.isComposing) {
      composeWord(fieldText());
      return;
    }
    var v = field.value;
    if (v.length < SENTINEL.length) typed.backspaces++;
    else typed.text += fieldText();
    resetField();
  });
  followComposition();
  // A phone keyboard's Enter (Go, Done) is a key with no physical key behind
  // it, which SDL passes over; a hardware keyboard's Enter reaches SDL. An
  // Enter that commits a composed word only commits it.
  field.addEventListener('keydown', function (e) {
    if (e.key !== 'Enter' || e.code || e.isComposing || e.keyCode === 229) return;
    typed.enters++;
    wake();
  });
  resetField();

  // A keyboard that composes words (a phone's predictive keyboard, an IME)
  // sends the word as it grows, "n", "no", then commits it: the game shows
  // the word as it is composed and takes the committed text once. A
  // backspace inside the word only changes the word.
  function composeWord(word) {
    if (word === typed.composing) return;
    typed.composing = word;
    typed.composingChanged = true;
    wake();
  }
  function followComposition() {
    field.addEventListener('compositionstart', function () { composeWord(''); });
    field.addEventListener('compositionupdate', function (e) { composeWord(typeof e.data === 'string' ? e.data : fieldText()); });
    field.addEventListener('compositionend', function (e) {
      var word = typeof e.data === 'string' ? e.data : fieldText();
      typed.text += word;
      composeWord('');
      typed.composing = null;
      resetField();
      wake();
    });
  }

  // -- tilt -----------------------------------------------------------------
  var tilt = null, tiltWoke = null;
  function onOrientation(e) {
    if (e.beta === null || e.gamma === null) return;  // no sensor behind it
    var b = e.beta * Math.PI / 180, g = e.gamma * Math.PI / 180;
    // Gravity in the phone's axes, in units of g: y is -1 held upright and
    // +1 upside down, as the game counts it.
    tilt = [-Math.cos(b) * Math.sin(g), -Math.sin(b), Math.cos(b) * Math.cos(g)];
    // A phone in the hand never holds still; only a real turn wakes the game (as it counts one).
    var w = tiltWoke;
    if (!w || Math.abs(tilt[0] - w[0]) + Math.abs(tilt[1] - w[1]) + Math.abs(tilt[2] - w[2]) > 0.05) {
      tiltWoke = tilt;
      wake();
    }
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
  // without asking: the game's Paste asks the browser, and what this page
  // copied or the player last pasted into it stands in when it refuses.
  var clip = { text: '', answer: '', answered: false, news: false, asked: 0 };
  page.addEventListener('paste', function (e) {
    var t = e.clipboardData && e.clipboardData.getData('text');
    if (t) clip.text = t;
  });
  // The game's Paste, from the player's gesture: the browser's clipboard
  // (the browser may ask the player first), else what this page knows.
  function readClipboard() {
    var asked = ++clip.asked;
    clip.answered = false;
    function answer(text) {
      if (asked !== clip.asked) return;
      clip.answer = text || clip.text;
      clip.answered = clip.news = true;
      wake();
    }
    if (!navigator.clipboard || !navigator.clipboard.readText) { answer(''); return; }
    navigator.clipboard.readText().then(function (t) {
      if (t) clip.text = t;
      answer(t);
    }, function (e) {
      console.log('clipboard: the browser did not give it (' + e + ')');
      answer('');
    });
  }
  function copyText(text) {
    clip.text = text;
    var area = page.createElement('textarea');
    area.value = text;
    area.setAttribute('readonly', '');
    area.style.position = 'fixed';
    area.style.left = '-9999px';
    var had = page.activeElement;
    area.style.fontSize = '16px';  // smaller, and iOS zooms in on it
    page.body.appendChild(area);
    area.select();
    try { area.setSelectionRange(0, text.length); } catch (e) { /* select() did it */ }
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
    askClipboard: readClipboard,
    clipboardAnswer: function () {
      if (!clip.answered) return null;
      clip.answered = false;
      return clip.answer;
    },
    takeNews: function () { var n = clip.news; clip.news = false; return n; },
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
    takeEnters: function () { var n = typed.enters; typed.enters = 0; return n; },
    takeComposing: function () {
      if (!typed.composingChanged) return null;
      typed.composingChanged = false;
      return typed.composing || '';
    },
    // For the browser tests: a field's text and the word composed in it, the
    // field of that name or the focused one, or null with no such field.
    field: function (name) {
      var v = session ? Module.ccall('qw_web_field', 'string', ['number', 'string'], [session, name || '']) : '';
      if (!v) return null;
      var at = v.indexOf('\x1f');
      return { text: v.slice(0, at), composing: v.slice(at + 1) };
    },
    fieldAt: function (x0, y0, x1, y1) { followFieldOnScreen(x0, y0, x1, y1); },
    panel: function (top) { followPanel(top); },
    gravity: function () { return tilt; },
    // After each frame, when the next is due: soon, at the next animation
    // frame; later, by a timer; Infinity, only when input wakes the game.
    nextFrame: function (seconds) {
      if (wakeTimer) clearTimeout(wakeTimer);
      wakeTimer = 0;
      if (seconds <= STAY_AWAKE) wake();
      else if (isFinite(seconds)) wakeTimer = setTimeout(function () { wakeTimer = 0; wake(); }, Math.ceil(seconds * 1000));
    },
    // Where the system draws over the page, in canvas pixels: top, right, bottom, left.
    insets: function () {
      var box = insetsBox ? getComputedStyle(insetsBox) : null;
      var ratio = canvas.clientWidth ? canvas.width / canvas.clientWidth : 1;
      if (!box) return [0, 0, 0, 0];
      return ['paddingTop', 'paddingRight', 'paddingBottom', 'paddingLeft'].map(function (k) {
        return (parseFloat(box[k]) || 0) * ratio;
      });
    },
    // For the browser tests: frames run and drawn, asleep, hidden, sound paused.
    loop: function () {
      if (!session) return null;
      var v = Module.ccall('qw_web_loop_state', 'string', ['number'], [session]).split(' ').map(Number);
      return { run: v[0], drawn: v[1], asleep: !animationFrame, hidden: !!v[2], soundPaused: !!v[3], sound: sound,
               audioContext: Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none' };
    },
    started: function (s) {
      session = s;
      Module.qwTimes.started = performance.now();
      say('');
      // The first frame is drawn in the next animation frame; it is on
      // screen by the one after. What the first screen does not need
      // (the offline copy) waits until then.
      requestAnimationFrame(function () {
        requestAnimationFrame(function () {
          window.qwFirstFrameMs = Module.qwTimes.firstFrame = performance.now();
          setTimeout(keepOffline, 0);
        });
      });
      if (page.visibilityState === 'hidden') followVisibility();
    },
    failed: function (why) { say('The game could not start: ' + why, true); },
    saving: save,
    // For the browser tests: an int the store holds, and whether every
    // change has reached IndexedDB.
    prefInt: function (key, fallback) {
      return session ? Module.ccall('qw_web_pref_int', 'number', ['number', 'string', 'number'], [session, key, fallback]) : null;
    },
    saved: function () { return !save.dirty && !save.busy; },
    // Every change so far is kept: the copy that carries the last one has completed.
    kept: function () { return !save.dirty && !save.busy && !save.trouble && save.since === null; },
    // The trouble the game tells the player of: '' , 'full' or 'unavailable'.
    saveTrouble: function () { return save.trouble; },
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
    // Every text the game shows now, one a line.
    shownText: function () {
      return session ? Module.ccall('qw_web_shown_text', 'string', ['number'], [session]) : null;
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
  // On the window, where the touch's end arrives after SDL's own handlers
  // (on the canvas and the document) have queued it: the frame then sees the
  // release, and a button's press runs inside the gesture, as a phone's
  // browser asks of the clipboard, the keyboard and a new tab.
  window.addEventListener('touchend', inputFrame);
  window.addEventListener('mouseup', inputFrame);
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // -- waking the loop ------------------------------------------------------------
  // The game's loop sleeps while nothing moves; whatever the player does
  // wakes it (SDL's own handlers queue the event, the woken frame takes it).
  // Below this the next frame is as good as due: a timer would only cost more.
  var STAY_AWAKE = 0.02;
  var wakeTimer = 0, animationFrame = 0;
  var insetsBox = page.getElementById('insets');
  function tick() {
    animationFrame = 0;
    if (session) Module._qw_web_frame(session);
  }
  function wake() {
    if (session && !animationFrame && page.visibilityState !== 'hidden') animationFrame = requestAnimationFrame(tick);
  }
  ['touchstart', 'touchmove', 'touchend', 'touchcancel', 'mousedown', 'mousemove', 'mouseup', 'wheel',
   'keydown', 'keyup', 'resize', 'focus', 'blur', 'orientationchange', 'pageshow'].forEach(function (type) {
    window.addEventListener(type, wake, { capture: true, passive: true });
  });
  field.addEventListener('input', wake);
  // Hidden, nothing runs and the sound stops; shown, the game goes on where it was.
  function followVisibility() {
    if (!session) return;
    var hidden = page.visibilityState === 'hidden';
    Module._qw_web_set_hidden(session, hidden ? 1 : 0);
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio) (hidden ? audio.suspend() : audio.resume()).catch(function () { /* not allowed yet */ });
  }
  page.addEventListener('visibilitychange', followVisibility);

  // -- the focused field on screen ---------------------------------------------------
  // While a field has the focus the hidden field lies over it: a long press
  // there is one on a text field, where a phone offers Paste. When a phone's
  // keyboard covers the field (the visual viewport shrinks above it) the
  // game's picture moves up until the field shows above the keyboard, and
  // back down as the keyboard closes.
  var onScreen = { box: null, shift: 0 };  // the field in page pixels; how far the picture is moved up
  function followFieldOnScreen(x0, y0, x1, y1) {
    if (x1 > x0 && y1 > y0) {
      var k = (canvas.clientWidth || 1) / (canvas.width || 1);
      onScreen.box = { left: x0 * k, top: y0 * k, right: x1 * k, bottom: y1 * k };
    } else {
      onScreen.box = null;
    }
    keepFieldInView();
  }
  function keepFieldInView() {
    var box = onScreen.box, view = window.visualViewport, shift = 0;
    if (box && view && page.activeElement === field) {
      var margin = Math.min(16, view.height * 0.03);
      var over = box.bottom + margin - (view.offsetTop + view.height);
      // Never so far that the field's top goes above what shows.
      if (over > 0) shift = Math.max(0, Math.min(over, box.top - view.offsetTop - margin));
    }
    if (shift !== onScreen.shift) {
      onScreen.shift = shift;
      canvas.style.transform = shift ? 'translateY(' + (-shift) + 'px)' : '';
      wake();
    }
    if (box) {
      field.style.left = box.left + 'px';
      field.style.top = (box.top - shift) + 'px';
      field.style.width = (box.right - box.left) + 'px';
      field.style.height = (box.bottom - box.top) + 'px';
      field.classList.add('over-field');
    } else {
      field.style.left = field.style.top = '0px';
      field.style.width = field.style.height = '1px';
      field.classList.remove('over-field');
    }
  }
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', keepFieldInView);
    window.visualViewport.addEventListener('scroll', keepFieldInView);
  }
  field.addEventListener('focus', keepFieldInView);
  field.addEventListener('blur', keepFieldInView);

  // -- Back ----------------------------------------------------------------------------
  // A phone's Back goes back in the tab's history: while a panel or dialog
  // is open the page keeps one entry of its own there, so Back closes the
  // panel, as the app's Back does, and goes no further. A panel closed
  // another way takes the entry back with it.
  var backEntry = { top: 0, entry: false, leaving: 0 };
  function followPanel(top) {
    backEntry.top = top;
    if (top && !backEntry.entry && !backEntry.leaving) {
      history.pushState({ qwPanel: true }, '');
      backEntry.entry = true;
    } else if (!top && backEntry.entry) {
      backEntry.entry = false;
      backEntry.leaving++;
      history.back();
    }
  }
  window.addEventListener('popstate', function () {
    if (backEntry.leaving) {
      // The entry of a panel closed by a tap is gone; one opened meanwhile gets its own.
      if (--backEntry.leaving === 0) followPanel(backEntry.top);
      return;
    }
    if (!backEntry.entry || !session) return;
    backEntry.entry = false;
    Module._qw_web_back(session);
    wake();
  });

  // -- sound -----------------------------------------------------------------------------
  // Browsers start a page's sound only inside the player's gesture, and only
  // at its end (a touch's end, a click, a key), not at a touch's start: the
  // sound is asked to start at every such event until it runs. A tab shown
  // again starts it again itself (followVisibility).
  var ACTIVATION_EVENTS = ['touchend', 'pointerup', 'mouseup', 'mousedown', 'click', 'keydown'];
  function resumeSoundOnActivation() {
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (!audio || audio.state === 'running' || audio.state === 'closed' || page.visibilityState === 'hidden') return;
    audio.resume().catch(function () { /* not allowed yet: the next gesture asks again */ });
  }
  ACTIVATION_EVENTS.forEach(function (type) {
    window.addEventListener(type, resumeSoundOnActivation, { capture: true, passive: true });
  });

  // SDL plays its blocks through a ScriptProcessorNode, which browsers
  // deprecate. Where the browser has an AudioWorklet, SDL is given a
  // stand-in with the same face: SDL still fills each block on the main
  // thread, and a small worklet plays them from a short queue, asking for
  // the next block as one is taken. The page makes the audio context SDL
  // would make, so it can give that stand-in.
  var sound = { output: 'none', blocks: 0, loud: 0 };
  var FEED_PROCESSOR = [
    'class QwFeed extends AudioWorkletProcessor {',
    '  constructor(options) {',
    '    super();',
    '    this.queue = []; this.at = 0; this.queued = 0; this.asked = 0;',
    '    this.ahead = options.processorOptions.ahead; this.block = options.processorOptions.block;',
    '    this.port.onmessage = (e) => { this.queue.push(e.data); this.queued += e.data[0].length; this.asked--; };',
    '  }',
    '  process(inputs, outputs) {',
    '    const out = outputs[0], n = out[0].length;',
    '    let i = 0;',
    '    while (i < n && this.queue.length) {',
    '      const block = this.queue[0], take = Math.min(n - i, block[0].length - this.at);',
    '      for (let c = 0; c < out.length; c++) out[c].set(block[c % block.length].subarray(this.at, this.at + take), i);',
    '      i += take; this.at += take; this.queued -= take;',
    '      if (this.at >= block[0].length) { this.queue.shift(); this.at = 0; }',
    '    }',
    '    while (this.queued + this.asked * this.block < this.ahead) { this.asked++; this.port.postMessage(0); }',
    '    return true;',
    '  }',
    '}',
    "registerProcessor('qw-feed', QwFeed);",
  ].join('\n');
  function soundThroughWorklet() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || playName) return;
    var audio;
    try { audio = new Context(); } catch (e) { return; }
    Module.SDL2 = Module.SDL2 || {};
    Module.SDL2.audioContext = audio;
    if (!audio.audioWorklet || typeof AudioWorkletNode === 'undefined') { sound.output = 'script processor'; return; }
    var url = URL.createObjectURL(new Blob([FEED_PROCESSOR], { type: 'text/javascript' }));
    var loaded = audio.audioWorklet.addModule(url);
    var scriptProcessor = audio.createScriptProcessor;
    audio.createScriptProcessor = function (frames, inputs, channels) {
      var standIn = { onaudioprocess: null, node: null, connected: null };
      var buffers = [];
      for (var c = 0; c < channels; c++) buffers.push(null);
      var outputBuffer = {
        numberOfChannels: channels, length: frames, sampleRate: audio.sampleRate,
        getChannelData: function (c) { return buffers[c]; },
      };
      function fill() {
        for (var c = 0; c < channels; c++) buffers[c] = new Float32Array(frames);
        if (standIn.onaudioprocess) standIn.onaudioprocess({ outputBuffer: outputBuffer });
        sound.blocks++;
        if (buffers.some(function (b) { return b.some(function (v) { return v !== 0; }); })) sound.loud++;
        standIn.node.port.postMessage(buffers, buffers.map(function (b) { return b.buffer; }));
      }
      standIn.connect = function (destination) {
        standIn.connected = destination;
        loaded.then(function () {
          if (!standIn.connected) return;
          standIn.node = new AudioWorkletNode(audio, 'qw-feed', {
            numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [channels],
            processorOptions: { ahead: 2 * frames, block: frames } });
          standIn.node.port.onmessage = fill;
          standIn.node.connect(standIn.connected);
          sound.output = 'worklet';
        }, function (e) {
          // No worklet after all: SDL's own way.
          console.warn('sound: no audio worklet (' + e + '); playing through a script processor');
          var node = scriptProcessor.call(audio, frames, inputs, channels);
          node.onaudioprocess = function (ev) { if (standIn.onaudioprocess) standIn.onaudioprocess(ev); };
          node.connect(standIn.connected);
          standIn.node = node;
          sound.output = 'script processor';
        });
      };
      standIn.disconnect = function () {
        standIn.connected = null;
        if (standIn.node) standIn.node.disconnect();
      };
      return standIn;
    };
  }

  // -- loading ------------------------------------------------------------------
  // index.html started both downloads; the program compiles as it arrives
  // and is instantiated here, and the data is unpacked into the file system.
  var whole = { checked: false };
  function mismatch(what) {
    // Parts of two builds met (a cache kept one across a release): start
    // once more from the network; if that still mixes them, say so.
    var again = sessionStorage.getItem('qw-reloaded') !== Module.qwBuild + qwScriptBuild;
    console.warn('update: ' + what + '; ' + (again ? 'loading the page afresh' : 'giving up'));
    if (again) {
      sessionStorage.setItem('qw-reloaded', Module.qwBuild + qwScriptBuild);
      var reload = function () { location.reload(); };
      if (window.caches) caches.delete('quizzlewick').then(reload, reload); else reload();
    } else {
      say('The game was updated while it loaded. Reload the page to play.', true);
    }
    throw new Error('parts of two builds (' + what + ')');
  }
  if (Module.qwBuild !== qwScriptBuild) {
    mismatch('the page is build ' + Module.qwBuild + ', its script ' + qwScriptBuild);
  }
  function mark(name) { Module.qwTimes[name] = performance.now(); }
  Module.instantiateWasm = function (imports, done) {
    Module.qwWasm.then(function (module) {
      return WebAssembly.instantiate(module, imports).then(function (instance) {
        mark('instantiated');
        done(instance, module);
      });
    }).catch(function (e) { say('The game could not load: ' + e, true); });
    return {};
  };
  var DATA_MAGIC = 'QWDATA1\n';
  function unpack(buffer) {
    var bytes = new Uint8Array(buffer);
    var magic = String.fromCharCode.apply(null, bytes.subarray(0, DATA_MAGIC.length));
    if (magic !== DATA_MAGIC) throw new Error('quizzlewick.data is not the game\'s data');
    var at = DATA_MAGIC.length;
    var length = new DataView(buffer, at, 4).getUint32(0, true);
    var header = JSON.parse(new TextDecoder().decode(bytes.subarray(at + 4, at + 4 + length)));
    if (header.build !== qwScriptBuild) mismatch('the data is build ' + header.build + ', the script ' + qwScriptBuild);
    var base = at + 4 + length;
    header.files.forEach(function (f) {
      var dir = f[0].slice(0, f[0].lastIndexOf('/'));
      if (dir) FS.mkdirTree(dir);
      FS.writeFile(f[0], bytes.subarray(base + f[1], base + f[1] + f[2]));
    });
    whole.checked = true;
  }
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    addRunDependency('qw-data');
    Module.qwData.then(function (buffer) {
      Module.qwDataCopy = buffer;
      unpack(buffer);
      mark('unpacked');
      removeRunDependency('qw-data');
    }).catch(function (e) { say('The game could not load its data: ' + e, true); });
  });

  // -- the offline copy -----------------------------------------------------------
  // After the first frame, the files this page already has go into the cache
  // the service worker answers from: the program and data from the answers
  // the page read, the rest from the browser's own cache; nothing is
  // downloaded a second time. Other builds' files are dropped.
  var offline = { state: 'waiting', error: '' };
  function keepOffline() {
    if (!window.caches || !('serviceWorker' in navigator) || !location.protocol.startsWith('http')) {
      offline.state = 'unavailable';
      return;
    }
    offline.state = 'saving';
    var v = '?v=' + qwScriptBuild;
    var here = new URL('./', location.href).href;
    navigator.serviceWorker.register('sw.js?v=' + qwScriptBuild).catch(function (e) { console.warn('offline copy: ' + e); });
    caches.open('quizzlewick').then(function (cache) {
      var puts = [];
      if (Module.qwWasmCopy) puts.push(cache.put(new URL('quizzlewick.wasm' + v, here).href, Module.qwWasmCopy));
      if (Module.qwDataCopy) {
        puts.push(cache.put(new URL('quizzlewick.data' + v, here).href, new Response(Module.qwDataCopy, {
          headers: { 'Content-Type': 'application/octet-stream' } })));
      }
      // (The icons go to the browser's own icon cache, not its file cache: the
      // worker keeps them when the browser asks for them through it.)
      // The privacy policy is not on the first screen: fetched here once, for
      // the menu's link offline.
      ['quizzlewick.js' + v, 'manifest.webmanifest', 'privacy.html', ''].forEach(function (name) {
        var url = new URL(name, here).href;
        // The page itself under the address it was opened with, as the browser keeps it.
        puts.push(fetch(name || location.href, { cache: 'force-cache' }).then(function (r) {
          if (r.ok) return cache.put(url, r);
        }));
      });
      Module.qwWasmCopy = Module.qwDataCopy = null;
      return Promise.all(puts).then(function () { return cache.keys(); }).then(function (keys) {
        return Promise.all(keys.filter(function (k) {
          var u = new URL(k.url);
          return u.searchParams.has('v') && u.searchParams.get('v') !== qwScriptBuild;
        }).map(function (k) { return cache.delete(k); }));
      });
    }).then(function () { offline.state = 'ready'; }, function (e) {
      offline.state = 'failed';
      offline.error = String(e);
      console.warn('offline copy: ' + e);
    });
  }

  // -- start ------------------------------------------------------------------
  // The game's log lines by their level: its info lines are no warnings.
  // Anything else on stderr (SDL's, the runtime's) is worth a warning.
  function logLine(line) {
    var level = /^\[(debug|info|warning|error)\] /.exec(line);
    if (!level) console.warn(line);
    else if (level[1] === 'error') console.error(line);
    else if (level[1] === 'warning') console.warn(line);
    else console.log(line);
  }
  var options = [];
  ['ads', 'ad-fill', 'ad-latency', 'text-size', 'reduce-motion'].forEach(function (name) {
    if (params.has(name)) options.push('--' + name, params.get(name));
  });
  Module.arguments = options;
  function mountStore() {
    FS.mkdir(STORE_DIR);
    FS.mount(MEMFS, {}, STORE_DIR);
    addRunDependency('qw-store');
    holdStore(function () {
      openStore(function () { removeRunDependency('qw-store'); });
    });
  }
  Module.printErr = logLine;
  // The program and the store are ready; main() runs next.
  Module.onRuntimeInitialized = function () { mark('main'); };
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
  soundThroughWorklet();
  Module.qwPage.offline = offline;
  say('Loading…');
  Module.setStatus = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) say('Loading… ' + Math.round(100 * m[1] / m[2]) + ' %');
  };
  Module.onAbort = function (what) { say('The game stopped: ' + what, true); };
})();
