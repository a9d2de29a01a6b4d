# Writes the resource script IN into OUT as a C++ string literal in CP932,
# with each name of the headers IDS (menu commands IDM_*, dialog controls
# IDC_*) replaced by its number. The conversion is made here, by iconv, so
# that the program converts nothing when it starts, and a text without a
# CP932 form stops the build.
file(READ "${IN}" text)
foreach(header ${IDS})
  file(STRINGS "${header}" definitions REGEX "^ *ID[MC]_[A-Z0-9_]+ = [0-9]+")
  foreach(definition ${definitions})
    string(REGEX MATCH "(ID[MC]_[A-Z0-9_]+) = ([0-9]+)" _ "${definition}")
    string(REGEX REPLACE "([ \t])${CMAKE_MATCH_1}([ \t\r\n])" "\\1${CMAKE_MATCH_2}\\2" text "${text}")
  endforeach()
endforeach()
if(text MATCHES "ID[MC]_[A-Z0-9_]+")
  message(FATAL_ERROR "velna.rc names an identifier that ${IDS} does not define: ${CMAKE_MATCH_0}")
endif()
file(WRITE "${OUT}.utf8" "${text}")
execute_process(COMMAND iconv -f UTF-8 -t CP932 "${OUT}.utf8"
                OUTPUT_FILE "${OUT}.cp932" RESULT_VARIABLE converted)
if(NOT converted EQUAL 0)
  message(FATAL_ERROR "velna.rc has text without a CP932 form")
endif()
# Every byte as an escape, 32 to a line: the source stays ASCII.
file(READ "${OUT}.cp932" bytes HEX)
string(LENGTH "${bytes}" length)
set(literal "")
foreach(at RANGE 0 ${length} 64)
  string(SUBSTRING "${bytes}" ${at} 64 chunk)
  if(chunk STREQUAL "")
    break()
  endif()
  string(REGEX REPLACE "(..)" "\\\\x\\1" chunk "${chunk}")
  string(APPEND literal "\"${chunk}\"\n")
endforeach()
file(WRITE "${OUT}" "${literal}")
file(REMOVE "${OUT}.utf8" "${OUT}.cp932")
