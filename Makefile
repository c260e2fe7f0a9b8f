# Thin wrapper around CMake. `make play` and `make check` are the two entry points of the README.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
BUILD_GEN := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
# ccache when it is installed (CI has none); CMAKE_FLAGS may still name another launcher.
CCACHE := $(shell command -v ccache 2>/dev/null)
LAUNCHER := $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE))
# Precompiled headers are cached too when ccache may ignore their time stamps.
export CCACHE_SLOPPINESS ?= pch_defines,time_macros,include_file_mtime,include_file_ctime
# The trees share the tests' painted art catalog (tests/CMakeLists.txt).
TREE_FLAGS := -DAURADUEL_TEST_ART_CACHE=$(CURDIR)/build/art-cache $(LAUNCHER)

# Debian packages the build, the tests and the game need.
PACKAGES := build-essential cmake ninja-build pkg-config git \
	libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev \
	libbox2d-dev nlohmann-json3-dev libssl-dev \
	libgtest-dev libgmock-dev libbenchmark-dev \
	fonts-dejavu-core clang clang-format lld libclang-rt-14-dev xvfb xauth openssl coreutils python3

.PHONY: all deps release debug asan play check test test-asan bench fuzz format clean

all: release

deps:
	@tools/install_deps.sh $(PACKAGES)

release: deps
	cmake -S . -B build/release $(BUILD_GEN) -DCMAKE_BUILD_TYPE=Release $(TREE_FLAGS) $(CMAKE_FLAGS)
	cmake --build build/release -j $(JOBS)

debug: deps
	cmake -S . -B build/debug $(BUILD_GEN) -DCMAKE_BUILD_TYPE=Debug $(TREE_FLAGS) $(CMAKE_FLAGS)
	cmake --build build/debug -j $(JOBS)

asan: deps
	cmake -S . -B build/asan $(BUILD_GEN) -DCMAKE_BUILD_TYPE=Debug -DAURADUEL_SANITIZE=ON $(TREE_FLAGS) $(CMAKE_FLAGS)
	cmake --build build/asan -j $(JOBS)

play: release
	tools/play.sh build/release

test: debug
	cd build/debug && ctest --output-on-failure -j $(JOBS)

test-asan: asan
	cd build/asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS)

check: test test-asan

bench: release
	@for b in build/release/bench/*_bench; do echo "== $$b"; $$b; done
	@bench/window_run.sh build/release
	@bench/boot_time.sh build/release

# libFuzzer needs clang. Each target runs FUZZ_SECONDS on its own corpus (seeds in
# tests/fuzz/corpus/<name>, findings kept under build/fuzz/corpus/<name>).
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := save:save_load_fuzz template:template_load_fuzz input:input_script_fuzz
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build/fuzz $(BUILD_GEN) -DCMAKE_BUILD_TYPE=Debug -DAURADUEL_FUZZ=ON
	cmake --build build/fuzz -j $(JOBS) --target $(foreach t,$(FUZZ_TARGETS),$(word 2,$(subst :, ,$(t))))
	@set -e; for t in $(FUZZ_TARGETS); do \
		corpus=$${t%%:*}; target=$${t##*:}; \
		mkdir -p build/fuzz/corpus/$$corpus; \
		echo "== $$target ($(FUZZ_SECONDS) s)"; \
		build/fuzz/tests/fuzz/$$target -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
			build/fuzz/corpus/$$corpus tests/fuzz/corpus/$$corpus; \
	done

format:
	find src tests bench tools -path tests/fixtures -prune -o \( -name '*.h' -o -name '*.cpp' \) -print | xargs clang-format -i

clean:
	rm -rf build
