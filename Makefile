# Two commands: `make run` and `make test`. Each installs what is missing,
# builds and then runs. The test build builds the benchmarks too, without
# running them, so that a change that breaks one fails there. ccache is keyed
# on paths below the checkout, so a fresh clone elsewhere reuses the cache.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

CMAKE_COMMON := -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER=ccache

.PHONY: run test build deps bench clean

deps:
	@bash scripts/install-deps

build/run/build.ninja: | deps
	cmake -S . -B build/run $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMB_BUILD_TESTS=OFF

build/test/build.ninja: | deps
	cmake -S . -B build/test $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DAMB_SANITIZE=ON -DAMB_BUILD_TESTS=ON -DAMB_BUILD_BENCH=ON

build/bench/build.ninja: | deps
	cmake -S . -B build/bench $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release -DAMB_BUILD_TESTS=OFF -DAMB_BUILD_BENCH=ON

build: deps build/run/build.ninja
	cmake --build build/run -j $(JOBS) --target ambervale

run: build
	@bash scripts/run-program build/run/ambervale

test: deps build/test/build.ninja
	cmake --build build/test -j $(JOBS)
	cd build/test && ctest --output-on-failure -j $(JOBS)

bench: deps build/bench/build.ninja
	cmake --build build/bench -j $(JOBS)
	@for b in build/bench/bench/bench_*; do if [ -f "$$b" ] && [ -x "$$b" ]; then "$$b" || exit 1; fi; done

clean:
	rm -rf build
