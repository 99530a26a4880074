# The two commands of the README: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

SANITIZE_BUILD ?= build-sanitize
TSAN_BUILD ?= build-tsan

.PHONY: run test deps build bench format sanitize tsan

run: build
	$(BUILD)/tarvo02

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 300

deps:
	tools/install-deps

# The benchmarks are built with everything else (so CI builds them), never run by the suite.
build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVO02_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)

bench: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DTARVO02_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS) --target tarvo_bench
	$(BUILD)/bench/tarvo_bench

# The whole suite under AddressSanitizer and UBSan, in a build folder of its own; any report
# fails its test. Leaks inside the libraries we do not own are listed in tests/lsan.supp. The
# build's own tools (the sample disc writer) run without the leak check.
sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVO02_SANITIZE=ON \
	  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
	ASAN_OPTIONS=detect_leaks=0 cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 900

# The suite under ThreadSanitizer, in a build folder of its own; any report fails its test.
# Races inside the libraries we do not own are listed in tests/tsan.supp. Left out are the
# suites that start a program through QProcess: Qt starts it with a vfork-like clone the checker
# does not see, after which it loses track of the test program's locks and threads. (The
# suites on the accessibility bus start its helper so, and ReadableCopy, JetCopy, OpenDataFile
# and MainMenus the Jet helper, whose readers it forks while its log thread runs.) The planted race of
# ThreadChecksDeathTest must be reported: the suppressions hide no frame of ours.
TSAN_OPTIONS_ALL = suppressions=$(CURDIR)/tests/tsan.supp:history_size=7:second_deadlock_stack=1
TSAN_LEFT_OUT = ^(FtpWindowTest|GridSaveAsTest.*|GridViewTest|JetCopy|MainMenus|OpenDataFile|ReadableCopy|ReportViewTest|TestRun|[A-Za-z]+AccessibilityBus)$$
tsan: deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVO02_TSAN=ON \
	  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
	TSAN_OPTIONS=$(TSAN_OPTIONS_ALL) cmake --build $(TSAN_BUILD) -j $(JOBS)
	cd $(TSAN_BUILD) && QT_QPA_PLATFORM=offscreen TSAN_OPTIONS=$(TSAN_OPTIONS_ALL) \
	  ctest --output-on-failure -j $(JOBS) --timeout 900 -E '$(TSAN_LEFT_OUT)'

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
