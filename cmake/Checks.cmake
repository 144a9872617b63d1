# Checks that the layers hold (docs/layers.md).
#
# Every header compiles on its own: `check_headers` builds one translation unit per header that
# includes nothing else, against the library the header belongs to. scripts/test runs it.
#   velmor_header_check(<name> <library> <folder>... [EXCLUDE <regex>])
function(velmor_header_check name library)
  cmake_parse_arguments(arg "" "EXCLUDE" "" ${ARGN})
  set(units)
  foreach(dir ${arg_UNPARSED_ARGUMENTS})
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${dir}/*.h)
    foreach(header ${headers})
      if(arg_EXCLUDE AND header MATCHES "${arg_EXCLUDE}")
        continue()
      endif()
      set(unit ${PROJECT_BINARY_DIR}/header-check/${header}.cpp)
      file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${header}\"\n" @ONLY)
      list(APPEND units ${unit})
    endforeach()
  endforeach()
  add_library(${name} OBJECT EXCLUDE_FROM_ALL ${units})
  target_link_libraries(${name} PRIVATE ${library})
  if(NOT TARGET check_headers)
    add_custom_target(check_headers)
  endif()
  add_dependencies(check_headers ${name})
endfunction()

# A library links on its own: a program with all of its objects (not only those something uses)
# and only the libraries it declares, so a call from the base into the screen, or from the world
# into the phone, is a link error in every build.
function(velmor_layer_check library)
  add_executable(layer_check_${library} ${PROJECT_SOURCE_DIR}/cmake/LayerCheck.cpp)
  target_link_libraries(layer_check_${library} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
endfunction()
