// The page's life as the game expects it: hidden and shown, sound after the
// first touch, no scrolling or zooming over the game, and the browser's back
// as the game's back key.

/**
 * @param {{call: (name: string) => void, audio: () => AudioContext | undefined, sync: () => void,
 *   onShown?: () => void}} game
 */
export function followPageLife(game) {
  let hidden = false;
  let unlocked = false;
  const hide = () => {
    if (hidden) return;
    hidden = true;
    game.call("pimo_page_hidden");
    game.sync();
    const a = game.audio();
    if (a && a.state === "running") a.suspend();
  };
  const show = () => {
    if (!hidden) return;
    hidden = false;
    if (unlocked) {
      const a = game.audio();
      if (a && a.state === "suspended") a.resume();
    }
    game.call("pimo_page_shown");
    game.onShown?.();
  };
  document.addEventListener("visibilitychange", () => (document.hidden ? hide() : show()));
  window.addEventListener("pagehide", hide);
  window.addEventListener("pageshow", () => !document.hidden && show());

  // Sound may start only after a touch: the first one (on the title) starts it.
  const TOUCHES = ["pointerdown", "touchend", "mousedown", "keydown"];
  const unlock = () => {
    const a = game.audio();
    if (!a) return;
    if (a.state !== "running") a.resume().catch(() => {});
    unlocked = true;
    for (const t of TOUCHES) window.removeEventListener(t, unlock, true);
  };
  for (const t of TOUCHES) window.addEventListener(t, unlock, true);

  // No scrolling, zooming, selecting or context menu over the game.
  const stop = (e) => e.preventDefault();
  document.addEventListener("touchmove", stop, { passive: false });
  document.addEventListener("gesturestart", stop, { passive: false });
  document.addEventListener("dblclick", stop, { passive: false });
  document.addEventListener("contextmenu", stop);
  document.addEventListener("selectstart", stop);
  document.addEventListener("wheel", (e) => e.ctrlKey && e.preventDefault(), { passive: false });

  return { unlocked: () => unlocked };
}

/**
 * The browser's back is the game's back key: one history entry stays ahead.
 * When the game itself would close (back on the title), the page goes back
 * past that entry to wherever the player came from.
 * @param {() => void} back
 * @param {() => void} beforeLeaving
 * @returns {() => void} leave
 */
export function backIsBackKey(back, beforeLeaving) {
  history.replaceState({ pimo: "base" }, "");
  history.pushState({ pimo: "game" }, "");
  let leaving = false;
  window.addEventListener("popstate", () => {
    if (leaving) return;
    back();
    history.pushState({ pimo: "game" }, "");
  });
  return () => {
    beforeLeaving();
    leaving = true;
    history.go(-2);
    // Still here after a moment: nothing to go back to. The game plays on.
    setTimeout(() => {
      leaving = false;
      if (history.state && history.state.pimo === "base") history.pushState({ pimo: "game" }, "");
    }, 500);
  };
}
