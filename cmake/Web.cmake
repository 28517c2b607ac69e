# The browser build (emcmake cmake ... -DDRAWGUARD_WEB_DEPS=<prefix>): the
# engine, the SDK and the game compiled to WebAssembly with the libraries of
# scripts/build-web-libs, into one page (drawguard.html with its .js, .wasm
# and the preloaded .data of assets and font). Tests, benchmarks, tools and
# the desktop commands stay native.
if(NOT DRAWGUARD_WEB_DEPS OR NOT EXISTS "${DRAWGUARD_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "DRAWGUARD_WEB_DEPS must name the prefix of scripts/build-web-libs (no libSDL2.a in "
                      "\"${DRAWGUARD_WEB_DEPS}\")")
endif()
set(WEB_DEPS ${DRAWGUARD_WEB_DEPS})

# Header-only libraries come from the machine's own packages; only their
# folders are put on the path, never /usr/include as a whole.
set(WEB_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${WEB_HEADERS})
foreach(dir nlohmann glm fmt stb)
  if(NOT EXISTS ${WEB_HEADERS}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${WEB_HEADERS}/${dir} SYMBOLIC)
  endif()
endforeach()

set(DRAWGUARD_WARNINGS -Wall -Wextra -Werror)
# Exceptions on: the code reports faults with them. No threads (-pthread
# would need cross-origin isolation on every page that serves the game).
set(WEB_COMPILE -fexceptions -O2)

add_library(web_deps INTERFACE)
target_include_directories(web_deps SYSTEM INTERFACE ${WEB_HEADERS} ${WEB_DEPS}/include ${WEB_DEPS}/include/SDL2
  ${WEB_DEPS}/include/bullet ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/include)
target_compile_definitions(web_deps INTERFACE FMT_HEADER_ONLY GLM_FORCE_XYZW_ONLY
  DRAWGUARD_ASSET_DIR="/assets" DRAWGUARD_FONT_FILE="/fonts/DejaVuSans.ttf")
target_compile_options(web_deps INTERFACE ${WEB_COMPILE})
target_link_libraries(web_deps INTERFACE
  ${WEB_DEPS}/lib/libSDL2_ttf.a ${WEB_DEPS}/lib/libSDL2_mixer.a ${WEB_DEPS}/lib/libfreetype.a
  ${WEB_DEPS}/lib/libSDL2.a ${WEB_DEPS}/lib/libBulletDynamics.a ${WEB_DEPS}/lib/libBulletCollision.a
  ${WEB_DEPS}/lib/libLinearMath.a ${WEB_DEPS}/lib/libbox2d.a ${WEB_DEPS}/lib/libsqlite3.a)

# Everything of the engine but the libcurl HTTP client: the browser's
# (http_client_fetch.cpp) takes its place.
file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "/engine/net/http_client\\.cpp$")
add_library(engine STATIC ${ENGINE_SOURCES})
target_include_directories(engine PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_options(engine PRIVATE ${DRAWGUARD_WARNINGS})
target_link_libraries(engine PUBLIC web_deps)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS src/*.cpp)
add_library(game STATIC ${GAME_SOURCES})
target_include_directories(game PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
target_compile_options(game PRIVATE ${DRAWGUARD_WARNINGS})
target_link_libraries(game PUBLIC engine)

# The native plugin's classes: the desktop's, with the browser's answers
# where they differ (platform/web).
file(GLOB_RECURSE PLUGIN_SOURCES CONFIGURE_DEPENDS platform/desktop/*.cpp)
add_library(web_plugin STATIC ${PLUGIN_SOURCES})
target_include_directories(web_plugin PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_options(web_plugin PRIVATE ${DRAWGUARD_WARNINGS})
target_link_libraries(web_plugin PUBLIC engine)

add_executable(drawguard app/web_main.cpp app/focus_messages.cpp)
set_target_properties(drawguard PROPERTIES SUFFIX ".html")
target_include_directories(drawguard PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/app)
target_compile_options(drawguard PRIVATE ${DRAWGUARD_WARNINGS})
# Whole archives: components and plugin classes register themselves from
# static initialisers. (CMake's WHOLE_ARCHIVE feature does not know this
# linker; wasm-ld takes the flags themselves.)
target_link_libraries(drawguard PRIVATE -Wl,--whole-archive game web_plugin engine -Wl,--no-whole-archive web_deps)
set(WEB_PAGE ${CMAKE_CURRENT_SOURCE_DIR}/platform/web)
target_link_options(drawguard PRIVATE -fexceptions -O2 -sMINIFY_HTML=0
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFETCH=1 -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web
  # SDL2's own JavaScript calls these without declaring them (a file: the
  # names start with "$", which the build tools' shells would expand).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WEB_PAGE}/library_funcs.json
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']" "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  --shell-file ${WEB_PAGE}/shell.html --pre-js ${WEB_PAGE}/storage.js
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/assets@/assets"
  "SHELL:--exclude-file *.py"
  "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/fonts/DejaVuSans.ttf")
set_property(TARGET drawguard APPEND PROPERTY LINK_DEPENDS ${WEB_PAGE}/shell.html ${WEB_PAGE}/storage.js)
