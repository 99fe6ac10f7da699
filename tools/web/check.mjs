// The browser check of the web build: serves the built page, opens it in
// headless Chromium, sees WebGL 2, taps through the menu into the laptop's
// first level with touch events, finishes it, reloads the page and finds the
// progress kept. Prints the page's figures (first frame, frame rate) as JSON.
// With --level (pc1 .. ph5) it then starts that level directly, as
// tools/run_levels.py does, and follows its customer from the door to the
// counter (phone level 5). Last it stores a high render quality and sees the
// canvas multisampled from the start after a reload.
//
//   node --experimental-websocket tools/web/check.mjs build/web/src/app [--figures FILE] [--screenshots DIR] [--level ph5]
import { writeFileSync } from 'node:fs';
import { launchChromium } from './cdp.mjs';
import { serve } from './serve.mjs';

const [folder, ...rest] = process.argv.slice(2);
if (!folder) {
  console.error('usage: check.mjs PAGE_FOLDER [--figures FILE] [--screenshots DIR] [--level LEVEL]');
  process.exit(2);
}
const option = (name) => { const i = rest.indexOf(name); return i >= 0 ? rest[i + 1] : undefined; };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const shots = option('--screenshots');

const server = await serve(folder, 0);
const url = `http://127.0.0.1:${server.address().port}/gearmonger.html`;
const page = await launchChromium({ width: 1280, height: 720 });
const pageLog = [];
page.on('Runtime.consoleAPICalled', (p) => pageLog.push(p.args.map((a) => a.value ?? a.description).join(' ')));
page.on('Runtime.exceptionThrown', (p) => pageLog.push('exception: ' + (p.exceptionDetails.exception?.description ?? p.exceptionDetails.text)));
await page.send('Runtime.enable');
await page.send('Page.enable');
await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });

const call = (fn, arg) => page.evaluate(`Module.ccall(${JSON.stringify(fn)}, 'string', ['string'], [${JSON.stringify(arg)}])`);
const dump = async () => JSON.parse(await page.evaluate(`Module.ccall('gm_dump', 'string', [], [])`));

// What the game answers `fn` about the active object at `path`, once it is there.
async function answer(fn, path, timeoutMs) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const found = await call(fn, path);
    if (found) return found.split(' ').map(Number);
    await sleep(100);
  }
  throw new Error(`${path} did not appear within ${timeoutMs} ms`);
}

// The CSS point of an object the game shows, once it is there.
async function where(path, timeoutMs = 20000) {
  const [x, y] = await answer('gm_locate', path, timeoutMs);
  return page.evaluate(`(() => { const c = Module.canvas, s = c.width / c.clientWidth;
    return { x: ${x} / s, y: (c.height - ${y}) / s }; })()`);
}

// Where in the world an active object stands ([x, y, z]), once it is there.
const position = (path, timeoutMs = 20000) => answer('gm_position', path, timeoutMs);

async function tap(path) {
  await where(path);
  await sleep(800);  // let the screen settle (panels slide in), then look again
  const p = await where(path);
  await page.tap(p.x, p.y);
  console.log(`tapped ${path} at ${Math.round(p.x)}, ${Math.round(p.y)}`);
}

async function typeText(text) {
  for (const ch of text) {
    await page.send('Input.dispatchKeyEvent', { type: 'keyDown', key: ch, text: ch });
    await page.send('Input.dispatchKeyEvent', { type: 'keyUp', key: ch });
  }
}

// Holds the joystick pushed up for `ms`, as a thumb would.
async function walkForward(ms) {
  const p = await where('HUD/Controls/TouchControls/Joystick');
  const finger = (y) => [{ x: p.x, y, id: 7 }];
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: finger(p.y) });
  for (let dy = 10; dy <= 80; dy += 10) {
    await page.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: finger(p.y - dy) });
    await sleep(30);
  }
  await sleep(ms);
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function openPage() {
  await page.send('Page.navigate', { url });
  await page.waitFor('typeof Module !== "undefined" && Module.gmRunning === true && Module.gmFrames > 0', 60000, 'the game to start');
}

const across = (a, b) => Math.hypot(b[0] - a[0], b[2] - a[2]);

