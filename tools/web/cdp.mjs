// A small client of the Chrome DevTools protocol over a WebSocket (node 20
// with --experimental-websocket): starts headless Chromium on a profile
// folder, opens a page and lets a check evaluate, tap and wait.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, existsSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function launchChromium({ width = 1280, height = 720, log = () => {} } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'gm-chromium-'));
  // WebGL on the CPU (SwiftShader) unless GM_CHROMIUM_GL names other flags.
  const gl = (process.env.GM_CHROMIUM_GL ?? '--enable-unsafe-swiftshader --use-angle=swiftshader').split(' ').filter(Boolean);
  const chrome = spawn('chromium', [
    '--headless=new', '--no-sandbox', '--no-first-run', '--disable-gpu-sandbox', ...gl, '--ignore-gpu-blocklist',
    `--window-size=${width},${height}`,
    '--remote-debugging-port=0', `--user-data-dir=${profile}`, 'about:blank',
  ], { stdio: ['ignore', 'ignore', 'pipe'] });
  chrome.stderr.on('data', () => {});
  const portFile = join(profile, 'DevToolsActivePort');
  for (let i = 0; i < 200 && !existsSync(portFile); ++i) await sleep(50);
  if (!existsSync(portFile)) throw new Error('Chromium did not start');
  const port = readFileSync(portFile, 'utf8').split('\n')[0];
  const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
  const page = targets.find((t) => t.type === 'page');
  const browser = new Page(page.webSocketDebuggerUrl, log);
  await browser.open();
  browser.close = async () => {
    browser.socket.close();
    chrome.kill();
    await sleep(200);
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

class Page {
  constructor(url, log) {
    this.url = url;
    this.log = log;
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
  }
  open() {
    this.socket = new WebSocket(this.url);
    this.socket.onmessage = (event) => {
      const message = JSON.parse(event.data);
      if (message.id && this.waiting.has(message.id)) {
        const { resolve, reject } = this.waiting.get(message.id);
        this.waiting.delete(message.id);
        if (message.error) reject(new Error(message.error.message));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of this.listeners) listener(message);
      }
    };
    return new Promise((resolve, reject) => {
      this.socket.onopen = resolve;
      this.socket.onerror = reject;
    });
  }
  send(method, params = {}) {
    const id = this.nextId++;
    this.socket.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject }));
  }
  on(method, handler) {
    this.listeners.push((m) => { if (m.method === method) handler(m.params); });
  }
  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (result.exceptionDetails) throw new Error(`${expression}: ${result.exceptionDetails.exception?.description ?? result.exceptionDetails.text}`);
    return result.result.value;
  }
  async waitFor(expression, timeoutMs, what) {
    const end = Date.now() + timeoutMs;
    while (Date.now() < end) {
      if (await this.evaluate(expression)) return;
      await sleep(100);
    }
    throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
  }
  // One finger down and up at a CSS pixel of the page.
  async tap(x, y) {
    const point = [{ x, y, id: 1 }];
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
    await sleep(80);
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }
}
