# Every dialog end to end in the real program, opened as a user opens it.
vdeck_test(dialogs_ui_tests LABELS dialogs e2e
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/support/plan_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog_ui.cpp
    ${CMAKE_CURRENT_LIST_DIR}/walls_ui_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/doors_ui_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/windows_ui_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/roofs_ui_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/design_values_ui_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stairs_ui_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/railings_ui_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wall_segments_ui_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/paths_ui_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fences_ui_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plants_ui_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/light_ui_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/decks_ui_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/move_rotate_ui_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bad_input_ui_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gallery_ui_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/untouched_lengths_ui_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/typed_forms_ui_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/unit_codes_ui_test.cpp
  LIBS vdeck_program_fixture plan_scene)
target_include_directories(dialogs_ui_tests PRIVATE "${PROJECT_SOURCE_DIR}")
add_dependencies(dialogs_ui_tests vdeck)
target_compile_definitions(dialogs_ui_tests PRIVATE
  PLANVIEW_SHOT_DIR="${CMAKE_CURRENT_BINARY_DIR}/shots"
  DIALOGS_SHOT_DIR="${CMAKE_CURRENT_BINARY_DIR}/shots")

# The dialogs with real X input under Xvfb, each kept as a picture.
find_package(X11 REQUIRED)
vdeck_test(dialogs_x11_tests LABELS dialogs e2e x11
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dialogs_x11_test.cpp
  LIBS platform_harness X11::X11)
target_include_directories(dialogs_x11_tests PRIVATE "${PROJECT_SOURCE_DIR}")
target_compile_definitions(dialogs_x11_tests PRIVATE
  DIALOGS_X11_SHOT_DIR="${CMAKE_CURRENT_BINARY_DIR}/shots")
add_dependencies(dialogs_x11_tests vdeck)
