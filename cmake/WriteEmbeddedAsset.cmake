# Writes OUTPUT: a C++ source holding the SIZE bytes of INPUT as the array
# NAMESPACE::NAME of ELEMENT (uint8, or int32 from little-endian words),
# declared with QUALIFIER (const or nothing).
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR actual "${hex_length} / 2")
if(NOT actual EQUAL SIZE)
  message(FATAL_ERROR "${INPUT} holds ${actual} bytes; the program reads ${SIZE}")
endif()
if(ELEMENT STREQUAL "int32")
  math(EXPR count "${SIZE} / 4")
  set(type "std::int32_t")
  string(REGEX REPLACE "(..)(..)(..)(..)" "static_cast<std::int32_t>(0x\\4\\3\\2\\1u)," values "${hex}")
  string(REGEX REPLACE "((static_cast<std::int32_t>\\(0x........u\\),){4})" "\\1\n" values "${values}")
else()
  set(count ${SIZE})
  set(type "std::uint8_t")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," values "${hex}")
  string(REGEX REPLACE "((0x..,){16})" "\\1\n" values "${values}")
endif()
file(WRITE ${OUTPUT}
"// Generated from ${INPUT}; do not edit.\n#include <cstdint>\n\nnamespace ${NAMESPACE} {\nextern ${QUALIFIER} ${type} ${NAME}[${count}];\n${QUALIFIER} ${type} ${NAME}[${count}] = {\n${values}};\n}  // namespace ${NAMESPACE}\n")
