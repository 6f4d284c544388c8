# embed_asset(NAME FILE NAMESPACE SIZE [WRITABLE]): compiles FILE into the byte
# array NAMESPACE::NAME[SIZE], constant unless WRITABLE (data the program
# prepares in place), regenerated when FILE changes. The build stops when the
# file does not hold exactly SIZE bytes.
function(embed_asset name file namespace size)
  set(qualifier "const")
  if(ARGV4 STREQUAL "WRITABLE")
    set(qualifier "")
  endif()
  set(source ${CMAKE_SOURCE_DIR}/${file})
  set(output ${CMAKE_BINARY_DIR}/embedded/${name}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${source} -DOUTPUT=${output}
            -DNAME=${name} -DNAMESPACE=${namespace} -DSIZE=${size} -DQUALIFIER=${qualifier}
            -P ${CMAKE_SOURCE_DIR}/cmake/WriteEmbeddedAsset.cmake
    DEPENDS ${source} ${CMAKE_SOURCE_DIR}/cmake/WriteEmbeddedAsset.cmake
    COMMENT "Embedding ${file}")
  set(EMBEDDED_ASSET_SOURCES ${EMBEDDED_ASSET_SOURCES} ${output} PARENT_SCOPE)
endfunction()
