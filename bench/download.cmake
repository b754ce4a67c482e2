# The installer download from a local https server into a file: the whole
# stack (transfer, socket, activity row, verification and move).
find_package(OpenSSL REQUIRED)
amb_bench(bench_download
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/download.cpp ${PROJECT_SOURCE_DIR}/tests/support/LocalHttpServer.cpp
    LIBS amb_net_ui Qt6::Widgets OpenSSL::SSL)
target_include_directories(bench_download PRIVATE ${PROJECT_SOURCE_DIR}/tests)
