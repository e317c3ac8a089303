# Processes, libraries, registered messages, common dialogs and property sheets.
add_executable(ui_system_helper ui_system_helper.cpp)
target_link_libraries(ui_system_helper PRIVATE platform)
target_compile_options(ui_system_helper PRIVATE ${VDECK_WARNINGS})

add_library(ui_system_x_dll SHARED ui_system_x_dll.cpp)
set_target_properties(ui_system_x_dll PROPERTIES PREFIX "" OUTPUT_NAME "X" SUFFIX ".DLL")

vdeck_test(platform_ui_system_tests NOMAIN LABELS platform
  SOURCES ui_system_process_test.cpp
  LIBS platform vdeck_test_main)
target_include_directories(platform_ui_system_tests PRIVATE "${PROJECT_SOURCE_DIR}/platform/src")
target_compile_definitions(platform_ui_system_tests PRIVATE
  UI_SYSTEM_HELPER="$<TARGET_FILE:ui_system_helper>"
  UI_SYSTEM_X_DLL="$<TARGET_FILE:ui_system_x_dll>")
add_dependencies(platform_ui_system_tests ui_system_helper ui_system_x_dll)

vdeck_test(platform_ui_system_dialog_tests NOMAIN LABELS platform
  SOURCES ui_system_commdlg_test.cpp ui_system_choosers_test.cpp ui_system_propsheet_test.cpp
  LIBS platform vdeck_test_main)
target_compile_definitions(platform_ui_system_dialog_tests PRIVATE
  VDECK_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")

# The file chooser on a real display: a small program shown under Xvfb.
add_executable(ui_system_demo ui_system_demo.cpp)
target_compile_options(ui_system_demo PRIVATE ${VDECK_WARNINGS})
target_link_libraries(ui_system_demo PRIVATE platform_main platform)
find_package(X11 REQUIRED)
vdeck_test(platform_ui_system_x11_tests LABELS platform x11
  SOURCES ui_system_x11_test.cpp
  LIBS platform_harness X11::X11)
target_compile_definitions(platform_ui_system_x11_tests PRIVATE
  VDECK_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}" UI_SYSTEM_DEMO="$<TARGET_FILE:ui_system_demo>")
add_dependencies(platform_ui_system_x11_tests ui_system_demo)
