// JavaScript helpers that SDL's Emscripten code calls without declaring them
// (resuming the audio context on the first touch, calling back from timers).
mergeInto(LibraryManager.library, {
  pimo_web_keep__deps: ["$autoResumeAudioContext", "$dynCall"],
  pimo_web_keep: function () {},
});
