# The system libraries Pellux uses, found the same way by its own build and by the
# programs that link its static library (the installed PelluxConfig.cmake includes this
# file). PELLUX_PKG_MODULES is also what pellux.pc requires.
include_guard(GLOBAL)
set(PELLUX_PKG_MODULES sdl2 freetype2 harfbuzz fontconfig libpng libjpeg libgif zlib x11 xext xfixes)
find_package(PkgConfig REQUIRED)
pkg_check_modules(QV_DEPS REQUIRED IMPORTED_TARGET ${PELLUX_PKG_MODULES})
set(PELLUX_SYSTEM_LIBRARIES PkgConfig::QV_DEPS ${CMAKE_DL_LIBS})
