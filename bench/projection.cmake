# The loaded-file run uses the engine tests' couple file, which needs nothing
# of the test framework.
amb_bench(bench_projection
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/projection.cpp ${PROJECT_SOURCE_DIR}/tests/calc/engine/couple_file_fixture.cpp
    LIBS amb_calc)
target_include_directories(bench_projection PRIVATE ${PROJECT_SOURCE_DIR}/tests)
# The bare loop is the floor of the ratios: its inner loop is aligned, so that
# its speed does not depend on where the linker happens to place it.
target_compile_options(bench_projection PRIVATE -falign-loops=64)
