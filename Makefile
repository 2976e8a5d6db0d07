# SPDX-License-Identifier: GPL-3.0-or-later
# The two commands of the README: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
GUI ?= ON
CMAKE_FLAGS ?=

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 4

.PHONY: all deps build run test test-asan bench fuzz deb clean

all: build

deps:
	bash scripts/install-deps.sh $(if $(filter ON,$(GUI)),gui) test

build: deps
	cmake -S . -B $(BUILD) -DDROVANE_GUI=$(GUI) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/data && if [ -x ../app/drovane ]; then exec ../app/drovane; else exec ../cli/drovane-calc; fi

test: build
	bash tests/setup-locales.sh
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	$(MAKE) test-asan

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer, no report allowed.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DDROVANE_GUI=$(GUI) -DDROVANE_SANITIZE=ON -DDROVANE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS)

# The Debian source and binary packages (debian/), built from a clean copy of the sources into $(BUILD)/deb.
deb: deps
	cmake -S . -B $(BUILD) -DDROVANE_GUI=$(GUI) $(CMAKE_FLAGS)
	bash scripts/make-deb.sh $(BUILD) $(BUILD)/deb

bench: build
	for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# Every libFuzzer target for FUZZ_SECONDS, FUZZ_JOBS at a time, from the seeds in fuzz/corpus/.
fuzz:
	bash scripts/install-deps.sh fuzz
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++-14 -DDROVANE_FUZZ=ON -DDROVANE_GUI=OFF \
		-DDROVANE_TESTS=OFF -DDROVANE_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	bash fuzz/run.sh $(FUZZ_BUILD)/fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
