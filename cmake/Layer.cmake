# layer_library(NAME ROOT FOLDER...): a static library of every .cpp in the
# FOLDERs under ROOT, which exports ROOT as its one include directory. A layer
# root holds only that layer's folders, so a target sees the headers of the
# layers it links and of no other, whatever path an #include spells from it.
function(layer_library name root)
  set(sources "")
  foreach(folder ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${root}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${root})
endfunction()
