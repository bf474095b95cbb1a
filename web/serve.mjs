// A static server for the web page on 127.0.0.1, with the content types the
// page needs (WebAssembly must be served as application/wasm to stream) and
// the Brotli or gzip copy beside a file (FILE.br, FILE.gz) sent in its place
// with Content-Encoding when the browser takes it.
//
//   node web/serve.mjs DIR [PORT]      (PORT 0 = any free one; prints the URL)
import { createServer } from "node:http";
import { createReadStream, statSync } from "node:fs";
import { extname, join, normalize, resolve, sep } from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".pkg": "application/octet-stream",
};
// Names with their content's digest never change content: cached for good.
const HASHED = /-[0-9a-f]{12}\.(pkg|wasm|js)$/;

/** @param {string} file */
function statFile(file) {
  try {
    const st = statSync(file);
    return st.isFile() ? st : null;
  } catch {
    return null;
  }
}

/**
 * @param {string} dir
 * @param {number} [port]
 * @param {string} [host]
 * @param {{onRequest?: (path: string, req: import("node:http").IncomingMessage) => (void | Promise<void>),
 *   pace?: (path: string) => import("node:stream").Transform}} [hooks]
 *   onRequest sees every request's path first and may hold it back (tests);
 *   pace gives a stream each body passes through (a slow link, benchmarks;
 *   a body cut short for a while, tests)
 */
export function serve(dir, port = 0, host = "127.0.0.1", hooks = {}) {
  const root = resolve(dir);
  const server = createServer(async (req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, "http://x").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (hooks.onRequest) await hooks.onRequest(path, req);
    let file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) {
      res.writeHead(403).end();
      return;
    }
    let st = statSync(file, { throwIfNoEntry: false });
    if (st && st.isDirectory()) file = join(file, "index.html");
    st = statFile(file);
    if (!st) {
      res.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
      return;
    }
    const headers = {
      "Content-Type": TYPES[extname(file)] || "application/octet-stream",
      "Cache-Control": HASHED.test(file) ? "public, max-age=31536000, immutable" : "no-cache",
      Vary: "Accept-Encoding",
    };
    const accepts = String(req.headers["accept-encoding"] || "");
    for (const [enc, ext] of [["br", ".br"], ["gzip", ".gz"]]) {
      if (!new RegExp(`\\b${enc}\\b`).test(accepts)) continue;
      const packed = statFile(file + ext);
      if (!packed) continue;
      file += ext;
      st = packed;
      headers["Content-Encoding"] = enc;
      break;
    }
    headers["Content-Length"] = st.size;
    res.writeHead(200, headers);
    if (req.method === "HEAD") res.end();
    else if (hooks.pace) createReadStream(file).pipe(hooks.pace(path)).pipe(res);
    else createReadStream(file).pipe(res);
  });
  return new Promise((ok, fail) => {
    server.once("error", fail);
    server.listen(port, host, () => ok(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const dir = process.argv[2] || ".";
  const port = Number(process.argv[3] || 8080);
  const server = await serve(dir, port);
  console.log(`Serving ${dir} on http://127.0.0.1:${server.address().port}/`);
}
