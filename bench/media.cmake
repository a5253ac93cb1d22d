# SPDX-License-Identifier: GPL-3.0-or-later
# Media benchmarks: loading and first drawing of a JPEG background, a screen-sized one and a 50-megapixel
# photo, against libjpeg decoding the same files.
add_executable(jpeg_load_bench ${CMAKE_CURRENT_LIST_DIR}/jpeg_load.cpp)
target_link_libraries(jpeg_load_bench PRIVATE hennix_media hennix_headless JPEG::JPEG benchmark::benchmark)

# Sound: from the play request of the preloaded catch sound to the first buffer handed to the device.
add_executable(sound_latency_bench ${CMAKE_CURRENT_LIST_DIR}/sound_latency.cpp)
target_link_libraries(sound_latency_bench PRIVATE hennix_sdl SDL2::SDL2 benchmark::benchmark)

# Sound: what a play request costs the game's thread, for a 60-second file and for the letters.
add_executable(sound_request_bench ${CMAKE_CURRENT_LIST_DIR}/sound_request.cpp)
target_link_libraries(sound_request_bench PRIVATE hennix_sdl SDL2::SDL2 benchmark::benchmark)
target_compile_definitions(sound_request_bench PRIVATE HENNIX_LETTERS_DIR="${CMAKE_BINARY_DIR}/assets/media/letters/en-us")
add_dependencies(sound_request_bench hennix_default_media)

# Sound on real sound servers: from a typed letter to its catch sound, against paplay of the same file.
if(TARGET e2e_support)
  add_executable(sound_server_latency_bench ${CMAKE_CURRENT_LIST_DIR}/sound_server_latency.cpp)
  target_link_libraries(sound_server_latency_bench PRIVATE e2e_support)
  target_compile_definitions(sound_server_latency_bench PRIVATE HENNIX_MEDIA_DIR="${CMAKE_BINARY_DIR}/assets/media")
  add_dependencies(sound_server_latency_bench hennix hennix_default_media)
endif()
