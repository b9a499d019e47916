# The browser build of the game: vellora.js, vellora.wasm and vellora.data
# (the assets) beside the page, the web app manifest, the icons and the
# service worker, all in one folder that can be served as static files.
set(VELLORA_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set_target_properties(vellora PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELLORA_SITE_DIR} SUFFIX ".js")
target_link_options(vellora PRIVATE
  -O2
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sMIN_WEBGL_VERSION=1
  -sMAX_WEBGL_VERSION=2
  -sMINIFY_HTML=0
  -sEXIT_RUNTIME=0
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "-sEXPORTED_FUNCTIONS=[\"_main\",\"_malloc\",\"_free\"]"
  "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"IDBFS\",\"allocateUTF8\",\"UTF8ToString\",\"addRunDependency\",\"removeRunDependency\"]"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"js_keep_runtime\"]"
  --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js
  --js-library ${CMAKE_SOURCE_DIR}/web/library.js
  --preload-file ${CMAKE_SOURCE_DIR}/assets@/assets)
set_property(TARGET vellora APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js ${CMAKE_SOURCE_DIR}/web/library.js)
file(GLOB_RECURSE VELLORA_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET vellora APPEND PROPERTY LINK_DEPENDS ${VELLORA_ASSET_FILES})

# The page, manifest and icons are copied; the service worker is written with
# the list of files to keep and a cache name that changes with their contents.
file(GLOB VELLORA_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/site/*)
# A changed page or worker script makes a new site too (the copy runs after the link).
set_property(TARGET vellora APPEND PROPERTY LINK_DEPENDS ${VELLORA_PAGE_FILES} ${CMAKE_SOURCE_DIR}/web/make_service_worker.py)
add_custom_command(TARGET vellora POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/web/site ${VELLORA_SITE_DIR}
  COMMAND python3 ${CMAKE_SOURCE_DIR}/web/make_service_worker.py ${VELLORA_SITE_DIR}
  VERBATIM)

# A debug build checks every memory access and keeps function names.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  target_link_options(vellora PRIVATE -g2 -sASSERTIONS=2 -sSAFE_HEAP=1 -sSTACK_OVERFLOW_CHECK=2)
endif()
