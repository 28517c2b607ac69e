# Entry points for a fresh machine: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps configure build play test bench clean

deps:
	@bash scripts/install-deps

configure: deps
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Opens the game window; without a display drawguard says so and plays level 1
# headless. Extra flags: make play PLAY_ARGS="--level 2 --size 720x1280".
PLAY_ARGS ?=
play: build
	@$(BUILD)/app/drawguard play $(PLAY_ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps
	@test -f build-release/build.ninja || cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
	@cmake --build build-release -j $(JOBS)
	@build-release/bench/drawguard-bench

clean:
	rm -rf $(BUILD) build-release
