vdeck_test(platform_ui_menus_tests NOMAIN LABELS platform
  SOURCES ui_menus_bar_test.cpp ui_menus_popup_test.cpp ui_menus_mdi_test.cpp
          ui_menus_res_test.cpp
  LIBS platform vdeck_test_main)
target_include_directories(platform_ui_menus_tests PRIVATE "${PROJECT_SOURCE_DIR}/platform/src")
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/screenshots")
target_compile_definitions(platform_ui_menus_tests PRIVATE
  VDECK_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")

# A program to look at menus and a maximised MDI child by eye (not a test).
add_executable(ui_menus_demo ui_menus_demo.cpp)
target_compile_options(ui_menus_demo PRIVATE ${VDECK_WARNINGS})
target_link_libraries(ui_menus_demo PRIVATE platform_main)
