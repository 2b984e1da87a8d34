# The library's layers and the one library they make.
#
# qv_layer(<target> <folders> [<lower layer>])
#   One layer of the library, built from every .cpp of its folders under src/ (subfolders
#   of one layer that are layers of their own are left out) into the archive
#   <target>_layer. <target> itself is what the rest of the build links: the archive
#   (and those below it) in a static build, the shared library in a shared one, so a
#   program never holds two copies of a layer.
# pellux_library()
#   The library Pellux::Pellux from the objects of every layer, static or shared
#   (BUILD_SHARED_LIBS), compiled once for both the layers and the library.
# qv_link_whole(<target>)
#   Links a program that plug-ins bind to.
set(QV_LAYER_TARGETS "" CACHE INTERNAL "")

function(qv_layer_sources out folders)
  set(sources "")
  foreach(folder IN LISTS folders)
    file(GLOB found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp")
    # The program's entry point is not part of any library.
    list(FILTER found EXCLUDE REGEX "/src/app/main\\.cpp$")
    list(APPEND sources ${found})
    if(folder STREQUAL "platform")
      file(GLOB_RECURSE backend CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/platform/backends/*.cpp")
      list(APPEND sources ${backend})
    endif()
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(qv_layer target folders)
  qv_layer_sources(sources "${folders}")
  set(layer ${target}_layer)
  if(NOT sources)
    # A layer with no units yet is an interface so that the ones above still link.
    add_library(${layer} INTERFACE)
    target_include_directories(${layer} INTERFACE ${QV_INCLUDE_DIRS})
    if(ARGC GREATER 2)
      target_link_libraries(${layer} INTERFACE ${ARGV2}_layer)
    endif()
  else()
    add_library(${layer} STATIC ${sources})
    target_include_directories(${layer} PUBLIC ${QV_INCLUDE_DIRS})
    if(ARGC GREATER 2)
      target_link_libraries(${layer} PUBLIC ${ARGV2}_layer)
    endif()
    set(QV_LAYER_TARGETS ${QV_LAYER_TARGETS} ${layer} CACHE INTERNAL "")
  endif()
  add_library(${target} INTERFACE)
  if(BUILD_SHARED_LIBS)
    target_link_libraries(${target} INTERFACE pellux_library)
  else()
    target_link_libraries(${target} INTERFACE ${layer})
  endif()
endfunction()

function(pellux_library)
  set(objects "")
  foreach(layer IN LISTS QV_LAYER_TARGETS)
    list(APPEND objects "$<TARGET_OBJECTS:${layer}>")
  endforeach()
  # BUILD_SHARED_LIBS picks the kind.
  add_library(pellux_library ${objects})
  add_library(Pellux::Pellux ALIAS pellux_library)
  set_target_properties(pellux_library PROPERTIES
    OUTPUT_NAME pellux EXPORT_NAME Pellux
    VERSION ${PROJECT_VERSION} SOVERSION ${PELLUX_SOVERSION})
  foreach(dir IN LISTS QV_INCLUDE_DIRS)
    target_include_directories(pellux_library PUBLIC "$<BUILD_INTERFACE:${dir}>")
  endforeach()
  # The headers include each other by layer folder ("controls/..."); a program includes the
  # one header <pellux/pellux.h>, or any header by its layer folder.
  target_include_directories(pellux_library PUBLIC "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/pellux>"
                                                   "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>")
  # The system libraries the layers use: private to a shared library, carried along by a
  # static one.
  target_link_libraries(pellux_library PRIVATE ${PELLUX_SYSTEM_LIBRARIES})
  # The layers' archives are built first; their objects are the library's.
  add_dependencies(pellux_library ${QV_LAYER_TARGETS})
endfunction()

# Links every layer whole into an executable and exports its symbols for plug-ins, so a
# plug-in loaded with dlopen binds to the program's one copy of each class and singleton.
# The archives go in whole ahead of the objects; the ordinary link that follows brings
# their own dependencies and adds nothing twice. With a shared library the layers are in
# it already and only the program's own archives go in whole.
function(qv_link_whole target)
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  set(archives "")
  if(NOT BUILD_SHARED_LIBS)
    foreach(layer IN LISTS QV_LAYER_TARGETS)
      list(APPEND archives "$<TARGET_FILE:${layer}>")
    endforeach()
  endif()
  foreach(archive IN LISTS QV_PROGRAM_ARCHIVES)
    list(APPEND archives "$<TARGET_FILE:${archive}>")
  endforeach()
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${archives} "LINKER:--no-whole-archive")
  target_link_libraries(${target} PRIVATE ${QV_PROGRAM_ARCHIVES} pellux)
endfunction()
