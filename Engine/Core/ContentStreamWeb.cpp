// The web page (web/js/content.js) keeps Module.pimoContent up to date as
// the packages arrive and are unpacked, and fetches first what the game
// says it needs.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "Engine/Core/ContentStream.h"

namespace {
// Without the page's object the content counts as complete, so the answer is 1.
EM_JS(double, PageContentProgress, (), {
  var c = Module["pimoContent"];
  return c ? c.progress : 1;
});
EM_JS(double, PageContentNeed, (const char* json), {
  var c = Module["pimoContent"];
  return c && c.need ? c.need(UTF8ToString(json)) : 1;
});
// The page's answer may be any JavaScript value; it is turned into 1 or 0 to fit the int return.
EM_JS(int, PageContentArriving, (const char* path), {
  var c = Module["pimoContent"];
  return c && c.arriving ? (c.arriving(UTF8ToString(path)) ? 1 : 0) : 0;
});
EM_JS(int, PageContentEverything, (), {
  var c = Module["pimoContent"];
  return c ? (c.everything ? 1 : 0) : 1;
});
EM_JS(int, PageContentArrivals, (), {
  var c = Module["pimoContent"];
  return c && c.arrived ? c.arrived : 0;
});

// Complete() tests for 1.0 or more, so a page value of 1.2 becomes exactly 1 and -0.5 becomes 0.
float Clamp(double p) { return p >= 1 ? 1.0f : p <= 0 ? 0.0f : static_cast<float>(p); }
}  // namespace

float ContentStream::Progress() { return Clamp(PageContentProgress()); }

float ContentStream::Need(const std::vector<std::string>& paths, const std::string& scene) {
  // Two key and value pairs make a JSON object, such as {"files":["a"],"scene":"b"}. The string is
  // named so that its c_str() stays valid through the call.
  const std::string ask = nlohmann::json{{"files", paths}, {"scene", scene}}.dump();
  return Clamp(PageContentNeed(ask.c_str()));
}

bool ContentStream::Everything() { return PageContentEverything() != 0; }

bool ContentStream::Arriving(const std::string& path) { return PageContentArriving(path.c_str()) != 0; }

int ContentStream::Arrivals() { return PageContentArrivals(); }
#endif
