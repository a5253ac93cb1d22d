# Toolkit benchmarks: composing frames against a plain full-frame copy.
add_executable(compose_bench ${CMAKE_CURRENT_LIST_DIR}/compose.cpp)
target_link_libraries(compose_bench PRIVATE hennix_toolkit hennix_headless benchmark::benchmark)
