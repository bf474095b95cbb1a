// Typing a name on a phone or tablet: the device shows its keyboard only for
// a focused text field. A tap on the profile editor's name focuses a hidden
// one (inside the tap, as the browser requires), and what is typed there
// goes to the game as typed text; the game keeps the name.

const NAME = "ProfEdit.NameBack";
// The field always holds this one character: an erase from the keyboard
// then shows as a shorter value, even where the keyboard sends no key for it.
const KEEP = "\u200b";

/**
 * @param {{running: boolean}} pimo
 * @param {() => any} module the emscripten module, once it runs
 * @returns {HTMLInputElement}
 */
export function typeOnScreen(pimo, module) {
  const field = document.createElement("input");
  field.type = "text";
  field.autocomplete = "off";
  field.setAttribute("autocapitalize", "off");
  field.setAttribute("autocorrect", "off");
  field.spellcheck = false;
  field.enterKeyHint = "done";
  field.setAttribute("aria-hidden", "true");
  // 16 px keeps a phone from zooming into it; out of sight, never in the way.
  field.style.cssText = "position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;font-size:16px;border:0;padding:0;pointer-events:none";
  field.value = KEEP;
  document.body.appendChild(field);
  const M = () => module();
  const type = (text) => M().ccall("pimo_type", null, ["string"], [text]);

  const onName = (t) => {
    if (!pimo.running) return false;
    const r = M().canvas.getBoundingClientRect();
    return !!M().ccall("pimo_touch_hits", "number", ["string", "number", "number"], [NAME, (t.clientX - r.left) / r.width, (t.clientY - r.top) / r.height]);
  };
  window.addEventListener(
    "touchend",
    (e) => {
      const t = e.changedTouches && e.changedTouches[0];
      if (t && onName(t)) field.focus({ preventScroll: true });
      else if (document.activeElement === field) field.blur();
    },
    true,
  );

  let composing = false;
  const take = () => {
    const v = field.value;
    if (v === KEEP) return;
    if (!v.startsWith(KEEP)) {
      // The kept character was erased: one letter back.
      type("\b" + v.replace(KEEP, ""));
    } else {
      type(v.slice(KEEP.length));
    }
    field.value = KEEP;
  };
  field.addEventListener("compositionstart", () => (composing = true));
  field.addEventListener("compositionend", () => {
    composing = false;
    take();
  });
  field.addEventListener("input", () => !composing && take());
  field.addEventListener("keydown", (e) => {
    // The game hears the keyboard's Enter and erase through these, not twice.
    if (e.key === "Enter") {
      field.blur();
      type("\n");
    }
    e.stopPropagation();
  });
  field.addEventListener("keyup", (e) => e.stopPropagation());
  field.addEventListener("keypress", (e) => e.stopPropagation());
  return field;
}
