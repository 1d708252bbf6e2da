# Thin wrapper over CMake presets. `make play` and `make test` set up a fresh Debian machine first.
JOBS ?= $(shell nproc)

.PHONY: setup configure build build-game play test test-asan bench fuzz format clean

setup:
	@bash scripts/setup.sh

configure: setup
	@cmake --preset default >/dev/null

build: configure
	@cmake --build --preset default -j $(JOBS)

# The game and its assets alone, not the tests and benchmarks.
build-game: configure
	@cmake --build --preset default -j $(JOBS) --target mudfront

# Without a display (no $$DISPLAY or $$WAYLAND_DISPLAY) the game boots headless and plays one battle by
# itself. The game has no window yet, so it runs headless either way.
play: build-game
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
		./build/default/mudfront --headless --autoplay $(ARGS); \
	else \
		./build/default/mudfront --headless $(ARGS); \
	fi

test: build
	python3 scripts/check-layers.py
	ctest --preset default -j $(JOBS)

test-asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: build
	./build/default/bench/mudfront_bench $(ARGS)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