// Starts a level directly (the arguments the page's main gets) and, where a
// customer walks in, follows her from the door to the counter: under the
// level's opening cut-scene, which a tap on its button skips, and on across
// the shop on the page's navigation mesh until she stops to talk.
async function watchLevel(level) {
  const [, prefix, n] = /^(pc|lap|ph)([1-5])$/.exec(level) ?? [];
  if (!prefix) throw new Error(`--level takes pc1 .. ph5, not ${level}`);
  const mode = { pc: 0, lap: 1, ph: 2 }[prefix];
  const args = ['--scene', 'Gameplay', '--set-int', `Mode=${mode}`, '--set-int', `Activity${mode}=${n - 1}`,
                '--set-int', `UnlockedLevels${mode}=${n - 1}`];
  // The shell page assigns Module; hand it the arguments as it does.
  await page.send('Page.addScriptToEvaluateOnNewDocument', { source: `Object.defineProperty(window, 'Module', {
    configurable: true, set(m) { m.arguments = ${JSON.stringify(args)};
      Object.defineProperty(window, 'Module', { value: m, writable: true, configurable: true }); } });` });
  await openPage();
  const root = `Modes/${{ pc: 'PC', lap: 'Laptop', ph: 'Mobile Phone' }[prefix]}/Level ${n}`;
  const customer = `${root}/CustomerVisit/Customer`;
  const atDoor = await position(customer, 30000);
  if (await call('gm_position', `${root}/Cutscene Starter`)) {
    // The level opens with a cut-scene she walks in under: part of the way, then a tap on
    // its button skips it to its end.
    const skip = `${root}/Skip Scene`;
    await where(skip, 10000);
    await sleep(1500);
    const p = await where(skip);
    await page.tap(p.x, p.y);
    await page.waitFor(`!Module.ccall('gm_locate', 'string', ['string'], [${JSON.stringify(skip)}])`, 5000,
                       'the cut-scene to end on the skip');
    console.log(`${level}: the opening cut-scene skipped after ${across(atDoor, await position(customer)).toFixed(1)} m of her walk`);
  }
  // At the counter she stops and the conversation opens; on the way she is seen between
  // the two, so she walked there rather than appearing.
  const track = [await position(customer)];
  const talk = `${root}/DialogueBox/Box/Next`;
  const end = Date.now() + 30000;
  while (!(await call('gm_locate', talk))) {
    if (Date.now() > end) throw new Error(`the customer of ${level} did not reach the counter within 30 s`);
    await sleep(250);
    track.push(await position(customer));
  }
  const atCounter = await position(customer);
  if (shots) writeFileSync(`${shots}/web-check-${level}.png`, await page.screenshot());
  const walked = across(atDoor, atCounter);
  const between = track.filter((p) => across(atDoor, p) > 1 && across(p, atCounter) > 1).length;
  if (walked < 4 || between === 0)
    throw new Error(`the customer of ${level} did not walk in: ${walked.toFixed(2)} m from the door, seen ${between} times on the way`);
  console.log(`${level}: the customer walks ${walked.toFixed(1)} m from the door to the counter and talks`);
}

// A player's stored choice of high quality reaches the canvas at the next start:
// multisampled from the first frame, though WebGL draws on the CPU here.
async function storedQualityOpensTheCanvas() {
  if (await page.evaluate('Module.ctx.getContextAttributes().antialias'))
    throw new Error('the canvas is multisampled at the automatic quality on software WebGL');
  const persisted = await page.evaluate('Module.gmPersisted || 0');
  await page.evaluate(`(() => {
    const file = '/data/store.json', store = JSON.parse(Module.FS.readFile(file, { encoding: 'utf8' }));
    store.entries['gearmonger.renderQuality'] = 1;
    Module.FS.writeFile(file, JSON.stringify(store));
    Module.gmPersist(); })()`);
  await page.waitFor(`Module.gmPersisted > ${persisted}`, 10000, 'the quality to reach IndexedDB');
  await page.send('Page.reload', {});
  await sleep(500);
  await page.waitFor('typeof Module !== "undefined" && Module.gmRunning === true && Module.gmFrames > 0', 60000, 'the game to start again');
  if (!(await page.evaluate('Module.ctx.getContextAttributes().antialias')))
    throw new Error('the stored high quality did not multisample the canvas from the start');
  console.log('a stored high quality multisamples the canvas from the first frame');
}

