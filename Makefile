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

.PHONY: all configure build run test bench fuzz fuzz-smoke web serve-web web-test clean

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

# The browser build (scripts/install-deps --web first): the C libraries are built once for
# WebAssembly into a cache folder named after their build script, then the site into
# build-web/site/. `make serve-web` serves it on PORT; `make web-test` plays it in headless Chromium.
WEB_DEPS ?= $(HOME)/.cache/tintway/web-deps-$(shell sha1sum web/build-deps.sh | cut -c1-12)
PORT ?= 8080
$(WEB_DEPS)/stamp:
	bash web/build-deps.sh $(WEB_DEPS) $(JOBS)

web: $(WEB_DEPS)/stamp
	emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DTW_WEB_DEPS=$(WEB_DEPS) $(if $(filter 1,$(WERROR)),-DTW_WERROR=ON)
	cmake --build build-web -j $(JOBS) --target site

serve-web: web
	python3 -m http.server $(PORT) --bind 0.0.0.0 --directory build-web/site

# The test plays the solver's win of level 1, so it builds the desktop level tool too.
web-test: web configure
	cmake --build $(BUILD) -j $(JOBS) --target tintway-levels
	test -d web/test/node_modules/playwright-core || (cd web/test && npm ci --no-audit --no-fund)
	cd web/test && TINTWAY_LEVELS=$(abspath $(BUILD))/tintway-levels node site.test.mjs $(abspath build-web/site)

clean:
	rm -rf build build-asan build-fuzz build-web
