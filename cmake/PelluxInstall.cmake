# Installing Pellux: the public headers under include/pellux/ in their layer folders, the
# library (static or shared), the CMake package giving Pellux::Pellux, and pellux.pc.
include(CMakePackageConfigHelpers)

# Headers that stay inside the library: the window system's record shared by its own
# units, and the SDL backend's units, which include SDL and X11. A program's main chooses
# the display through platform/backends/sdl/uQvSdl.h, which is public.
set(PELLUX_INTERNAL_HEADERS_REGEX "^platform/uQvWinInternal\\.h$|^platform/backends/sdl/uQvSdl[A-Z][A-Za-z0-9]*\\.h$")
set(PELLUX_HEADER_FOLDERS platform framework draw xml skin treeview controls forms)

set(headers "")
foreach(folder IN LISTS PELLUX_HEADER_FOLDERS)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/src/${folder}/*.h")
  list(APPEND headers ${found})
endforeach()
list(FILTER headers EXCLUDE REGEX "${PELLUX_INTERNAL_HEADERS_REGEX}")
foreach(header IN LISTS headers)
  get_filename_component(dir "${header}" DIRECTORY)
  install(FILES "src/${header}" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/pellux/${dir}" COMPONENT Development)
endforeach()
install(FILES "src/pellux.h" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/pellux" COMPONENT Development)
install(FILES "${QV_GENERATED_INCLUDE_DIR}/platform/uPelluxVersion.h"
        DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/pellux/platform" COMPONENT Development)

target_compile_features(pellux_library PUBLIC cxx_std_20)
install(TARGETS pellux_library EXPORT PelluxTargets
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Development
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Runtime NAMELINK_COMPONENT Development)

set(PELLUX_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/Pellux")
install(EXPORT PelluxTargets NAMESPACE Pellux:: DESTINATION "${PELLUX_CMAKE_DIR}" COMPONENT Development)
configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/PelluxConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/PelluxConfig.cmake"
  INSTALL_DESTINATION "${PELLUX_CMAKE_DIR}" PATH_VARS CMAKE_INSTALL_INCLUDEDIR)
# Releases below 1.0 may change the interface with every minor version.
write_basic_package_version_file("${PROJECT_BINARY_DIR}/PelluxConfigVersion.cmake"
  COMPATIBILITY SameMinorVersion)
install(FILES "${PROJECT_BINARY_DIR}/PelluxConfig.cmake" "${PROJECT_BINARY_DIR}/PelluxConfigVersion.cmake"
              "${CMAKE_CURRENT_LIST_DIR}/PelluxDependencies.cmake" "${CMAKE_CURRENT_LIST_DIR}/QvResources.cmake"
        DESTINATION "${PELLUX_CMAKE_DIR}" COMPONENT Development)

# pellux.pc, relocatable: its prefix is found from where the file lies. A static library
# requires the system libraries of every program; a shared one only of static links.
list(JOIN PELLUX_PKG_MODULES " " PELLUX_PC_MODULES)
file(RELATIVE_PATH PELLUX_PC_PREFIX "${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig" "${CMAKE_INSTALL_PREFIX}")
string(REGEX REPLACE "/$" "" PELLUX_PC_PREFIX "${PELLUX_PC_PREFIX}")
if(BUILD_SHARED_LIBS)
  set(PELLUX_PC_REQUIRES "Requires.private: ${PELLUX_PC_MODULES}")
  set(PELLUX_PC_LIBS "Libs: -L\${libdir} -lpellux\nLibs.private: -l${CMAKE_DL_LIBS}")
else()
  set(PELLUX_PC_REQUIRES "Requires: ${PELLUX_PC_MODULES}")
  set(PELLUX_PC_LIBS "Libs: -L\${libdir} -lpellux -l${CMAKE_DL_LIBS}")
endif()
configure_file("${CMAKE_CURRENT_LIST_DIR}/pellux.pc.in" "${PROJECT_BINARY_DIR}/pellux.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/pellux.pc" DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig" COMPONENT Development)
