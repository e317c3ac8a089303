# The plan drawing pipeline, the line sink, dimensions, symbols, selection
# feedback and the DIB module, drawn into a window of the headless layer and
# read back pixel by pixel.

# Designs of every kind, shared with the redraw benchmark and the gallery.
add_library(plan_scene STATIC ${CMAKE_CURRENT_LIST_DIR}/plan_scene.cpp)
target_compile_options(plan_scene PRIVATE ${VDECK_WARNINGS})
target_include_directories(plan_scene PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(plan_scene PUBLIC tools planview builders model)

vdeck_test(plan_draw_tests NOMAIN LABELS planview
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/pipeline_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/line_sink_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/symbols_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dimensions_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/selection_feedback_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dib_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gallery_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_objects_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plan_pixels_test.cpp
  LIBS plan_scene platform_harness vdeck_test_main)
target_compile_definitions(plan_draw_tests PRIVATE
  VDECK_PLAN_SHOTS="${CMAKE_CURRENT_BINARY_DIR}/shots"
  VDECK_PIXELS_DIR="${CMAKE_CURRENT_LIST_DIR}/pixels")

# ReadDIB under libFuzzer.
if(VDECK_FUZZ)
  add_executable(dib_reader_fuzz ${CMAKE_CURRENT_LIST_DIR}/dib_reader_fuzz.cpp)
  target_compile_options(dib_reader_fuzz PRIVATE ${VDECK_WARNINGS} -fsanitize=fuzzer)
  target_link_options(dib_reader_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_libraries(dib_reader_fuzz PRIVATE shared platform)
endif()

# The gallery plan in a window of its own, for looking at on a display.
add_executable(plan_gallery ${CMAKE_CURRENT_LIST_DIR}/plan_gallery_main.cpp)
target_compile_options(plan_gallery PRIVATE ${VDECK_WARNINGS})
target_link_libraries(plan_gallery PRIVATE plan_scene platform)
