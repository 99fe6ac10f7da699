# The browser build (emscripten): the header-only libraries come from the host's
# include folder one by one (never the whole folder, which would bring the host's
# C library), GoogleTest is built from the host's sources, and the system
# libraries are emscripten's own ports.
set(GM_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-include")
file(MAKE_DIRECTORY "${GM_HOST_HEADERS}")
foreach(header nlohmann glm CLI stb tiny_gltf.h)
  if(NOT EXISTS "/usr/include/${header}")
    message(FATAL_ERROR "/usr/include/${header} is missing: run scripts/setup")
  endif()
  file(CREATE_LINK "/usr/include/${header}" "${GM_HOST_HEADERS}/${header}" SYMBOLIC)
endforeach()

add_library(gm_host_headers INTERFACE)
target_include_directories(gm_host_headers SYSTEM INTERFACE "${GM_HOST_HEADERS}" "${GM_HOST_HEADERS}/stb")
# The libraries' own names, so the targets below read as on the desktop.
add_library(nlohmann_json::nlohmann_json ALIAS gm_host_headers)
add_library(glm::glm ALIAS gm_host_headers)
add_library(CLI11::CLI11 ALIAS gm_host_headers)
add_library(gm_no_threads INTERFACE)  # single-threaded: std::mutex and call_once are no-ops
add_library(Threads::Threads ALIAS gm_no_threads)

# The engine relies on exceptions; emscripten ignores them unless asked, at
# compile and at link time alike.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)

set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
# GoogleTest's sources are not ours to keep warning-free.
foreach(target gtest gtest_main gmock gmock_main)
  target_compile_options(${target} PRIVATE -w)
endforeach()

# Programs under node read and write the real file system (content, temp folders).
set(GM_NODE_LINK_OPTIONS -sNODERAWFS=1 -sEXIT_RUNTIME=1)

# Warnings clang has and g++ does not, relaxed for the web build only: EM_ASM's
# JavaScript names its arguments $0, $1, ...; routines that start themselves
# again after a wait look like endless recursion to clang 14; the game keeps
# fields its authored data names even where no code reads them yet.
function(gm_relax_web_warnings)
  target_compile_options(gm_warnings INTERFACE -Wno-dollar-in-identifier-extension -Wno-infinite-recursion
                         -Wno-unused-private-field)
endfunction()

# Navigation in the page: the npm WebAssembly build of Recast/Detour (tools/web/package.json,
# installed by scripts/setup-web), loaded beside the game's module.
set(GM_NAV_MODULE_DIR "${CMAKE_SOURCE_DIR}/tools/web/node_modules/@recast-navigation/wasm/dist")
set(GM_NAV_MODULE_FILES "${GM_NAV_MODULE_DIR}/recast-navigation.wasm.js" "${GM_NAV_MODULE_DIR}/recast-navigation.wasm.wasm")
foreach(file ${GM_NAV_MODULE_FILES})
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "${file} is missing: run scripts/setup-web")
  endif()
endforeach()
# Test programs under node load it from where npm put it.
set(GM_NAV_MODULE_LOCATION "${CMAKE_BINARY_DIR}/nav-module-location.js")
file(WRITE "${GM_NAV_MODULE_LOCATION}" "Module.gmNavModuleFolder = '${GM_NAV_MODULE_DIR}';\n")
