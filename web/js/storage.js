// The data folder (/data) in IndexedDB, and one game per data folder.
//
// Every change under /data is written to IndexedDB right after the frame
// that made it, in one transaction: a save the game finished is stored
// whole, and one it had not finished is not there at all.

/**
 * @typedef {{ok: boolean, reason: string, syncs: number, restored: number, pendingSync: boolean, waiters?: ((ok: boolean) => void)[]}} StorageState
 */

export class DataFolder {
  /**
   * @param {any} FS emscripten's file system
   * @param {any} IDBFS its IndexedDB back end
   * @param {StorageState} state pimo.storage, for tests and tools
   * @param {(reason: string, kind: "full"|"refused"|"gone") => void} onLost progress can no longer be kept
   */
  constructor(FS, IDBFS, state, onLost) {
    this.FS = FS;
    this.IDBFS = IDBFS;
    this.state = state;
    this.onLost = onLost;
    this.syncing = false;
    this.again = false;
    this.scheduled = false;
    this.dirty = false;
    /** @type {() => boolean} whether this tab holds the folder */
    this.mayWrite = () => true;
  }

  /** Whether everything the game wrote is in IndexedDB (or can never be). */
  settled() {
    return !this.state.ok || (!this.scheduled && !this.syncing && !this.state.pendingSync);
  }

  /**
   * @param {unknown} why
   * @param {"open"|"write"} when at the start, or while playing
   */
  lost(why, when = "open") {
    this.state.ok = false;
    this.state.reason = String(why);
    const full = /quota|space|full/i.test(String(why));
    this.onLost(String(why), full ? "full" : when === "open" ? "refused" : "gone");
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
        else this.followDatabase();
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
      // Another tab has the folder now: what this one holds is older than
      // what that one saves, and is never written over it.
      if (!this.mayWrite()) {
        this.dirty = true;
        st.pendingSync = false;
        return resolve(false);
      }
      if (this.syncing) {
        this.again = true;
        st.waiters = (st.waiters || []).concat(resolve);
        return;
      }
      this.syncing = true;
      this.dirty = false;
      st.pendingSync = true;
      this.write((err) => {
        this.syncing = false;
        st.syncs++;
        if (err) this.lost(err && (err.message || err.name || err.errno || err), "write");
        const waiters = st.waiters || [];
        st.waiters = [];
        if (this.again && !err) {
          this.again = false;
          this.sync().then((ok) => waiters.forEach((w) => w(ok)));
        } else {
          this.again = false;
          st.pendingSync = false;
          waiters.forEach((w) => w(!err));
        }
        resolve(!err);
      });
    });
  }

  /**
   * One write of the folder. When it fails because the database went away
   * under the game (the browser or the player cleared the site's data), the
   * database is opened again and the whole folder, still in memory, written
   * back to it; only when that fails too is the write lost.
   * @param {(err: any) => void} done
   */
  write(done) {
    this.FS.syncfs(false, (err) => {
      if (!err) return done(null);
      console.warn("pimo: a save did not reach IndexedDB (" + describe(err) + "); opening it again");
      this.forgetDatabase();
      this.FS.syncfs(false, (again) => {
        if (!again) this.state.restored++;
        done(again || null);
      });
    });
  }

  /** The next write opens the database afresh. */
  forgetDatabase() {
    const db = this.IDBFS.dbs && this.IDBFS.dbs["/data"];
    if (!db) return;
    delete this.IDBFS.dbs["/data"];
    try {
      db.close();
    } catch {
      // already closed
    }
  }

  /**
   * Notices the database going away: closed by the browser (its data
   * cleared) or asked to make way for a deletion. The connection is dropped
   * at once, so that the deletion goes through and the next save writes the
   * whole folder into a new database.
   */
  followDatabase() {
    const db = this.IDBFS.dbs && this.IDBFS.dbs["/data"];
    if (!db || db.pimoFollowed) return;
    db.pimoFollowed = true;
    const gone = () => {
      if (this.IDBFS.dbs["/data"] !== db) return;
      this.forgetDatabase();
      this.changed();
    };
    db.addEventListener("close", gone);
    db.addEventListener("versionchange", gone);
  }

  /** Something under /data changed (the game says so, or the page wrote there): stored right after this frame. */
  changed() {
    if (this.scheduled || !this.state.ok) return;
    this.scheduled = true;
    this.state.pendingSync = true;
    setTimeout(() => {
      this.scheduled = false;
      this.sync();
    }, 0);
  }
}

/** @param {any} err */
const describe = (err) => String((err && (err.name || err.message)) || err);

// One game per data folder, as on the desktop: a second tab (or window, or
// the home-screen app) of the same site would save its own copy of the
// progress over the first one's. The tab the player is looking at holds the
// folder: a hidden tab lets it go once it has saved (the browser may freeze
// it, and a frozen tab must not keep a new one out), and takes it back when
// it is shown again -- or, if another tab has it meanwhile, hands over.
const LOCK = "pimo-data-folder";

export class DataLock {
  constructor() {
    this.held = false;
    /** @type {(() => void) | undefined} */
    this.release = undefined;
    /** @type {Promise<boolean> | undefined} */
    this.waiting = undefined;
  }

  /**
   * Takes the folder if no other tab has it; with `wait`, once the other tab
   * lets it go (closed, hidden, or killed).
   * @param {{wait?: boolean}} [how]
   * @returns {Promise<boolean>}
   */
  take({ wait = false } = {}) {
    if (this.held) return Promise.resolve(true);
    if (!navigator.locks) return Promise.resolve((this.held = true)); // too old to have two tabs fight over it
    if (this.waiting) return wait ? this.waiting : Promise.resolve(false);
    const got = new Promise((resolve) => {
      navigator.locks
        .request(LOCK, wait ? {} : { ifAvailable: true }, (lock) => {
          this.waiting = undefined;
          if (!lock) return resolve(false);
          this.held = true;
          resolve(true);
          return new Promise((r) => (this.release = () => r(undefined)));
        })
        .catch(() => {
          this.waiting = undefined;
          resolve((this.held = true));
        });
    });
    if (wait) this.waiting = got;
    return got;
  }

  /** Lets the folder go, for another tab to take. */
  letGo() {
    if (!this.held || !this.release) return;
    this.held = false;
    const r = this.release;
    this.release = undefined;
    r();
  }
}
