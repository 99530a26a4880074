# The two commands of the README: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test deps build bench format

run: build
	$(BUILD)/tarvo02

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 300

deps:
	tools/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

bench: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DTARVO02_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS) --target tarvo_bench
	$(BUILD)/bench/tarvo_bench

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
