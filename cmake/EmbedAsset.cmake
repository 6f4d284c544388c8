# embed_asset(TARGET NAME FILE NAMESPACE SIZE [WRITABLE] [INT32]): compiles
# FILE into TARGET as the array NAMESPACE::NAME, regenerated when FILE
# changes. The build stops when the file does not hold exactly SIZE bytes.
# The array holds bytes, or with INT32 little-endian signed 32-bit words; it
# is constant unless WRITABLE (data the program prepares in place).
function(embed_asset target name file namespace size)
  set(qualifier const)
  set(element uint8)
  foreach(option ${ARGN})
    if(option STREQUAL "WRITABLE")
      set(qualifier "")
    elseif(option STREQUAL "INT32")
      set(element int32)
    endif()
  endforeach()
  set(source ${CMAKE_SOURCE_DIR}/${file})
  set(output ${CMAKE_BINARY_DIR}/embedded/${name}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${source} -DOUTPUT=${output}
            -DNAME=${name} -DNAMESPACE=${namespace} -DSIZE=${size} -DQUALIFIER=${qualifier}
            -DELEMENT=${element}
            -P ${CMAKE_SOURCE_DIR}/cmake/WriteEmbeddedAsset.cmake
    DEPENDS ${source} ${CMAKE_SOURCE_DIR}/cmake/WriteEmbeddedAsset.cmake
    COMMENT "Embedding ${file}")
  target_sources(${target} PRIVATE ${output})
endfunction()
