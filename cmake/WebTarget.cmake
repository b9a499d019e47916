# The browser build of the game: vellora.js, vellora.wasm and vellora.data
# (the assets) beside the page, the web app manifest, the icons and the
# service worker, all in one folder that can be served as static files.
set(VELLORA_SITE_DIR ${CMAKE_BINARY_DIR}/site)

# Assets the title does not need: they leave vellora.data for a second
# package, vellora-late.data with its loader vellora-late.js, which the page
# fetches once the title shows (web/late.js). The songs start as it lands;
# the board list waits for its sheet and font; of the effects only the
# button click is needed at the title. The licence texts go with
# them: the game never reads them.
set(VELLORA_LATE_ASSETS
  media/zadudivo_awards_44k_48kbps_mono.mp3
  media/zadudivo_ingame_44k_48kbps_mono.mp3
  media/zadudivo_title_44k_48kbps_mono.mp3
  media/applause_44k_64kbps_mono.mp3
  media/tahdah_44k_64kbps_mono.mp3
  media/camera_44k_64kbps_mono.mp3
  media/jump_44k_64kbps_mono.mp3
  media/badmove_44k_64kbps_mono.mp3
  media/question_44k_64kbps_mono.mp3
  media/victory_44k_64kbps_mono.mp3
  images/layoutsheet.png
  fonts/RobotoCondensed-Regular.ttf
  fonts/RobotoCondensed-LICENSE.txt
  fonts/Barthowheel-OFL.txt)
# The banners of the more-games screen and the house interstitials.
file(GLOB VELLORA_LATE_BANNERS RELATIVE ${CMAKE_SOURCE_DIR}/assets CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/promo/hads/*_400x150.jpg)
list(APPEND VELLORA_LATE_ASSETS ${VELLORA_LATE_BANNERS})
set(VELLORA_LATE_PRELOADS)
set(VELLORA_LATE_FILES)
foreach(asset ${VELLORA_LATE_ASSETS})
  list(APPEND VELLORA_LATE_PRELOADS ${CMAKE_SOURCE_DIR}/assets/${asset}@/assets/${asset})
  list(APPEND VELLORA_LATE_FILES ${CMAKE_SOURCE_DIR}/assets/${asset})
  target_link_options(vellora PRIVATE "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/${asset}")
endforeach()
set_target_properties(vellora PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELLORA_SITE_DIR} SUFFIX ".js")
# -O2 rather than -Os or -Oz: those came out no smaller once gzipped.
# WebGL 1 only: SDL's renderer asks for OpenGL ES 2, which is WebGL 1, and
# allowing WebGL 2 would only add the bindings of its calls.
target_link_options(vellora PRIVATE
  -O2
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sMIN_WEBGL_VERSION=1
  -sMAX_WEBGL_VERSION=1
  -sMINIFY_HTML=0
  -sEXIT_RUNTIME=0
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "-sEXPORTED_FUNCTIONS=[\"_main\",\"_malloc\",\"_free\"]"
  "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"IDBFS\",\"allocateUTF8\",\"UTF8ToString\",\"addRunDependency\",\"removeRunDependency\"]"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"js_keep_runtime\"]"
  --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js
  --js-library ${CMAKE_SOURCE_DIR}/web/library.js
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/late.js"
  --preload-file ${CMAKE_SOURCE_DIR}/assets@/assets)
set_property(TARGET vellora APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js ${CMAKE_SOURCE_DIR}/web/library.js
  ${CMAKE_SOURCE_DIR}/web/late.js)
file(GLOB_RECURSE VELLORA_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET vellora APPEND PROPERTY LINK_DEPENDS ${VELLORA_ASSET_FILES})

# The page, manifest and icons are copied; the service worker is written with
# the list of files to keep and a cache name that changes with their contents.
file(GLOB VELLORA_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/site/*)
# A changed page or worker script makes a new site too (the copy runs after the link).
set_property(TARGET vellora APPEND PROPERTY LINK_DEPENDS ${VELLORA_PAGE_FILES} ${CMAKE_SOURCE_DIR}/web/make_service_worker.py)
add_custom_command(TARGET vellora POST_BUILD
  COMMAND python3 ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py vellora-late.data --no-node
          --preload ${VELLORA_LATE_PRELOADS} --js-output=vellora-late.js
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/web/site ${VELLORA_SITE_DIR}
  COMMAND python3 ${CMAKE_SOURCE_DIR}/web/make_service_worker.py ${VELLORA_SITE_DIR}
  WORKING_DIRECTORY ${VELLORA_SITE_DIR}
  VERBATIM)

# A debug build checks every memory access and keeps function names.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  target_link_options(vellora PRIVATE -g2 -sASSERTIONS=2 -sSAFE_HEAP=1 -sSTACK_OVERFLOW_CHECK=2)
endif()
