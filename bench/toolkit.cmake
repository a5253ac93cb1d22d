# SPDX-License-Identifier: GPL-3.0-or-later
# Toolkit benchmarks: composing frames against a plain full-frame copy.
add_executable(compose_bench ${CMAKE_CURRENT_LIST_DIR}/compose.cpp)
target_link_libraries(compose_bench PRIVATE hennix_toolkit hennix_headless benchmark::benchmark)

# Start-up of the real program under Xvfb: time to the first frame and resident memory, beside
# the least SDL program that shows the same picture.
if(TARGET e2e_support)
  add_executable(first_frame_minimal ${CMAKE_CURRENT_LIST_DIR}/first_frame_minimal.cpp)
  target_link_libraries(first_frame_minimal PRIVATE SDL2::SDL2)
  add_executable(first_frame_bench ${CMAKE_CURRENT_LIST_DIR}/first_frame.cpp)
  target_link_libraries(first_frame_bench PRIVATE e2e_support)
  target_compile_definitions(first_frame_bench PRIVATE MINIMAL_PROGRAM="$<TARGET_FILE:first_frame_minimal>"
                             DEFAULT_MEDIA="${CMAKE_BINARY_DIR}/assets/media")
  add_dependencies(first_frame_bench hennix hennix_default_media first_frame_minimal)
endif()
