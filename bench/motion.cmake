# SPDX-License-Identifier: GPL-3.0-or-later
# Game-play benchmarks: one motion tick of the real game window at full HD.
add_executable(motion_bench ${CMAKE_CURRENT_LIST_DIR}/motion.cpp)
target_link_libraries(motion_bench PRIVATE hennix_game hennix_headless benchmark::benchmark)
