# The web page: link options of the game, its content packages, and the
# static folder `cmake --install` makes (index.html, the game's JavaScript and
# WebAssembly, the packages, the manifest, icons and the service worker).

target_link_options(pimo PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  -sINVOKE_RUN=0
  -lidbfs.js
  # JavaScript that SDL's audio and timers call but do not ask for.
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library.js"
  "-sEXPORTED_FUNCTIONS=[_main,_pimo_command,_pimo_page_hidden,_pimo_page_shown,_pimo_back,_pimo_touch_hits,_pimo_data_home,_pimo_resource_requests,_pimo_frame_times]"
  "-sEXPORTED_RUNTIME_METHODS=[ccall,cwrap,FS,UTF8ToString,callMain]")

# Content packages by need: the title's first, then the map, each screen's
# art and each stage's pictures and voices (see web/pack.py for the format and the split).
file(GLOB_RECURSE PIMO_WEB_CONTENT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Resources/*)
# The code's own texts decide which glyphs the interface faces keep.
file(GLOB_RECURSE PIMO_WEB_TEXTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Script/*.cpp ${CMAKE_SOURCE_DIR}/Script/*.h
     ${CMAKE_SOURCE_DIR}/App/*.cpp)
file(GLOB PIMO_WEB_PAGE_JS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/js/*.js)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(PIMO_WEB_PACKAGES ${CMAKE_BINARY_DIR}/packages)
add_custom_command(
  OUTPUT ${PIMO_WEB_PACKAGES}/packages.json
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/web/pack.py ${CMAKE_SOURCE_DIR}/Resources ${PIMO_WEB_PACKAGES}
          ${CMAKE_SOURCE_DIR}/web/title-files.txt ${CMAKE_SOURCE_DIR}/Script ${CMAKE_SOURCE_DIR}/App
  DEPENDS ${CMAKE_SOURCE_DIR}/web/pack.py ${CMAKE_SOURCE_DIR}/web/title-files.txt ${CMAKE_SOURCE_DIR}/web/need-files.txt
          ${PIMO_WEB_CONTENT}
          ${PIMO_WEB_TEXTS}
  COMMENT "Packing the content for the web")
set_property(TARGET pimo APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/library.js)
add_custom_target(pimo_web_packages ALL DEPENDS ${PIMO_WEB_PACKAGES}/packages.json)

# The page's own files: the service worker learns every file's digest, so a
# new build fetches only what changed.
set(PIMO_WEB_OUT ${CMAKE_BINARY_DIR}/site)
add_custom_command(
  OUTPUT ${PIMO_WEB_OUT}/sw.js
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/web/site.py ${CMAKE_SOURCE_DIR}/web ${PIMO_WEB_OUT}
          $<TARGET_FILE_DIR:pimo> ${PIMO_WEB_PACKAGES} ${PROJECT_VERSION}
  DEPENDS pimo pimo_web_packages ${CMAKE_SOURCE_DIR}/web/site.py ${CMAKE_SOURCE_DIR}/web/index.html
          ${PIMO_WEB_PAGE_JS} ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest
          ${CMAKE_SOURCE_DIR}/web/icon.svg
          ${CMAKE_SOURCE_DIR}/web/icon-maskable-512.png ${CMAKE_SOURCE_DIR}/web/screenshot-title.webp
          ${CMAKE_SOURCE_DIR}/web/screenshot-map.webp
          ${PIMO_WEB_PACKAGES}/packages.json
  COMMENT "Putting the web page together")
add_custom_target(pimo_web_site ALL DEPENDS ${PIMO_WEB_OUT}/sw.js)

install(DIRECTORY ${PIMO_WEB_OUT}/ DESTINATION .)
