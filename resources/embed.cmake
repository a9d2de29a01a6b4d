# Writes the resource script IN as a C++ raw string literal into OUT, with
# each command name of the header IDS replaced by its number.
file(READ "${IN}" text)
file(STRINGS "${IDS}" definitions REGEX "^ *IDM_[A-Z_]+ = [0-9]+")
foreach(definition ${definitions})
  string(REGEX MATCH "(IDM_[A-Z_]+) = ([0-9]+)" _ "${definition}")
  string(REGEX REPLACE "([ \t])${CMAKE_MATCH_1}([ \t\r\n])" "\\1${CMAKE_MATCH_2}\\2" text "${text}")
endforeach()
if(text MATCHES "IDM_[A-Z_]+")
  message(FATAL_ERROR "velna.rc names a command that ${IDS} does not define: ${CMAKE_MATCH_0}")
endif()
file(WRITE "${OUT}" "R\"velna_rc(${text})velna_rc\"\n")
