// Runs before the game's module starts (emscripten --pre-js): the data folder
// on IndexedDB, read before main and written back after writes and when the
// page is hidden; sound that starts with the first tap.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('gearmonger-data');
  FS.syncfs(true, function (error) {
    if (error) console.error('Gearmonger: the saved data could not be read: ' + error);
    removeRunDependency('gearmonger-data');
  });
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module.gmPersist();
  });
});

// One write-back at a time; writes made meanwhile are folded into one more.
Module.gmPersist = (function () {
  var busy = false, again = false;
  return function persist() {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (error) {
      busy = false;
      if (error) console.error('Gearmonger: the data could not be saved: ' + error);
      Module.gmPersisted = (Module.gmPersisted || 0) + 1;
      if (again) { again = false; persist(); }
    });
  };
})();

// Browsers keep sound off until the player touches the page: every audio
// context made is resumed on the first tap, click or key.
(function () {
  var Base = window.AudioContext || window.webkitAudioContext;
  if (!Base) return;
  var contexts = Module.gmAudioContexts = [];
  function Tracked(options) { var c = new Base(options); contexts.push(c); return c; }
  Tracked.prototype = Base.prototype;
  window.AudioContext = window.webkitAudioContext = Tracked;
  function resume() {
    contexts.forEach(function (c) { if (c.state === 'suspended') c.resume(); });
  }
  ['touchend', 'mousedown', 'keydown'].forEach(function (name) {
    window.addEventListener(name, resume, { capture: true, passive: true });
  });
})();

// Frames drawn, when the first one was (milliseconds since the page began to
// load) and the work of the last frames (milliseconds of game and drawing calls).
Module.gmFrames = 0;
Module.gmFrameWorkMs = [];
Module.gmFrameDone = function (workMs) {
  if (Module.gmFrames++ === 0) Module.gmFirstFrameMs = performance.now();
  Module.gmFrameWorkMs.push(workMs);
  if (Module.gmFrameWorkMs.length > 600) Module.gmFrameWorkMs.shift();
};

Module.gmStarted = function () {
  Module.gmRunning = true;
  var loading = document.getElementById('loading');
  if (loading) loading.remove();
};

// The text box over the canvas while the game's input field has the keyboard:
// a phone shows its keyboard for it. Its keys stay out of the game's own
// keyboard handling; its text goes to the field as it changes.
Module.gmShowTextBox = function (text, limit) {
  var box = document.getElementById('text-box');
  if (!box) {
    box = document.createElement('input');
    box.id = 'text-box';
    box.type = 'text';
    box.autocomplete = 'off';
    box.style.cssText = 'position:fixed;left:50%;top:8px;transform:translateX(-50%);width:60vw;' +
      'font:24px sans-serif;padding:8px;border-radius:6px;border:2px solid #f0a030;z-index:2';
    var send = function (done) {
      Module.ccall('gm_text_box', null, ['string', 'number'], [box.value, done ? 1 : 0]);
    };
    ['keydown', 'keypress', 'keyup'].forEach(function (name) {
      box.addEventListener(name, function (event) {
        event.stopPropagation();
        if (name === 'keydown' && event.key === 'Enter') send(true);
      });
    });
    box.addEventListener('input', function () { send(false); });
    box.addEventListener('blur', function () { if (box.style.display !== 'none') send(true); });
    document.body.appendChild(box);
  }
  box.value = text;
  box.maxLength = limit > 0 ? limit : 524288;
  box.style.display = 'block';
  box.focus();
};

Module.gmHideTextBox = function () {
  var box = document.getElementById('text-box');
  if (!box) return;
  box.style.display = 'none';
  box.blur();
};
