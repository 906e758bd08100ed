# Front door for the two everyday commands: `make run` and `make test`.
# SANITIZE=1 builds with ASan+UBSan (separate build folder); WERROR=1 turns warnings into errors.
SANITIZE ?= 0
WERROR ?= 0
JOBS ?= $(shell nproc)
ifeq ($(SANITIZE),1)
BUILD ?= build-asan
CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=Debug -DTW_SANITIZE=ON -DTW_BENCH=OFF
else
BUILD ?= build
CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo
endif
ifeq ($(WERROR),1)
CMAKE_FLAGS += -DTW_WERROR=ON
endif

.PHONY: all configure build run test bench fuzz fuzz-smoke clean

all: build

configure:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/tintway $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	for b in $(BUILD)/bench_*; do $$b; done

# libFuzzer targets (clang); fuzz-smoke runs each briefly, `make fuzz FUZZ_SECONDS=600` longer.
# The loader target builds a board from every file it accepts, so an input that takes longer than
# FUZZ_TIMEOUT seconds is a finding too (a board whose cost has no bound). FUZZ_WORKERS runs that
# many fuzzing processes side by side; findings land in build-fuzz/ as crash-*, timeout-*, oom-*.
FUZZ_SECONDS ?= 30
FUZZ_TIMEOUT ?= 10
FUZZ_WORKERS ?= 1
fuzz:
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_FUZZ=ON -DTW_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS) --target fuzz_level_loader
	mkdir -p build-fuzz/corpus
	./build-fuzz/fuzz_level_loader -max_total_time=$(FUZZ_SECONDS) -timeout=$(FUZZ_TIMEOUT) -max_len=1100000 \
	  -print_final_stats=1 -artifact_prefix=build-fuzz/ -dict=tests/fuzz/level_loader.dict \
	  $(if $(filter-out 1,$(FUZZ_WORKERS)),-fork=$(FUZZ_WORKERS)) \
	  build-fuzz/corpus tests/fixtures/levels tests/fixtures/play tests/fixtures/handmade assets/Config

fuzz-smoke:
	$(MAKE) fuzz FUZZ_SECONDS=20

clean:
	rm -rf build build-asan build-fuzz
