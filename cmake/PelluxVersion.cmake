# The version header, platform/uPelluxVersion.h, generated from the project's version into
# the build's include folder (installed with the other headers). QV_INCLUDE_DIRS is where
# every layer finds the headers: the sources and the generated ones.
set(QV_GENERATED_INCLUDE_DIR "${PROJECT_BINARY_DIR}/include")
math(EXPR PELLUX_VERSION_NUMBER
  "${PROJECT_VERSION_MAJOR} * 10000 + ${PROJECT_VERSION_MINOR} * 100 + ${PROJECT_VERSION_PATCH}")
configure_file("${CMAKE_CURRENT_LIST_DIR}/uPelluxVersion.h.in"
               "${QV_GENERATED_INCLUDE_DIR}/platform/uPelluxVersion.h" @ONLY)
set(QV_INCLUDE_DIRS "${PROJECT_SOURCE_DIR}/src" "${QV_GENERATED_INCLUDE_DIR}")
