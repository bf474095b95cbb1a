// The data folder (/data) in IndexedDB, and one game per data folder.
//
// Every change under /data is written to IndexedDB right after the frame
// that made it, in one transaction: a save the game finished is stored
// whole, and one it had not finished is not there at all.

/**
 * @typedef {{ok: boolean, reason: string, syncs: number, pendingSync: boolean, waiters?: ((ok: boolean) => void)[]}} StorageState
 */

export class DataFolder {
  /**
   * @param {any} FS emscripten's file system
   * @param {any} IDBFS its IndexedDB back end
   * @param {StorageState} state pimo.storage, for tests and tools
   * @param {(reason: string) => void} onLost progress can no longer be kept
   */
  constructor(FS, IDBFS, state, onLost) {
    this.FS = FS;
    this.IDBFS = IDBFS;
    this.state = state;
    this.onLost = onLost;
    this.syncing = false;
    this.again = false;
    this.scheduled = false;
  }

  /** @param {unknown} why */
  lost(why) {
    this.state.ok = false;
    this.state.reason = String(why);
    this.onLost(String(why));
  }

  /** Mounts /data and reads it back from IndexedDB; never holds the game up for long. */
  mount() {
    return new Promise((resolve) => {
      this.FS.mkdir("/data");
      try {
        if (typeof indexedDB === "undefined" || !indexedDB) throw new Error("IndexedDB is not available");
        this.FS.mount(this.IDBFS, {}, "/data");
      } catch (e) {
        this.lost(e.message || e);
        return resolve(undefined);
      }
      let done = false;
      const finish = () => {
        if (done) return;
        done = true;
        resolve(undefined);
      };
      // A browser that never answers (some private modes) must not hold the game up.
      const timer = setTimeout(() => {
        if (!done) this.lost("IndexedDB did not answer");
        finish();
      }, 5000);
      this.FS.syncfs(true, (err) => {
        clearTimeout(timer);
        if (err) this.lost(err.message || err.name || err);
        finish();
      });
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    });
  }

  /** Writes /data to IndexedDB now; resolves with whether it was stored. @returns {Promise<boolean>} */
  sync() {
    return new Promise((resolve) => {
      const st = this.state;
      if (!st.ok) return resolve(false);
      if (this.syncing) {
        this.again = true;
        st.waiters = (st.waiters || []).concat(resolve);
        return;
      }
      this.syncing = true;
      st.pendingSync = true;
      this.FS.syncfs(false, (err) => {
        this.syncing = false;
        st.syncs++;
        if (err) this.lost(err && (err.message || err.name || err.errno || err));
        const waiters = st.waiters || [];
        st.waiters = [];
        if (this.again) {
          this.again = false;
          this.sync().then((ok) => waiters.forEach((w) => w(ok)));
        } else {
          st.pendingSync = false;
          waiters.forEach((w) => w(!err));
        }
        resolve(!err);
      });
    });
  }

  /** Something under /data changed: stored right after this frame. */
  changed() {
    if (this.scheduled || !this.state.ok) return;
    this.scheduled = true;
    this.state.pendingSync = true;
    setTimeout(() => {
      this.scheduled = false;
      this.sync();
    }, 0);
  }

  /**
   * Calls back on every change under /data, and with the path of every
   * progress file the game exports and every picture of the parents' page.
   * @param {(path: string) => void} onExported
   */
  watch(onExported) {
    const FS = this.FS;
    const under = (p) => typeof p === "string" && (p === "/data" || p.startsWith("/data/"));
    const exported = (p) =>
      /^\/data\/(profiles\/\d+\/)?pimo-progress-(?!chosen)[^/]*\.json$/.test(p) || /^\/data\/pimo-parents-[^/]*\.png$/.test(p);
    const self = this;
    const close = FS.close;
    FS.close = function (stream) {
      const wrote = stream && under(stream.path) && (stream.flags & 3) !== 0;
      const path = stream && stream.path;
      const r = close.apply(this, arguments);
      if (wrote) self.changed();
      if (wrote && exported(path)) setTimeout(() => onExported(path), 0);
      return r;
    };
    const rename = FS.rename;
    FS.rename = function (from, to) {
      const r = rename.apply(this, arguments);
      if (exported(to)) setTimeout(() => onExported(to), 0);
      return r;
    };
    for (const name of ["rename", "unlink", "rmdir", "mkdir", "symlink"]) {
      const f = FS[name];
      FS[name] = function (a, b) {
        const r = f.apply(this, arguments);
        if (under(a) || under(b)) self.changed();
        return r;
      };
    }
  }
}

// One game per data folder, as on the desktop: a second tab (or window) of
// the same site would save its own copy of the progress over the first
// one's. The lock is held for the page's whole life and let go by the
// browser when the page goes.
/** @returns {Promise<boolean>} */
export function holdDataLock() {
  if (!navigator.locks) return Promise.resolve(true); // too old to have two tabs fight over it
  return new Promise((resolve) => {
    navigator.locks
      .request("pimo-data-folder", { ifAvailable: true }, (lock) => {
        resolve(!!lock);
        return lock ? new Promise(() => {}) : undefined;
      })
      .catch(() => resolve(true));
  });
}

// Waits for the other tab to let the data folder go (closed, reloaded
// elsewhere, or killed) and holds it from then on.
export function waitDataLock() {
  return new Promise((resolve) => {
    navigator.locks
      .request("pimo-data-folder", () => {
        resolve(undefined);
        return new Promise(() => {});
      })
      .catch(() => resolve(undefined));
  });
}
