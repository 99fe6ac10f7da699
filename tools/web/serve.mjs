// Serves the built page from a folder on the loopback address. A file with a
// ".gz" twin is sent compressed (Content-Encoding: gzip), as a web host would.
//
//   node tools/web/serve.mjs build/web/src/app [PORT]
import { createServer } from 'node:http';
import { existsSync, statSync, createReadStream } from 'node:fs';
import { join, normalize, extname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
};

export function serve(folder, port) {
  const root = resolve(folder);
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = normalize(join(root, path === '/' ? '/gearmonger.html' : path));
    // Nothing outside the folder, whatever the address says.
    if (!file.startsWith(root + '/') || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end('not found');
      return;
    }
    const headers = { 'Content-Type': types[extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-cache' };
    const gzipped = file + '.gz';
    const sendGzip = existsSync(gzipped) && /\bgzip\b/.test(request.headers['accept-encoding'] ?? '');
    if (sendGzip) headers['Content-Encoding'] = 'gzip';
    response.writeHead(200, headers);
    createReadStream(sendGzip ? gzipped : file).pipe(response);
  });
  return new Promise((done) => server.listen(port, '127.0.0.1', () => done(server)));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder = 'build/web/src/app', port = '8080'] = process.argv.slice(2);
  const server = await serve(folder, Number(port));
  console.log(`Gearmonger is served at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops it)`);
}
