# Thin wrapper over CMake presets. `make play` and `make test` set up a fresh Debian machine first.
JOBS ?= $(shell nproc)

.PHONY: setup configure build build-game play test test-asan bench screens fuzz format clean

setup:
	@bash scripts/setup.sh

configure: setup
	@cmake --preset default >/dev/null

build: configure
	@cmake --build --preset default -j $(JOBS)

# The game and its assets alone, not the tests and benchmarks.
build-game: configure
	@cmake --build --preset default -j $(JOBS) --target mudfront

# With a display the game opens its window; without one (no $$DISPLAY or $$WAYLAND_DISPLAY) it boots
# headless and plays one battle by itself.
play: build-game
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
		./build/default/mudfront --headless --autoplay $(ARGS); \
	else \
		./build/default/mudfront $(ARGS); \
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

# Pictures of the named scenes in build/screens/ (drawn under Xvfb).
screens: build
	@bash scripts/screens.sh

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
