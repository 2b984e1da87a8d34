# Builds the example SOURCE into BUILD against the Pellux installed in PREFIX, with CMake
# (find_package) or with its Makefile (pkg-config), then runs PROGRAM headless and checks
# that it wrote its screenshot, a PNG file.
set(shot "${BUILD}/${PROGRAM}.png")
file(REMOVE "${shot}")
if(HOW STREQUAL "cmake")
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${BUILD}" -G Ninja
                          "-DCMAKE_PREFIX_PATH=${PREFIX}" "-DCMAKE_CXX_COMPILER=${CXX}"
                          "-DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER}" "-DCMAKE_BUILD_TYPE=RelWithDebInfo"
                          "-DCMAKE_CXX_FLAGS=${FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}"
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD}" COMMAND_ERROR_IS_FATAL ANY)
elseif(HOW STREQUAL "pkg-config")
  file(MAKE_DIRECTORY "${BUILD}")
  # -B: the library may have changed since the last build, which make does not see.
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "PKG_CONFIG_PATH=${PREFIX}/${LIBDIR}/pkgconfig"
                          make -B -C "${SOURCE}" "OUT=${BUILD}" "CXX=${LAUNCHER} ${CXX}"
                          "CXXFLAGS=-O1 ${FLAGS}" "LDFLAGS=${FLAGS}"
                  COMMAND_ERROR_IS_FATAL ANY)
else()
  message(FATAL_ERROR "run-example: HOW is cmake or pkg-config, not '${HOW}'")
endif()
# A shared library outside the system's folders is found as its users find it: a program
# built through pkg-config has no run path to it.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "LD_LIBRARY_PATH=${PREFIX}/${LIBDIR}" "QV_SCREENSHOT=${shot}"
                        "${BUILD}/${PROGRAM}"
                COMMAND_ERROR_IS_FATAL ANY)
if(NOT EXISTS "${shot}")
  message(FATAL_ERROR "${PROGRAM} wrote no screenshot")
endif()
file(READ "${shot}" signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "${PROGRAM}'s screenshot is no PNG file")
endif()
message(STATUS "${PROGRAM}: ${shot}")
