# Media benchmarks: loading and first drawing of a full-HD JPEG background, against djpeg.
add_executable(jpeg_load_bench ${CMAKE_CURRENT_LIST_DIR}/jpeg_load.cpp)
target_link_libraries(jpeg_load_bench PRIVATE hennix_media JPEG::JPEG benchmark::benchmark)
