# Writes OUTPUT: a C++ source holding the SIZE bytes of INPUT as NAMESPACE::NAME,
# declared with QUALIFIER (const or nothing).
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR actual "${hex_length} / 2")
if(NOT actual EQUAL SIZE)
  message(FATAL_ERROR "${INPUT} holds ${actual} bytes; the program reads ${SIZE}")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}
"// Generated from ${INPUT}; do not edit.\n#include <cstdint>\n\nnamespace ${NAMESPACE} {\nextern ${QUALIFIER} std::uint8_t ${NAME}[${SIZE}];\n${QUALIFIER} std::uint8_t ${NAME}[${SIZE}] = {\n${bytes}};\n}  // namespace ${NAMESPACE}\n")
