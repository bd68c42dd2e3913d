# The browser build (emcmake cmake): the libraries come from the prefix
# scripts/web/libs.sh builds from Debian's sources, as imported targets
# named as the desktop's find_package calls name them. Each is passed to
# the link by path: "-lSDL2" on an emcc link line would switch on emcc's
# own SDL port, which downloads.
#
#   emcmake cmake -S . -B build-web -DSTAGESTRIKE_WEB_PREFIX=<prefix>
#
# scripts/web.sh build does this, and builds the prefix first.

set(STAGESTRIKE_WEB_PREFIX "" CACHE PATH
  "The browser build's libraries (include/, lib/, include-links/), from scripts/web/libs.sh")
if(NOT STAGESTRIKE_WEB_PREFIX OR NOT EXISTS "${STAGESTRIKE_WEB_PREFIX}/lib/libSDL2.a"
   OR NOT EXISTS "${STAGESTRIKE_WEB_PREFIX}/include-links")
  message(FATAL_ERROR "STAGESTRIKE_WEB_PREFIX='${STAGESTRIKE_WEB_PREFIX}' holds no browser libraries: "
    "scripts/web.sh build makes them and passes their folder")
endif()
set(web_include "${STAGESTRIKE_WEB_PREFIX}/include")
set(web_lib "${STAGESTRIKE_WEB_PREFIX}/lib")
set(web_links "${STAGESTRIKE_WEB_PREFIX}/include-links")

# web_library(TARGET FILE [INCLUDE_DIR] [DEPENDS target...])
function(web_library target file)
  cmake_parse_arguments(arg "" "INCLUDE_DIR" "DEPENDS" ${ARGN})
  if(NOT EXISTS "${web_lib}/${file}")
    message(FATAL_ERROR "${web_lib}/${file} is missing: the library cache is incomplete")
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${web_lib}/${file}")
  if(arg_INCLUDE_DIR)
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDE_DIR}")
  endif()
  if(arg_DEPENDS)
    set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${arg_DEPENDS}")
  endif()
endfunction()

web_library(SQLite::SQLite3 libsqlite3.a INCLUDE_DIR "${web_include}")
web_library(box2d::box2d libbox2d.a INCLUDE_DIR "${web_include}")
web_library(stagestrike_web_freetype libfreetype.a INCLUDE_DIR "${web_include}/freetype2")
web_library(SDL2::SDL2 libSDL2.a INCLUDE_DIR "${web_include}/SDL2")
# emcc puts its own SDL 1 headers (sysroot/include/SDL) on the system path
# before any -isystem: SDL 2's folder must come as -I to be found first.
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_NO_SYSTEM ON)
web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a DEPENDS "SDL2::SDL2;stagestrike_web_freetype")
web_library(SDL2_image::SDL2_image libSDL2_image.a DEPENDS SDL2::SDL2)
web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a DEPENDS SDL2::SDL2)

# Header-only libraries, through a folder of links to just their headers.
foreach(target IN ITEMS fmt::fmt glm::glm tomlplusplus::tomlplusplus nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_links}")
endforeach()
set_target_properties(fmt::fmt PROPERTIES INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)

# OpenGL ES 3.0 is WebGL 2, from emcc's own library.
add_library(stagestrike_web_gles INTERFACE)
target_link_options(stagestrike_web_gles INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1)
set(STAGESTRIKE_GLES stagestrike_web_gles)

# No -pthread anywhere: the page needs no SharedArrayBuffer.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-O2")
# emcc's optimising link runs its JavaScript tools, which need Debian's acorn.
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND}" -E env NODE_PATH=/usr/share/nodejs)

# Both builds read the assets at /assets: the page from its preloaded data
# file, the node build from files embedded in it.
set(STAGESTRIKE_ASSETS_DIR_VALUE "/assets")
set(web_font "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")

# Links the web executables after the desktop targets exist: called from
# CMakeLists.txt once stagestrike_main is defined.
function(stagestrike_web_executables)
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
  file(GLOB_RECURSE web_platform_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/web/*.cpp)
  set(fetch_option "")
  foreach(source IN LISTS web_platform_sources)
    file(STRINGS "${source}" fetch_lines REGEX "#include <emscripten/fetch.h>")
    if(fetch_lines)
      set(fetch_option -sFETCH=1)
    endif()
  endforeach()

  # The headless runner under node: `node --no-experimental-fetch
  # stagestrike_node.js --quiet demo --seed 7` prints the demo's table.
  add_executable(stagestrike_node ${PROJECT_SOURCE_DIR}/src/main/main.cpp)
  target_link_libraries(stagestrike_node PRIVATE stagestrike_main CLI11::CLI11)
  target_link_options(stagestrike_node PRIVATE -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sNODERAWFS=0
    ${fetch_option} "SHELL:--embed-file ${PROJECT_SOURCE_DIR}/assets@/assets")
  set_target_properties(stagestrike_node PROPERTIES LINK_DEPENDS "${asset_files}")

  # The page: stagestrike.js, .wasm and .data, started by the shell through
  # createStageStrike(). The font is preloaded at /fonts, and the module
  # tells the game where through the environment before main runs.
  # cmake/web-library-funcs.txt names the JavaScript helpers SDL's audio
  # calls (emcc adds them only for its own SDL port) and the environment
  # the font's path goes in; read from a file, as CMake cannot pass their
  # "$" through a Ninja link line.
  set(page_main ${PROJECT_SOURCE_DIR}/src/web/PageMain.cpp)
  if(NOT EXISTS ${page_main} OR NOT TARGET stagestrike_web)
    message(STATUS "src/web/ has no PageMain.cpp yet: the page (stagestrike_page) is not built")
    return()
  endif()
  add_executable(stagestrike_page ${page_main})
  target_link_libraries(stagestrike_page PRIVATE stagestrike_web)
  set_target_properties(stagestrike_page PROPERTIES OUTPUT_NAME stagestrike
    LINK_DEPENDS
    "${asset_files};${PROJECT_SOURCE_DIR}/cmake/web-page-env.js;${PROJECT_SOURCE_DIR}/cmake/web-library-funcs.txt")
  target_link_options(stagestrike_page PRIVATE -sENVIRONMENT=web -sMODULARIZE=1
    -sEXPORT_NAME=createStageStrike -lidbfs.js ${fetch_option}
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/cmake/web-library-funcs.txt"
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/cmake/web-page-env.js"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${web_font}@/fonts/DejaVuSans.ttf")
endfunction()
