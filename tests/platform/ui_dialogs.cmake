# Dialogs, standard controls, scroll bars and message boxes.
vdeck_test(platform_ui_dialogs_tests NOMAIN LABELS platform
  SOURCES ui_dialogs_test.cpp ui_dialogs_controls_test.cpp ui_dialogs_scroll_test.cpp
    ui_dialogs_msgbox_test.cpp ui_dialogs_look_test.cpp ui_dialogs_listener_test.cpp
  LIBS platform vdeck_test_main)
target_compile_definitions(platform_ui_dialogs_tests PRIVATE VDECK_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")

# The dialogs on a real display: a small program shown under Xvfb.
add_executable(ui_dialogs_demo ui_dialogs_demo.cpp)
target_compile_options(ui_dialogs_demo PRIVATE ${VDECK_WARNINGS})
target_link_libraries(ui_dialogs_demo PRIVATE platform_main platform)
find_package(X11 REQUIRED)
vdeck_test(platform_ui_dialogs_x11_tests LABELS platform x11
  SOURCES ui_dialogs_x11_test.cpp
  LIBS platform_harness X11::X11)
target_compile_definitions(platform_ui_dialogs_x11_tests PRIVATE
  VDECK_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}" UI_DIALOGS_DEMO="$<TARGET_FILE:ui_dialogs_demo>")
add_dependencies(platform_ui_dialogs_x11_tests ui_dialogs_demo)
