# Runs the tour into a fresh folder and checks that every screenshot it names exists: the
# numbered shots by their name whatever their number (pages and stops come and go), and the
# documentation's pictures by their exact name.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${TOUR}" "${OUT}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "varnoth-tour failed (${rc}): ${err}")
endif()
foreach(shot splash login login-typed main loading wait-mask message-box popup-menu gallery gallery-150 gallery-shapes
             gallery-gauges gallery-lists gallery-lists-150 gallery-toolbars gallery-edits gallery-edits-150 gallery-search
             gallery-search-150 gallery-dates gallery-dates-150 gallery-icons gallery-icons-150 gallery-hints menus
             popup-messages message-question message-warning tree-grid main-pages skin-chooser image-window skin-chooser-150
             main-minibar-hint main-help-menu main-about main-update-popup settings-page1 settings-page2 settings-page3
             input-dialog page-table page-users page-downloads page-dll page-form page-blank page-table-150 page-users-150
             page-downloads-150
             page-buttons page-buttons-menu page-edits page-labels page-popups page-popups-loading page-popups-image
             page-popups-settings page-popups-mask page-popups-normal page-popups-input page-gauges page-gauges-run
             page-buttons-150 page-edits-150 page-labels-150 page-popups-150 page-gauges-150 page-gauges-run-150)
  file(GLOB found "${OUT}/[0-9][0-9]-${shot}.png")
  if(NOT found)
    message(FATAL_ERROR "missing the shot ${shot}; the tour wrote:\n${out}")
  endif()
endforeach()
foreach(name start-up gallery-controls gallery-shapes gallery-gauges gallery-lists gallery-toolbars gallery-edits gallery-search
             gallery-dates gallery-icons hints
             menus-and-border
             gallery-messages dialogs
             main-window-100 main-window-100-max main-window-150 main-window-150-max main-window-scheme
             main-window-bars main-window-bars-150 pages)
  if(NOT EXISTS "${OUT}/${name}.png")
    message(FATAL_ERROR "missing ${name}.png; the tour wrote:\n${out}")
  endif()
endforeach()
