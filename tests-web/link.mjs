// A phone's link for the local server: every request waits a round trip,
// and all bodies share one throttled line, as they do on a phone.
import { Transform } from "node:stream";

/** @param {{mbps: number, rttMs: number}} link */
export function phoneLink({ mbps, rttMs }) {
  const bytesPerMs = (mbps * 1e6) / 8 / 1000;
  let freeAt = 0; // when the line has sent what it was given so far
  const link = {
    bytes: 0,
    /** @type {[number, number][]} when (epoch ms) the line had sent how many bytes */
    log: [[0, 0]],
    down: false, // the network gone: requests are dropped
    onRequest: async (path, req) => {
      if (link.down) {
        req.socket.destroy();
        return new Promise(() => {});
      }
      await new Promise((r) => setTimeout(r, rttMs));
    },
    pace: () =>
      new Transform({
        transform(chunk, _enc, done) {
          const now = performance.now();
          freeAt = Math.max(now, freeAt) + chunk.length / bytesPerMs;
          link.bytes += chunk.length;
          link.log.push([Date.now() + freeAt - now, link.bytes]);
          setTimeout(() => done(null, chunk), freeAt - now);
        },
      }),
  };
  return link;
}

export const LINKS = {
  "4G-like (9 Mbps, 40 ms)": { mbps: 9, rttMs: 40, cpu: 1 },
  "Lighthouse's mobile (1.6 Mbps, 150 ms, CPU 4x)": { mbps: 1.6, rttMs: 150, cpu: 4 },
};
