// The page's side of the service worker (sw.js): registered at once, so the
// page's own downloads pass through it and are kept; an update waiting from
// an earlier visit takes over at the start of the game; and once a round
// has started, whatever the worker still lacks is filled in, a file at a
// time.

const supported = () => "serviceWorker" in navigator && location.protocol !== "file:";

/**
 * Registers the worker. Resolves true when the page is about to reload into
 * a newer version that was waiting.
 * @returns {Promise<boolean>}
 */
export async function startWorker() {
  if (!supported()) return false;
  let reg;
  try {
    reg = await navigator.serviceWorker.register("sw.js");
  } catch (e) {
    console.warn("pimo: no offline play: " + e.message);
    return false;
  }
  return takeOverIfWaiting(reg);
}

/**
 * A newer version installed on an earlier visit takes over now, while
 * nothing of the game runs yet: the page reloads into it.
 * @param {ServiceWorkerRegistration | undefined} reg
 */
export async function takeOverIfWaiting(reg) {
  if (!reg || !reg.waiting || !navigator.serviceWorker.controller) return false;
  const changed = new Promise((resolve) => {
    navigator.serviceWorker.addEventListener("controllerchange", () => resolve(true), { once: true });
    setTimeout(() => resolve(false), 5000);
  });
  console.log("pimo: a newer version of the game takes over");
  reg.waiting.postMessage({ type: "take-over" });
  if (!(await changed)) {
    console.warn("pimo: the newer version did not take over; playing on with this one");
    return false;
  }
  location.reload();
  return true;
}

/** Takes over if a newer version waits; for the page coming back to the title. */
export async function updateIfWaiting() {
  if (!supported()) return false;
  return takeOverIfWaiting(await navigator.serviceWorker.getRegistration());
}

/**
 * @param {ServiceWorker} worker
 * @param {object} msg
 * @returns {Promise<any>}
 */
function ask(worker, msg) {
  return new Promise((resolve, reject) => {
    const ch = new MessageChannel();
    const timer = setTimeout(() => reject(new Error("the service worker did not answer")), 120000);
    ch.port1.onmessage = (e) => {
      clearTimeout(timer);
      resolve(e.data);
    };
    worker.postMessage(msg, [ch.port2]);
  });
}

/**
 * Has the worker fill in what it lacks, one file after another. Resolves
 * true once it has everything.
 * @returns {Promise<boolean>}
 */
export async function fillOffline() {
  if (!supported()) return false;
  const reg = await navigator.serviceWorker.ready;
  const worker = reg.active;
  if (!worker) return false;
  const { missing } = await ask(worker, { type: "missing" });
  for (const key of missing) {
    const r = await ask(worker, { type: "fill", key, url: location.href });
    if (!r.ok) {
      console.warn("pimo: not kept for offline play yet: " + key + ": " + r.error);
      return false;
    }
  }
  return true;
}
