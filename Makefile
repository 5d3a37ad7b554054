# Varnok Command: the two commands users need.
#   make run   installs what is missing, builds, prepares demo/ and starts the program
#   make test  installs what is missing, builds with sanitizers and runs every test

SHELL := /bin/bash
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
SUDO  := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

PACKAGES := cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
            zlib1g-dev libsdl2-dev clang libclang-rt-dev

TEST_DIR := build/test
RUN_DIR  := build/release

.PHONY: run test deps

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
