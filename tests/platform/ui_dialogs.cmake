# Dialogs, standard controls, scroll bars and message boxes.
vdeck_test(platform_ui_dialogs_tests NOMAIN LABELS platform
  SOURCES ui_dialogs_test.cpp ui_dialogs_controls_test.cpp ui_dialogs_look_test.cpp
  LIBS platform vdeck_test_main)
target_compile_definitions(platform_ui_dialogs_tests PRIVATE VDECK_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
