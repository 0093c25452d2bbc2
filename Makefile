# The two commands a newcomer needs: `make run` and `make test`; `make gui`
# starts the desktop window.
BUILD ?= build
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 300
# Every build in $(BUILD) is configured with the same warning flags, so that
# `make test` reuses what `make run` compiled instead of compiling it again.
WERROR_FLAG = -DZELVOR_WERROR=ON
# The whole tree (window, tests, benchmarks), or the command-line checker
# alone, which needs neither Qt nor the test tools.
WHOLE_TREE = -DZELVOR_BUILD_GUI=ON -DZELVOR_BUILD_TESTS=ON -DZELVOR_BUILD_BENCH=ON
CHECKER_ONLY = -DZELVOR_BUILD_GUI=OFF -DZELVOR_BUILD_TESTS=OFF -DZELVOR_BUILD_BENCH=OFF

.PHONY: all deps configure build run gui screenshot test test-sanitized test-threads lint bench fuzz package vsix clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(WERROR_FLAG) $(WHOLE_TREE) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j2

# Installs only what the checker needs, builds zelvor-check alone and checks
# the bundled example world.
run:
	@scripts/install-deps --checker
	@cmake -S . -B $(BUILD) -G Ninja $(WERROR_FLAG) $(CHECKER_ONLY) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j2 --target zelvor-check
	$(BUILD)/zelvor-check examples/clean-world

# Builds and starts the desktop window.
gui: build
	$(BUILD)/zelvor

# Takes docs/screenshot.png of the real window under Xvfb.
screenshot: build
	ZELVOR_BINARY=$(BUILD)/zelvor scripts/screenshot

# The whole suite, built with warnings as errors, then the core and
# command-line tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the tests that check files on several threads under ThreadSanitizer.
test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j2
	@$(MAKE) --no-print-directory test-sanitized
	@$(MAKE) --no-print-directory test-threads

test-sanitized: deps
	@cmake -S . -B $(BUILD)-asan -G Ninja -DZELVOR_SANITIZE=ON -DZELVOR_BUILD_GUI=OFF \
	  -DZELVOR_BUILD_BENCH=OFF $(WERROR_FLAG) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD)-asan -j2
	@ctest --test-dir $(BUILD)-asan --output-on-failure -j2

# The tests of what runs on several threads (the load, the Test command, the
# page, zelvor-check and zelvor-lsp), under ThreadSanitizer.
TSAN_TESTS = core_tests workdir_tests cli_tests formats/zelvor_formats_tests lsp/zelvor_lsp_tests \
  drawing/zelvor_drawing_tests
test-threads: deps
	@cmake -S . -B $(BUILD)-tsan -G Ninja -DZELVOR_SANITIZE_THREADS=ON -DZELVOR_BUILD_GUI=OFF \
	  -DZELVOR_BUILD_BENCH=OFF $(WERROR_FLAG) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD)-tsan -j2 --target zelvor-check zelvor-lsp $(notdir $(TSAN_TESTS))
	@for t in $(TSAN_TESTS); do \
	  echo "ThreadSanitizer: $$t"; \
	  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" $(BUILD)-tsan/tests/$$t --gtest_brief=1 \
	    || exit 1; \
	done

# The layout (.clang-format) of every C++ file and clang-tidy (.clang-tidy) on
# the Qt-free code; .ci/run runs it after the tests.
lint: configure
	@scripts/check-format
	@scripts/check-tidy $(BUILD)

# Release build, generated worlds, timing table, then the peak memory of
# every output format (see bench/README.md).
bench:
	@scripts/install-deps --bench
	@bench/run
	@bench/format_memory

# The fuzz targets, FUZZ_SECONDS seconds each (see fuzz/run).
fuzz:
	@scripts/install-deps --fuzz
	@cmake -S . -B $(BUILD)-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DZELVOR_SANITIZE=ON \
	  -DZELVOR_BUILD_FUZZ=ON -DZELVOR_BUILD_TESTS=OFF -DZELVOR_BUILD_GUI=OFF \
	  -DZELVOR_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(BUILD)-fuzz -j2 --target zelvor_fuzz zelvor_lsp_fuzz zelvor_settings_fuzz
	@fuzz/run $(BUILD)-fuzz $(FUZZ_SECONDS)
	@fuzz/run $(BUILD)-fuzz $(FUZZ_SECONDS) lsp
	@fuzz/run $(BUILD)-fuzz $(FUZZ_SECONDS) settings

# The Debian packages: zelvor-check and zelvor-lsp without Qt, and the
# window: $(BUILD)/*.deb
package: build
	@cmake --build $(BUILD) --target package

# The VS Code extension, packed with vsce (installed into $(BUILD)/npm):
# $(BUILD)/zelvor.vsix
vsix: deps
	@tests/editors/npm_tools.sh $(abspath $(BUILD))/npm >/dev/null
	@tests/editors/vscode_pack_test.sh $(CURDIR) $(abspath $(BUILD)) $(abspath $(BUILD))/npm

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-tsan $(BUILD)-fuzz $(BUILD)-bench
