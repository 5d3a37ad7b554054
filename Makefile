# Varnok Command: the two commands users need, and the benchmarks.
#   make run   installs what is missing, builds, prepares demo/ and starts the program
#   make test  installs what is missing, builds with sanitizers and runs every test
#   make bench installs what is missing, builds the benchmarks in Release and runs them

SHELL := /bin/bash
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
SUDO  := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

PACKAGES := cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
            zlib1g-dev libsdl2-dev libxxhash-dev clang libclang-rt-dev

TEST_DIR  := build/test
RUN_DIR   := build/release
BENCH_DIR := build/bench

.PHONY: run test bench deps

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

test: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DVARNOK_SANITIZE=ON -DVARNOK_TESTS=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

run: deps
	cmake -S . -B $(RUN_DIR) -DCMAKE_BUILD_TYPE=Release -DVARNOK_TESTS=OFF
	cmake --build $(RUN_DIR) -j $(JOBS)
	@if [ ! -x $(RUN_DIR)/varnok_world ]; then \
	  echo "make run: the sample-world generator (tools/varnok_world) is not built yet,"; \
	  echo "so demo/ cannot be prepared and varnok has no data files to start with."; \
	  echo "varnok itself is built: $(RUN_DIR)/varnok (start it inside a directory that holds its data files)."; \
	  exit 1; \
	fi
	rm -rf demo
	$(RUN_DIR)/varnok_world demo
	cd demo && ../$(RUN_DIR)/varnok

bench: deps
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DVARNOK_TESTS=OFF -DVARNOK_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	@status=0; for b in $(BENCH_DIR)/bench/bench_*; do \
	  [ -x "$$b" ] || continue; \
	  echo "== $$(basename $$b)"; \
	  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$$b" || status=1; \
	done; exit $$status
