// The page around the game: the loading screen and its bar, the WebGL 2
// check, the canvas at the window's size in device pixels, full screen and
// landscape on the first tap, the "turn your phone" screen, sound unlocked by
// the first touch, the browser's back gesture as the game's back key, and the
// event log's download. The game reports its progress through
// Module.stagestrikeStatus(name, detail); each report is kept in
// window.stagestrike.statuses and sent as a "stagestrike-status" event.
'use strict';

(function () {
  const shell = (window.stagestrike = {
    statuses: [], // {name, detail, time} in the order the game sent them
    output: [], // the game's printed lines (console.log too)
    audioContexts: [], // every AudioContext the page made, for the sound unlock
    fullscreen: null, // "on" or the reason it failed, once the first tap asked
    orientationLock: null, // "landscape" or the reason it failed
    module: null,
  });

  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const query = new URLSearchParams(location.search);
  const demo = query.has('demo');

  // ---- Screens ------------------------------------------------------------

  function show(id, on) {
    $(id).hidden = !on;
  }

  function fail(reason) {
    const text = reason instanceof Error ? reason.message : String(reason);
    console.error('Stage Strike stopped: ' + text);
    $('failed-text').textContent = text;
    show('loading', false);
    show('failed', true);
  }

  // ---- Loading progress ---------------------------------------------------
  // Two downloads: the wasm (fetched here, so its bytes are counted as they
  // come) and the data file (the module's own loader reports it through
  // setStatus). The bar shows their sum once both lengths are known.

  const downloads = {wasm: {got: 0, total: 0}, data: {got: 0, total: 0}};
  let dataCounted = false;

  function drawProgress(text) {
    const bar = document.querySelector('#loading .bar');
    const parts = dataCounted ? [downloads.wasm, downloads.data] : [downloads.wasm];
    const known = parts.every((part) => part.total > 0);
    const got = parts.reduce((sum, part) => sum + part.got, 0);
    const total = parts.reduce((sum, part) => sum + Math.max(part.total, part.got), 0);
    bar.classList.toggle('unknown', !known);
    const percent = known && total > 0 ? Math.min(100, (100 * got) / total) : 0;
    $('loading-fill').style.width = known ? percent.toFixed(1) + '%' : '';
    bar.setAttribute('aria-valuenow', Math.round(percent));
    const megabytes = (got / 1048576).toFixed(1);
    $('loading-text').textContent = text || 'Loading… ' + megabytes + ' MB';
  }

  async function fetchWithProgress(url, part) {
    const response = await fetch(url, {credentials: 'same-origin'});
    if (!response.ok) throw new Error(url + ': the server answered ' + response.status);
    // A compressed reply's Content-Length counts the compressed bytes while
    // the stream gives the decoded ones; the game's own server names both.
    const encoded = response.headers.get('content-encoding');
    const length = encoded
      ? response.headers.get('x-decoded-length')
      : response.headers.get('content-length');
    part.total = Number(length) || 0;
    if (!response.body || !response.body.getReader) {
      const whole = await response.arrayBuffer();
      part.got = part.total = whole.byteLength;
      drawProgress();
      return whole;
    }
    const reader = response.body.getReader();
    const chunks = [];
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      chunks.push(value);
      part.got += value.byteLength;
      drawProgress();
    }
    const bytes = new Uint8Array(part.got);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.byteLength;
    }
    part.total = part.got;
    drawProgress();
    return bytes.buffer;
  }

  // The data loader's reports read "Downloading data... (got/total)".
  function setStatus(text) {
    const counts = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (counts) {
      dataCounted = true;
      downloads.data.got = Number(counts[1]);
      downloads.data.total = Number(counts[2]);
      drawProgress();
    } else if (text) {
      drawProgress(text);
    }
  }

  // The data file's length before its loader starts, so that the bar does
  // not fill with the wasm alone and start again.
  function measureData() {
    fetch('stagestrike.data', {method: 'HEAD', credentials: 'same-origin'})
      .then((response) => {
        if (!response.ok || downloads.data.total > 0) return;
        const encoded = response.headers.get('content-encoding');
        const length = Number(response.headers.get(encoded ? 'x-decoded-length' : 'content-length'));
        if (length > 0 && downloads.data.total === 0) {
          downloads.data.total = length;
          dataCounted = true;
          drawProgress();
        }
      })
      .catch(() => {});
  }

  let mostDependencies = 0;
  function monitorRunDependencies(left) {
    mostDependencies = Math.max(mostDependencies, left);
    // The count falls to 0 between the wasm and the data file too: starting
    // only once both are in.
    const done = (part) => part.total > 0 && part.got >= part.total;
    if (left === 0 && mostDependencies > 0 && done(downloads.wasm) && (!dataCounted || done(downloads.data))) {
      drawProgress('Starting…');
    }
  }

  // ---- The game's reports -------------------------------------------------

  function stagestrikeStatus(name, detail) {
    const entry = {
      name: String(name),
      detail: detail === undefined || detail === null ? '' : String(detail),
      time: performance.now(),
    };
    shell.statuses.push(entry);
    // The loading screen goes with the first picture (the menu's, or the
    // benchmark's fight).
    if (entry.name === 'first-frame') {
      fitCanvas();
      show('loading', false);
    }
    if (entry.name === 'boot' || entry.name === 'scene') fitCanvas();
    // The game's run has ended on an error (a bad query key, say): its reason.
    if (entry.name === 'error') fail(entry.detail);
    window.dispatchEvent(new CustomEvent('stagestrike-status', {detail: entry}));
  }

  // The lines kept for a look from the console or a test: a long session's
  // log is not kept whole.
  const KEPT_LINES = 20000;

  function print(text) {
    shell.output.push(text);
    if (shell.output.length > KEPT_LINES) shell.output.splice(0, shell.output.length - KEPT_LINES);
    console.log(text);
    if (demo) {
      const pre = $('output') || makeOutput();
      pre.textContent += text + '\n';
    }
  }

  function printErr(text) {
    console.error(text);
  }

  // The demo prints a table rather than drawing: it is shown as text.
  function makeOutput() {
    const pre = document.createElement('pre');
    pre.id = 'output';
    pre.className = 'output';
    Object.assign(pre.style, {
      position: 'fixed', inset: '0', margin: '0', padding: '1em', overflow: 'auto',
      background: '#101418', color: '#e8ecef', font: '0.8em ui-monospace, monospace',
      zIndex: '15', userSelect: 'text', webkitUserSelect: 'text',
    });
    document.body.appendChild(pre);
    show('loading', false);
    return pre;
  }

  // ---- The canvas: window size × devicePixelRatio -------------------------

  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(canvas.clientWidth * ratio));
    const height = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
  }

  function watchRatio() {
    // A move to a screen of another density changes the ratio without a resize.
    const media = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    const changed = () => {
      fitCanvas();
      watchRatio();
    };
    if (media.addEventListener) media.addEventListener('change', changed, {once: true});
  }

  // ---- Turn your phone ----------------------------------------------------

  function touchDevice() {
    return navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;
  }

  function checkOrientation() {
    const portrait = window.innerHeight > window.innerWidth;
    show('turn', touchDevice() && portrait);
  }

  function onResize() {
    checkOrientation();
    fitCanvas();
    // SDL answers the same resize; the page's size is the one that stays.
    requestAnimationFrame(fitCanvas);
  }

  // ---- The first tap: full screen, landscape, sound -----------------------

  function tracksAudioContexts() {
    const Native = window.AudioContext || window.webkitAudioContext;
    if (!Native) return;
    class Tracked extends Native {
      constructor(...args) {
        super(...args);
        shell.audioContexts.push(this);
      }
    }
    window.AudioContext = Tracked;
    if (window.webkitAudioContext) window.webkitAudioContext = Tracked;
  }

  // Browsers start sound suspended until the person touches the page; every
  // gesture resumes whatever is still suspended (SDL opens its sound early,
  // and may open it again later).
  function unlockAudio() {
    for (const context of shell.audioContexts) {
      if (context.state === 'suspended') context.resume().catch(() => {});
    }
  }

  // A page in the background draws no frames; its sound stops with it and
  // comes back with the page.
  let hiddenSuspended = [];
  function onVisibility() {
    if (document.hidden) {
      hiddenSuspended = shell.audioContexts.filter((context) => context.state === 'running');
      for (const context of hiddenSuspended) context.suspend().catch(() => {});
    } else {
      for (const context of hiddenSuspended) context.resume().catch(() => {});
      hiddenSuspended = [];
    }
  }

  let askedFullscreen = false;
  function enterFullscreen() {
    if (askedFullscreen) return;
    askedFullscreen = true;
    const root = document.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request) {
      shell.fullscreen = 'not offered';
      checkOrientation();
      return;
    }
    Promise.resolve()
      .then(() => request.call(root, {navigationUI: 'hide'}))
      .then(() => {
        shell.fullscreen = 'on';
        // Landscape can only be locked in full screen, and not everywhere.
        if (!screen.orientation || !screen.orientation.lock) throw new Error('not offered');
        return screen.orientation.lock('landscape');
      })
      .then(
        () => (shell.orientationLock = 'landscape'),
        (error) => {
          if (shell.fullscreen === null) shell.fullscreen = String(error && error.message);
          else shell.orientationLock = String(error && error.message);
        },
      )
      .finally(checkOrientation);
  }

  // ---- The back gesture as the game's back key ----------------------------
  // One extra history entry stands in front of the page; going back lands on
  // it, the game gets an Escape press, and the entry is put back. It is made
  // on the first gesture: entries made before any gesture are skipped by the
  // browser's back button.

  let historyArmed = false;
  function armHistory() {
    if (historyArmed) return;
    historyArmed = true;
    history.pushState({stagestrike: 'back'}, '');
  }

  function sendKey(type, key, keyCode) {
    const event = new KeyboardEvent(type, {key, code: key, bubbles: true, cancelable: true});
    // SDL reads the legacy key code, which a constructed event leaves at 0.
    for (const name of ['keyCode', 'which']) {
      Object.defineProperty(event, name, {get: () => keyCode});
    }
    canvas.dispatchEvent(event);
  }

  function onBack() {
    sendKey('keydown', 'Escape', 27);
    requestAnimationFrame(() => sendKey('keyup', 'Escape', 27));
    history.pushState({stagestrike: 'back'}, '');
  }

  function onGesture(event) {
    unlockAudio();
    armHistory();
    if (event.type === 'touchend') enterFullscreen();
  }

  // ---- The event log ------------------------------------------------------

  function downloadEventLog() {
    const module = shell.module;
    if (!module || typeof module.stagestrikeEventLog !== 'function') return;
    const text = String(module.stagestrikeEventLog());
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], {type: 'application/x-ndjson'}));
    link.download = 'stagestrike-events.jsonl';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // ---- Start --------------------------------------------------------------

  function webgl2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (error) {
      return false;
    }
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error(src + ' did not load'));
      document.body.appendChild(script);
    });
  }

  function guardCanvas() {
    // No scrolling, zooming, text selection or long-press menu over the game.
    // (A touch the browser already treats as a scroll cannot be cancelled.)
    const stop = (event) => {
      if (event.cancelable) event.preventDefault();
    };
    for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel']) {
      canvas.addEventListener(type, stop, {passive: false});
    }
    for (const type of ['contextmenu', 'dblclick', 'selectstart', 'gesturestart']) {
      canvas.addEventListener(type, stop);
    }
    document.addEventListener('gesturestart', stop);
  }

  function start() {
    if (!webgl2()) {
      show('loading', false);
      show('no-webgl', true);
      stagestrikeStatus('no-webgl', '');
      return;
    }
    guardCanvas();
    tracksAudioContexts();
    fitCanvas();
    watchRatio();
    checkOrientation();
    window.addEventListener('resize', onResize);
    window.addEventListener('orientationchange', onResize);
    window.addEventListener('popstate', onBack);
    document.addEventListener('visibilitychange', onVisibility);
    for (const type of ['touchend', 'mousedown', 'keydown', 'pointerup']) {
      document.addEventListener(type, onGesture, true);
    }
    $('event-log').addEventListener('click', downloadEventLog);

    drawProgress();
    measureData();
    const wasm = fetchWithProgress('stagestrike.wasm', downloads.wasm);
    wasm.catch(fail);
    const module = {
      canvas,
      arguments: [location.search],
      print,
      printErr,
      setStatus,
      monitorRunDependencies,
      stagestrikeStatus,
      instantiateWasm(imports, receive) {
        wasm
          .then((bytes) => WebAssembly.instantiate(bytes, imports))
          .then((made) => receive(made.instance, made.module))
          .catch(fail);
        return {};
      },
      onAbort(what) {
        fail(what === undefined ? 'aborted' : what);
      },
    };
    shell.module = module;
    loadScript('stagestrike.js')
      .then(() => window.createStageStrike(module))
      .then((ready) => {
        shell.module = ready;
        show('event-log', typeof ready.stagestrikeEventLog === 'function');
      })
      .catch(fail);
  }

  start();
})();
