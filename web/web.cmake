# The web build's side of the CMake project: the libraries come from the
# cache scripts/setup-web fills (Debian's sources compiled with emscripten),
# under the same target names the desktop gets from pkg-config, so the rest
# of the project is the same for both.

if(DEFINED ENV{PIMO_WEB_CACHE})
  set(_pimo_web_cache "$ENV{PIMO_WEB_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(_pimo_web_cache "$ENV{XDG_CACHE_HOME}/pimo-web")
else()
  set(_pimo_web_cache "$ENV{HOME}/.cache/pimo-web")
endif()
set(PIMO_WEB_PREFIX "${_pimo_web_cache}/prefix" CACHE PATH "Where scripts/setup-web put the web build's libraries")
if(NOT EXISTS "${PIMO_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${PIMO_WEB_PREFIX}: run scripts/setup-web first")
endif()
set(_lib "${PIMO_WEB_PREFIX}/lib")
set(_inc "${PIMO_WEB_PREFIX}/include")

# This emscripten's C++ library has coroutines under std::experimental only.
set(_compat "${CMAKE_SOURCE_DIR}/web/compat")
# Exceptions are caught as on the desktop (emscripten's default only aborts).
# Sequences hand control from one coroutine to the next with tail calls, which
# every browser of the last years runs.
set(_pimo_web_flags -fwasm-exceptions -mtail-call)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE "${_inc}/SDL2" "${_inc}")
target_link_libraries(PkgConfig::SDL2 INTERFACE "${_lib}/libSDL2.a")
target_compile_options(PkgConfig::SDL2 INTERFACE ${_pimo_web_flags} "SHELL:-isystem ${_compat}"
  -Wno-deprecated-experimental-coroutine)
target_link_options(PkgConfig::SDL2 INTERFACE ${_pimo_web_flags})

add_library(PkgConfig::CODECS INTERFACE IMPORTED)
target_include_directories(PkgConfig::CODECS INTERFACE "${_inc}")
target_link_libraries(PkgConfig::CODECS INTERFACE
  "${_lib}/libSDL2_ttf.a" "${_lib}/libharfbuzz.a" "${_lib}/libfreetype.a"
  "${_lib}/libpng16.a" "${_lib}/libwebp.a" "${_lib}/libvorbisfile.a" "${_lib}/libvorbis.a" "${_lib}/libogg.a"
  "${_lib}/libz.a")

# Header-only JSON, copied into the cache from Debian's package by setup-web.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${_inc}")
add_library(Threads::Threads INTERFACE IMPORTED)

# Libraries the desktop loads by name are linked in here: the names are only
# for the log.
set(PIMO_SDL2_TTF_SONAME "SDL2_ttf (linked in)")
set(PIMO_OPENCC_SONAME "")
set(SDL2_TTF_INCLUDE_DIRS "${_inc}/SDL2")

# emcc links with wasm-ld, which knows --whole-archive (CMake's Emscripten
# platform does not say so).
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

