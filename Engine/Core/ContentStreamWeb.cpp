// The web page (web/pimo-web.js) keeps Module.pimoContent up to date as the
// streamed packages arrive and are unpacked.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "Engine/Core/ContentStream.h"

namespace {
EM_JS(double, PageContentProgress, (), {
  var c = Module["pimoContent"];
  return c ? c.progress : 1;
});
}  // namespace

float ContentStream::Progress() {
  const double p = PageContentProgress();
  return p >= 1 ? 1.0f : p <= 0 ? 0.0f : static_cast<float>(p);
}
#endif
