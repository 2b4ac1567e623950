# The two commands of the README. Each sets up a fresh Debian 12 machine as far as needed
# (packages, configure, build) and then runs the client or every test.
#
#   make run     build and start the client against the local stand-in service
#   make test    build and run every test (CTest); non-zero on any failure
#   make bench   build and run the benchmarks, printing ratios against their baselines
#   make format  clang-format every source file
#   make sanitize  the tests that need no browser engine under ASan + UBSan, then TSan

BUILD_DIR ?= build
CMAKE_ARGS ?=
JOBS ?= $(shell nproc)
export CCACHE_BASEDIR := $(CURDIR)

.PHONY: all deps configure build run test bench format sanitize clean

all: build

deps:
	@./tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@./tools/run-client.sh $(BUILD_DIR)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j 1 --timeout 900

bench: build
	@./bench/run-benchmarks.sh $(BUILD_DIR)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

sanitize: deps
	@./tools/sanitizer-tests.sh address,undefined
	@./tools/sanitizer-tests.sh thread

clean:
	@rm -rf $(BUILD_DIR)
