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
  var contexts = [];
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

Module.gmStarted = function () {
  Module.gmRunning = true;
  var loading = document.getElementById('loading');
  if (loading) loading.remove();
};
