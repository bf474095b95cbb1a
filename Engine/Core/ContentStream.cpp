#include "Engine/Core/ContentStream.h"

#ifndef __EMSCRIPTEN__  // the web page's is in ContentStreamWeb.cpp
float ContentStream::Progress() { return 1.0f; }
float ContentStream::Need(const std::vector<std::string>&, const std::string&) { return 1.0f; }
bool ContentStream::Everything() { return true; }
bool ContentStream::Arriving(const std::string&) { return false; }
#endif