const figures = {};
let failed = null;
try {
  await openPage();
  figures.first_frame_ms = Math.round(await page.evaluate('Module.gmFirstFrameMs'));
  if (!(await page.evaluate('Module.ctx instanceof WebGL2RenderingContext'))) throw new Error('no WebGL 2 context');
  console.log('page up, WebGL 2, first frame after', figures.first_frame_ms, 'ms');

  // The splash covers the menu for its first eight seconds of game time.
  await page.waitFor(`JSON.parse(Module.ccall('gm_dump', 'string', [], [])).time > 9`, 30000, 'the splash to end');
  await tap('Canvas/Language/Confirm');
  // The first tap lets the sound play.
  await page.waitFor(`Module.gmAudioContexts.length > 0 && Module.gmAudioContexts.every((c) => c.state === 'running')`,
                     5000, 'the sound to start after the first tap');
  await tap('Canvas/Login/NameField');
  await page.waitFor('document.activeElement && document.activeElement.id === "text-box"', 5000, 'the text box for the name');
  await typeText('Ada');
  await page.send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13 });
  await page.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13 });
  await tap('Canvas/Login/Login');
  await tap('Canvas/Menu/Play');
  await tap('Canvas/Laptop');
  await tap('Canvas/Laptop Levels/Level 1');
  await tap('Canvas/Start');
  await where('HUD/Controls/TouchControls/Joystick', 30000);
  await sleep(1500);

  const frames = await page.evaluate('Module.gmFrames');
  const started = Date.now();
  await walkForward(2000);
  const counted = (await page.evaluate('Module.gmFrames')) - frames;
  figures.gameplay_fps = Math.round(counted / ((Date.now() - started) / 1000));
  figures.gameplay_median_frame_work_ms = await page.evaluate(`(() => {
    const w = Module.gmFrameWorkMs.slice(-${Math.max(1, counted)}).sort((a, b) => a - b);
    return Math.round(w[Math.floor(w.length / 2)] * 10) / 10; })()`);
  console.log('walked to the bench at', figures.gameplay_fps, 'frames a second,',
              figures.gameplay_median_frame_work_ms, 'ms of work a frame (median)');

  if (shots) writeFileSync(`${shots}/web-check-gameplay.png`, await page.screenshot());
  // Finished by skipping (the level's own steps are played by the native level scripts).
  await tap('HUD/Skip');
  await tap('HUD/SkipConfirm/Confirm');
  await tap('HUD/MissionComplete/Next');
  await sleep(1500);
  const before = (await dump()).store;
  if (!(before.UnlockedLevels1 >= 1)) throw new Error('the level did not count as finished: ' + JSON.stringify(before));
  await page.waitFor('Module.gmPersisted > 0', 10000, 'the data to reach IndexedDB');
  await sleep(1000);

  await page.send('Page.reload', {});
  await sleep(500);
  await page.waitFor('typeof Module !== "undefined" && Module.gmRunning === true && Module.gmFrames > 0', 60000, 'the game to start again');
  const after = (await dump()).store;
  for (const key of ['UnlockedLevels1', 'Coins', 'login', 'name'])
    if (after[key] !== before[key]) throw new Error(`after the reload ${key} is ${after[key]}, was ${before[key]}`);
  console.log('after the reload the progress is kept:', JSON.stringify({ UnlockedLevels1: after.UnlockedLevels1, Coins: after.Coins, name: after.name }));
  if (option('--level')) await watchLevel(option('--level'));
  await storedQualityOpensTheCanvas();
} catch (e) {
  failed = e;
}
if (shots) writeFileSync(`${shots}/web-check-last.png`, await page.screenshot());
await page.close();
server.close();
const errors = pageLog.filter((line) => /exception|error/i.test(line) && !/ad failed to load/i.test(line));
if (option('--figures')) writeFileSync(option('--figures'), JSON.stringify(figures, null, 2) + '\n');
if (failed || errors.length) {
  console.error('web check failed:', failed ? failed.message : 'errors in the page');
  console.error(pageLog.slice(-40).join('\n'));
  process.exit(1);
}
console.log(JSON.stringify(figures));
