# Thin wrapper around CMake presets. On a fresh Debian 12 machine each target is the only command
# needed: scripts/bootstrap installs whatever is missing first (and does nothing otherwise).
.PHONY: run test test-plain bench fuzz bootstrap format format-check clean

ARGS ?=
# Seconds each fuzz target runs (all at once) in `make fuzz`.
FUZZ_SECONDS ?= 60

bootstrap:
	@scripts/bootstrap

run: bootstrap
	cmake --preset release
	cmake --build --preset release
	build/release/src/shell/dozel $(ARGS)

test: bootstrap
	cmake --preset test
	cmake --build --preset test
	ctest --preset test

# The tests as a distribution builds and runs them: optimised, without sanitizers (and the
# benchmarks compiled in the same build, so they never rot).
test-plain: bootstrap
	cmake --preset plain
	cmake --build --preset plain
	ctest --preset plain

bench: bootstrap
	cmake --preset bench
	cmake --build --preset bench --target run-benchmarks

fuzz: bootstrap
	cmake --preset fuzz
	cmake --build --preset fuzz
	fuzz/run $(FUZZ_SECONDS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check: bootstrap
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build
