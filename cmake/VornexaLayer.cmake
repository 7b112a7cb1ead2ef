# vx_layer_include_root(<target> <folder>)
# Gives the layer its own include root: a folder in the build tree that links to the layer's
# source folder alone. The layers link each other PUBLIC, downwards only, so a layer's sources
# find their own headers and those of the layers below it, and an include from a layer above
# fails to compile. (tools/check_layers.py says the same for every file, headers included.)
function(vx_layer_include_root target folder)
  set(root ${PROJECT_BINARY_DIR}/layers/${target})
  get_filename_component(name ${folder} NAME)
  if(NOT IS_SYMLINK ${root}/${name})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${folder} ${root}/${name} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
endfunction()

# vx_add_layer(<target> DIRS <dir>... [ROOT <folder>] [DEPS <targets>...])
# One static (PIC) library per layer; its sources are every .cpp under the given folders, so a
# new file joins its layer without touching the build files. ROOT is the layer's folder under
# src/ (by default the first of DIRS).
function(vx_add_layer target)
  cmake_parse_arguments(ARG "" "ROOT" "DIRS;DEPS;SOURCES" ${ARGN})
  set(sources ${ARG_SOURCES})
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(NOT ARG_ROOT)
    list(GET ARG_DIRS 0 ARG_ROOT)
  endif()
  add_library(${target} STATIC ${sources})
  vx_layer_include_root(${target} ${ARG_ROOT})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE vx_warnings)
endfunction()
