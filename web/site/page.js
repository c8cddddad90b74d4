// The page around the game: its arguments from the address, the farm's file in the browser's persistent
// storage, the loading bar, sound at the first touch, and window.lark for scripts and tests.
'use strict';
(function () {
  const query = new URLSearchParams(location.search);
  const args = [];
  for (const [name, option] of [['lang', '--lang'], ['clock', '--clock'], ['seed', '--seed'],
                                ['frames', '--frames'], ['scene', '--scene']]) {
    if (query.has(name)) args.push(option, query.get(name));
  }
  for (const flag of ['automation', 'dev', 'redraw']) if (query.has(flag)) args.push('--' + flag);
  // Each farm name is a folder of its own in the storage, so tests never meet the player's farm.
  const farmName = (query.get('farm') || 'larkmeadow').replace(/[^A-Za-z0-9_-]/g, '_');
  const mount = '/farm';

  const status = document.getElementById('status');
  const fill = document.getElementById('fill');
  const loading = document.getElementById('loading');
  const message = document.getElementById('message');
  const canvas = document.getElementById('canvas');

  const lark = {
    errors: [],
    storage: 'pending',   // 'persistent' or 'memory'
    firstFrameMs: null,   // from the start of the page's load to the first frame on screen
    heldFrameDrawn: false,
    sync: { count: 0, totalMs: 0, maxMs: 0, running: false, again: false, failures: 0 },
    loaded: 0,            // the share of the data downloaded, as the loading bar shows it
    soundStarted: false,
  };
  window.lark = lark;

  function showError(text) {
    lark.errors.push(text);
    message.textContent = text;
    message.style.display = 'block';
  }

  // Copies the farm's folder to the browser's storage; one copy at a time, and a request made while one
  // runs starts another after it, so the storage ends with the last frame's file.
  function persist() {
    if (lark.storage !== 'persistent') return;
    const s = lark.sync;
    if (s.running) { s.again = true; return; }
    s.running = true;
    const started = performance.now();
    Module.FS.syncfs(false, function (err) {
      const ms = performance.now() - started;
      s.running = false;
      s.count++;
      s.totalMs += ms;
      s.maxMs = Math.max(s.maxMs, ms);
      if (err) { s.failures++; console.warn('larkmeadow: the farm was not copied to storage: ' + err); }
      if (s.again) { s.again = false; persist(); } else if (s.idle) { const done = s.idle; s.idle = null; done(); }
    });
  }
  // Resolves once every copy asked for so far has finished.
  lark.flush = function () {
    return new Promise(function (resolve) {
      const s = lark.sync;
      if (!s.running && !s.again) return resolve();
      const before = s.idle;
      s.idle = function () { if (before) before(); resolve(); };
    });
  };
  lark.request = function (line) {
    return Module.ccall('lark_request', 'string', ['string'], [typeof line === 'string' ? line : JSON.stringify(line)]);
  };
  lark.drawMs = function () { return Module._lark_draw_ms(); };
  lark.stepMs = function () { return Module._lark_step_ms(); };
  lark.frames = function () { return Module._lark_frames(); };
  lark.frameTotals = function () { return JSON.parse(Module.ccall('lark_frame_totals', 'string', [], [])); };
  lark.uiScale = function () { return Module._lark_ui_scale(); };
  lark.storeStats = function () { return JSON.parse(Module.ccall('lark_store_stats', 'string', [], [])); };

  function openStorage() {
    const FS = Module.FS;
    FS.mkdir(mount);
    let failed = false;
    const fallBack = function (why) {
      if (failed) return;
      failed = true;
      console.warn('larkmeadow: no persistent storage (' + why + '); the farm stays in memory');
      lark.storage = 'memory';
      try { FS.unmount(mount); } catch (e) { /* never mounted */ }
      // A folder that cannot be made: the game runs its store in memory and tells the player so once,
      // as it does on a read-only disk.
      FS.writeFile('/no-storage', '');
      Module.arguments.push('--data-dir', '/no-storage/' + farmName);
      Module.removeRunDependency('farm-storage');
    };
    Module.addRunDependency('farm-storage');
    try {
      if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('this browser has no IndexedDB');
      FS.mount(Module.IDBFS, {}, mount);
      FS.syncfs(true, function (err) {
        if (err) return fallBack(String(err && err.message || err));
        if (failed) return;
        lark.storage = 'persistent';
        Module.arguments.push('--data-dir', mount + '/' + farmName);
        Module.removeRunDependency('farm-storage');
      });
    } catch (e) {
      fallBack(String(e && e.message || e));
    }
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [openStorage],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    larkPersist: persist,
    larkFrameDrawn: function (frame, held) {
      if (lark.firstFrameMs === null) {
        lark.firstFrameMs = performance.now();
        loading.style.display = 'none';
      }
      if (held) lark.heldFrameDrawn = true;
    },
    setStatus: function (text) {
      // "Downloading data... (done/total)" while the data arrives.
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        const part = Number(m[1]) / Math.max(1, Number(m[2]));
        fill.style.width = (100 * part).toFixed(1) + '%';
        lark.loaded = part;
        status.textContent = 'Larkmeadow ' + Math.round(100 * part) + '%';
      } else if (text) {
        status.textContent = text.replace(/\.\.\.$/, '…');
      }
    },
    onAbort: function (what) { showError('The game stopped: ' + what); },
  };

  window.addEventListener('error', function (e) { showError(String(e.message || e)); });
  window.addEventListener('unhandledrejection', function (e) { showError(String(e.reason)); });

  // Browsers start sound only after a touch, click or key: the game's audio context resumes at the first.
  const startSound = function () {
    const sdl = Module.SDL2;
    const ctx = sdl && sdl.audioContext;
    if (!ctx) return;  // the game's sound is not open yet: the next touch tries again
    for (const kind of ['pointerdown', 'touchend', 'keydown']) window.removeEventListener(kind, startSound, true);
    const started = function () { lark.soundStarted = ctx.state === 'running'; };
    if (ctx.state === 'suspended') ctx.resume().then(started, started); else started();
  };
  for (const kind of ['pointerdown', 'touchend', 'keydown']) window.addEventListener(kind, startSound, true);

  // The farm as a file: downloaded to keep or carry to another device, and imported from one.
  const vi = (query.get('lang') || navigator.language || '').toLowerCase().startsWith('vi');
  const words = vi
    ? { exp: 'Xuất nông trại', imp: 'Nhập nông trại', exported: 'Đã xuất nông trại.', notExported: 'Chưa xuất được nông trại: ',
        imported: 'Đã nhập nông trại.', notImported: 'Chưa nhập được nông trại: ' }
    : { exp: 'Export the farm', imp: 'Import a farm', exported: 'The farm is exported.', notExported: 'The farm was not exported: ',
        imported: 'The farm is imported.', notImported: 'The farm was not imported: ' };
  const panel = document.getElementById('farmpanel');
  const note = document.getElementById('farmnote');
  const picker = document.getElementById('importfile');
  document.getElementById('export').textContent = words.exp;
  document.getElementById('import').textContent = words.imp;
  document.getElementById('farmfile').addEventListener('click', function () {
    note.textContent = '';
    panel.style.display = panel.style.display === 'block' ? 'none' : 'block';
  });
  lark.exportFarm = function () {
    const file = '/tmp/larkmeadow-export.sqlite';
    const why = Module.ccall('lark_export', 'string', ['string'], [file]);
    if (why) return { ok: false, message: why };
    const bytes = Module.FS.readFile(file);
    Module.FS.unlink(file);
    return { ok: true, bytes: bytes };
  };
  lark.importFarm = function (bytes) {
    const file = '/tmp/larkmeadow-import.sqlite';
    Module.FS.writeFile(file, bytes);
    const answer = JSON.parse(Module.ccall('lark_import', 'string', ['string'], [file]));
    try { Module.FS.unlink(file); } catch (e) { /* already gone */ }
    return answer;
  };
  document.getElementById('export').addEventListener('click', function () {
    const r = lark.exportFarm();
    if (!r.ok) { note.textContent = words.notExported + r.message; return; }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([r.bytes], { type: 'application/octet-stream' }));
    link.download = 'larkmeadow-farm.sqlite';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    note.textContent = words.exported;
  });
  document.getElementById('import').addEventListener('click', function () { picker.value = ''; picker.click(); });
  picker.addEventListener('change', function () {
    const chosen = picker.files && picker.files[0];
    if (!chosen) return;
    chosen.arrayBuffer().then(function (buffer) {
      const r = lark.importFarm(new Uint8Array(buffer));
      note.textContent = (r.ok ? words.imported + ' ' : words.notImported) + r.message;
    }, function (e) { note.textContent = words.notImported + e; });
  });

  // Every file kept by the page's worker: the next visit needs no connection.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('larkmeadow: the game will need a connection next time (' + e + ')');
    });
  }

  // A tab put away or closed may never run another frame: the last writes go to storage now.
  const commit = function () { if (Module._lark_commit) Module._lark_commit(); };
  document.addEventListener('visibilitychange', function () { if (document.hidden) commit(); });
  window.addEventListener('pagehide', commit);
})();
