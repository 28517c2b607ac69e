# Entry points for a fresh machine: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps configure build play test bench clean sanitize tsan fuzz screenshots web web-serve web-test web-bench

deps:
	@bash scripts/install-deps

configure: deps
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Opens the game window; without a display drawguard says so and plays level 1
# headless. Extra flags: make play PLAY_ARGS="--level 2 --size 720x1280".
# Builds only the game and the log server, so that a fresh clone plays soon;
# `make test` builds the rest.
PLAY_ARGS ?=
play: configure
	@cmake --build $(BUILD) -j $(JOBS) --target drawguard drawguard-logserver
	@$(BUILD)/app/drawguard play $(PLAY_ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Pictures of the menu, an attempt, the win, loss and shop screens at two
# phone sizes, into docs/screenshots/ (scripts/screenshots; Xvfb draws them).
screenshots: build
	@bash scripts/screenshots $(BUILD) docs/screenshots

# Every benchmark in a release build, printed as one table (bench/report.sh).
# -O2: GCC 12 at -O3 reports false buffer overlaps in std::string (-Wrestrict).
bench: deps
	@test -f build-release/build.ninja || cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"
	@cmake --build build-release -j $(JOBS)
	@bash bench/report.sh build-release

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, and
# the committed fuzz corpus replayed under both (cmake/Sanitizers.cmake). Only
# what the tests need is built.
SAN_BUILD ?= build-asan
SAN_ENV = ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=0:strict_string_checks=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0
# Tests with a GL context: the driver unloads itself before the leak check
# runs, so its lifetime allocations cannot be told apart; they run without it.
SAN_NO_LEAK_CHECK = ^(WindowTest|ScreenshotTest)\.
# Fork a child while another thread of the same process allocates (a server
# thread; the event queue's writer); the sanitizer's allocator is not
# fork-safe, so the child can hang on its lock. KillFault covers the first
# case with a process of its own; `make test` runs both.
SAN_SKIP = ^(LogEventTest\.AProcessKilledWhileDrainingTheQueueLosesNoRecord|LogQueueFileTest\.AChildForkedWhileTheParentWrites.*)$$
sanitize: deps
	@test -f $(SAN_BUILD)/build.ninja || cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Sanitize \
	  -DDRAWGUARD_SANITIZE=address,undefined -DDRAWGUARD_FUZZ=ON
	@cmake --build $(SAN_BUILD) -j $(JOBS) --target drawguard-tests fuzz-targets
	@cd $(SAN_BUILD) && $(SAN_ENV) ctest --output-on-failure -j $(JOBS) -E '$(SAN_NO_LEAK_CHECK)|$(SAN_SKIP)'
	@cd $(SAN_BUILD) && $(SAN_ENV) ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS) -R '$(SAN_NO_LEAK_CHECK)'

# The threaded tests under ThreadSanitizer: the dispatcher, the plugin's
# answers from its own threads, HTTP, the log server and the event queue's
# writer. Left out: tests whose forked child starts threads of its own
# (ThreadSanitizer cannot follow a multi-threaded fork; `make test` runs them).
TSAN_BUILD ?= build-tsan
TSAN_TESTS ?= ^(RoutineTest\.Dispatcher|BackgroundTasksTest\.(TasksRun|ATaskThat)|EventTest\.Concurrent|BridgeTest\.|GameHelperTest\.(CountryFromThePluginThread|AnAnswerForAHelperThatIsGone)|HttpClientTest\.|LogServerTest\.|LogServerBinaryTest\.|ApiManagerTest\.|LogEventTest\.|SdkImageLoaderTest\.|Moods/ServerFault\.)
TSAN_SKIP ?= ^LogEventTest\.AProcessKilledWhileDrainingTheQueueLosesNoRecord$$
tsan: deps
	@test -f $(TSAN_BUILD)/build.ninja || cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Sanitize \
	  -DDRAWGUARD_SANITIZE=thread
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target drawguard-tests
	@cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/scripts/tsan.supp \
	  ctest --output-on-failure -j $(JOBS) -R '$(TSAN_TESTS)' -E '$(TSAN_SKIP)'

# Every fuzz target under libFuzzer (clang) for FUZZ_SECONDS each, all at once.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz:
	@bash scripts/install-deps fuzz
	@test -f $(FUZZ_BUILD)/build.ninja || CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja \
	  -DCMAKE_BUILD_TYPE=Sanitize -DDRAWGUARD_SANITIZE=fuzzer-no-link,address,undefined -DDRAWGUARD_FUZZ=ON
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz-targets
	@bash scripts/fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The game for the browser (cmake/Web.cmake): page, script, wasm and the
# preloaded assets in build-web/. The first run builds the WebAssembly
# libraries from Debian's source packages into build-web/deps (minutes; kept).
WEB_BUILD ?= build-web
WEB_ENV = NODE_PATH=/usr/share/nodejs
web:
	@bash scripts/install-deps web $(WEB_BUILD)
	@test -f $(WEB_BUILD)/build.ninja || $(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -G Ninja \
	  -DCMAKE_BUILD_TYPE=Release -DDRAWGUARD_WEB_DEPS=$(abspath $(WEB_BUILD))/deps/prefix
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# Serves the page on 127.0.0.1:8080; to play on a phone on the same network:
# make web-serve SERVE_ARGS="--host 0.0.0.0" and open http://<this machine>:8080/
SERVE_ARGS ?=
web-serve: web
	@python3 platform/web/serve.py $(WEB_BUILD) $(SERVE_ARGS)

# The page in headless Chromium, driven by puppeteer-core (tests/web), with
# the native log server (built here) taking the game's event posts.
web-test: web configure
	@cmake --build $(BUILD) -j $(JOBS) --target drawguard-logserver
	@DRAWGUARD_LOGSERVER_BIN=$(abspath $(BUILD))/tools/logserver/drawguard-logserver bash tests/web/run $(WEB_BUILD)

# The browser's frame time of the heaviest level, first frame and download size (bench/web).
web-bench: web
	@DRAWGUARD_BUILD=$(abspath $(WEB_BUILD)) bash tests/web/run $(WEB_BUILD) bench/web/frame_bench.cjs

clean:
	rm -rf $(BUILD) build-release $(SAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
