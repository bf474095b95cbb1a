#include "Engine/Core/ContentStream.h"

#ifndef __EMSCRIPTEN__  // the web page's is in ContentStreamWeb.cpp
float ContentStream::Progress() { return 1.0f; }
float ContentStream::Need(const std::vector<std::string>&, const std::string&) { return 1.0f; }
namespace {
std::optional<bool> pretended;
}
bool ContentStream::Everything() { return pretended.value_or(true); }
void ContentStream::PretendEverything(std::optional<bool> everything) { pretended = everything; }
bool ContentStream::Arriving(const std::string&) { return false; }
#endif
