# The browser build: the libraries come from scripts/web-libs.sh (built with
# emcc into VELLORA_WEB_PREFIX) and are linked by their paths, so emcc never
# reaches for a port of its own.
if(NOT VELLORA_WEB_PREFIX)
  message(FATAL_ERROR "VELLORA_WEB_PREFIX must name the folder that scripts/web-libs.sh filled")
endif()

function(vellora_web_lib name file)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${VELLORA_WEB_PREFIX}/include;${VELLORA_WEB_PREFIX}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${VELLORA_WEB_PREFIX}/lib/${file}")
endfunction()

# Link order: a library before the ones it needs.
vellora_web_lib(web::SDL2_image libSDL2_image.a)
vellora_web_lib(web::SDL2_ttf libSDL2_ttf.a)
vellora_web_lib(web::freetype libfreetype.a)
vellora_web_lib(web::mpg123 libmpg123.a)
vellora_web_lib(web::SDL2 libSDL2.a)
add_library(web::libs INTERFACE IMPORTED GLOBAL)
set_target_properties(web::libs PROPERTIES INTERFACE_LINK_LIBRARIES
  "web::SDL2_image;web::SDL2_ttf;web::freetype;web::mpg123;web::SDL2")

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${VELLORA_WEB_PREFIX}/include")
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# The game's own code is built for size: every byte of the wasm comes before
# the title, and the frames keep their pace (the per-frame work is small).
if(NOT DEFINED VELLORA_WEB_OPT)
  set(VELLORA_WEB_OPT -Os)
endif()
add_compile_options(${VELLORA_WEB_OPT})
# Link-time optimisation over the game's own code: it drops and merges more
# across files (the libraries are plain objects; it gains little there).
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  add_compile_options(-flto)
  add_link_options(-flto)
endif()

# C++ exceptions are on everywhere (the game and the libraries' callers rely
# on them), as WebAssembly exceptions: every engine the game runs in has them,
# and they cost far less code and time than exceptions emulated in JavaScript.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
