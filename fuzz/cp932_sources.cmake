# The program's sources for a compiler without -fexec-charset=CP932 (clang):
# cp932_literals copies each UTF-8 source and header into VELNA_CP932_ROOT
# with the CP932 bytes of its literals written as escapes, so the one UTF-8
# source stays the only text and the compiled strings match GCC's.
set(VELNA_CP932_ROOT ${PROJECT_BINARY_DIR}/cp932)
add_executable(velna_cp932_literals ${PROJECT_SOURCE_DIR}/fuzz/tools/cp932_literals.cpp)

# Sets `out` to the converted copies of the given sources.
function(velna_cp932_sources out)
  set(converted)
  foreach(source ${ARGN})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    set(copy ${VELNA_CP932_ROOT}/${relative})
    get_filename_component(copy_dir ${copy} DIRECTORY)
    add_custom_command(OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${copy_dir}
      COMMAND velna_cp932_literals ${source} ${copy}
      DEPENDS velna_cp932_literals ${source}
      COMMENT "CP932 literals of ${relative}")
    list(APPEND converted ${copy})
  endforeach()
  set(${out} ${converted} PARENT_SCOPE)
endfunction()

# The program's headers, converted, so that every include of them finds the
# converted copy first.
list(TRANSFORM VELNA_APP_DIRS APPEND /*.h OUTPUT_VARIABLE VELNA_APP_HEADER_GLOBS)
file(GLOB VELNA_APP_HEADERS CONFIGURE_DEPENDS ${VELNA_APP_HEADER_GLOBS})
velna_cp932_sources(VELNA_APP_HEADERS_CP932 ${VELNA_APP_HEADERS})
