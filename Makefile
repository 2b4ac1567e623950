# The two commands of the README. Each sets up a fresh Debian 12 or 13 machine as far as
# needed (packages, configure, build) and then runs the client or every test.
#
#   make run     build the client and the stand-in service alone, and start them
#   make test    build and run every test (CTest); non-zero on any failure
#   make bench   build and run the benchmarks, printing ratios against their baselines
#   make format  clang-format every source file
#   make sanitize  the tests that need no browser engine under ASan + UBSan, then TSan
#   make soak    random actions on the whole client built with ASan + UBSan (tools/soak)
#   make package  the Debian package build/lanpo-musicbox_<version>_<arch>.deb (CPack)
#   make test-debian13  the build, the tests and both packages in a Debian 13 root of its own
#
# Warnings stay warnings in the build a user or a packager makes (make run, make package on a
# new folder): a newer compiler's new warning must not stop anyone from running the program.
# make test and make bench, the developers' commands, make them errors in their build folder.

BUILD_DIR ?= build
CMAKE_ARGS ?=
JOBS ?= $(shell nproc)
export CCACHE_BASEDIR := $(CURDIR)

# make soak: minutes, seed (random when empty), the sanitizer build's folder, and the port of
# its stand-in service (a port of its own, so that a soak and the tests can run side by side).
SOAK_MINUTES ?= 10
SOAK_SEED ?=
SOAK_BUILD_DIR ?= build-asan
SOAK_PORT ?= 18380
SOAK_HOST = 127.0.0.1:$(SOAK_PORT)

DEVELOPER_ARGS :=
test bench: DEVELOPER_ARGS := -DLANPO_WARNINGS_AS_ERRORS=ON

.PHONY: all deps configure build run test bench format sanitize soak package clean test-debian13

all: build

deps:
	@./tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(DEVELOPER_ARGS) $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target lanpo-musicbox lanpo-standin-service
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

soak: deps
	@cmake -S . -B $(SOAK_BUILD_DIR) -G Ninja -DLANPO_SANITIZE=address,undefined \
		-DLANPO_BUILD_TESTS=OFF -DLANPO_BUILD_BENCH=OFF \
		-DLANPO_WEB_HOST=$(SOAK_HOST) -DLANPO_FORUM_HOST=$(SOAK_HOST) \
		-DLANPO_WEIBO_HOST=$(SOAK_HOST) -DLANPO_TENCENT_WEIBO_URL=http://$(SOAK_HOST)/t/vorlu \
		-DLANPO_DOWNLOAD_HOST=$(SOAK_HOST) >/dev/null
	@cmake --build $(SOAK_BUILD_DIR) -j $(JOBS) --target lanpo-musicbox lanpo-standin-service
	@/usr/bin/python3 tools/soak/soak.py --build-dir $(SOAK_BUILD_DIR) --minutes $(SOAK_MINUTES) \
		$(if $(SOAK_SEED),--seed $(SOAK_SEED))

package: build
	@cd $(BUILD_DIR) && cpack -G DEB

test-debian13: configure
	@./tools/debian13-check.sh

clean:
	@rm -rf $(BUILD_DIR)
