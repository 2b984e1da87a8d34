# Installing the demo (component Demo): the program with the files it reads beside itself
# and the sample plug-in under lib/varnoth, a link to it in bin, its desktop entry, and its
# icon in the sizes the tools drew.
set(VARNOTH_DIR "lib/varnoth")
install(TARGETS varnoth RUNTIME DESTINATION "${VARNOTH_DIR}" COMPONENT Demo)
install(TARGETS SubFrame_Dll LIBRARY DESTINATION "${VARNOTH_DIR}" COMPONENT Demo)
install(FILES src/app/Feature.txt DESTINATION "${VARNOTH_DIR}" COMPONENT Demo)
install(FILES src/app/pictures/1.jpg src/app/pictures/2.jpg src/app/pictures/3.jpg
        DESTINATION "${VARNOTH_DIR}/Images" COMPONENT Demo)
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${bin}\")
  file(CREATE_LINK \"../${VARNOTH_DIR}/varnoth\" \"\${bin}/varnoth\" SYMBOLIC)
" COMPONENT Demo)
install(FILES src/app/varnoth.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" COMPONENT Demo)
foreach(size IN LISTS VARNOTH_ICON_SIZES)
  install(FILES "${VARNOTH_ICON_DIR}/${size}.png" RENAME varnoth.png
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" COMPONENT Demo)
endforeach()
