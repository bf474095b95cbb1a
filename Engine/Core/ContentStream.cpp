/*
 * Answers for builds with no web page to stream from: progress and need are complete at once, and
 * the other answers come from file-scope state that tests set through the Pretend calls.
 */
#include "Engine/Core/ContentStream.h"

#include <algorithm>

#ifndef __EMSCRIPTEN__  // the web page's is in ContentStreamWeb.cpp
float ContentStream::Progress() { return 1.0f; }
float ContentStream::Need(const std::vector<std::string>&, const std::string&) { return 1.0f; }
namespace {
std::optional<bool> pretended;
std::vector<std::string> onTheirWay;
int arrivals = 0;
}  // namespace
bool ContentStream::Everything() { return pretended.value_or(true); }
void ContentStream::PretendEverything(std::optional<bool> everything) { pretended = everything; }
bool ContentStream::Arriving(const std::string& path) {
  return std::find(onTheirWay.begin(), onTheirWay.end(), path) != onTheirWay.end();
}
int ContentStream::Arrivals() { return arrivals; }
void ContentStream::PretendArriving(std::vector<std::string> paths) { onTheirWay = std::move(paths); }
// The count moves even when the list was already empty.
void ContentStream::PretendArrived() {
  onTheirWay.clear();
  ++arrivals;
}
#endif
