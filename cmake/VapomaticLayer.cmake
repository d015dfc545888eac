# One folder, one library target, its dependencies declared:
#
#   vapomatic_layer(<folder> SOURCES <files...> DEPENDS <targets...>)
#
# makes the static library vapomatic_<folder>. Its headers are included as
# "<folder>/name.hpp" by the folder itself and by every target that links
# it, and by nothing else: the repository root is on no include path. Each
# layer gets an include directory of its own in the build tree that holds a
# single link, <folder> -> the source folder, so that an include pointing up
# or sideways (a target that does not link that layer) does not compile.
function(vapomatic_layer folder)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;DEPENDS")
  set(target vapomatic_${folder})
  add_library(${target} STATIC ${ARG_SOURCES})

  set(root ${PROJECT_BINARY_DIR}/layers/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)

  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  set_target_properties(${target} PROPERTIES
    CXX_STANDARD 20 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF
    POSITION_INDEPENDENT_CODE ON)
  target_compile_options(${target} PRIVATE ${VAPOMATIC_WARNINGS})
endfunction()
