#include "Engine/Core/ContentStream.h"

#ifndef __EMSCRIPTEN__  // the web page's is in ContentStreamWeb.cpp
float ContentStream::Progress() { return 1.0f; }
#endif
