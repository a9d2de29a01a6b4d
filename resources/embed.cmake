# Writes the resource script IN as a C++ raw string literal into OUT.
file(READ "${IN}" text)
file(WRITE "${OUT}" "R\"velna_rc(${text})velna_rc\"\n")
