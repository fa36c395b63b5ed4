# The two commands of a new machine:
#   make run    installs what is missing, builds, and runs the sphere intro
#   make test   installs what is missing, builds, and runs every test
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run run-titlecard test bench clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/bin/sphereintro

run-titlecard: build
	@$(BUILD)/bin/titlecard

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: configure
	@BUILD=$(BUILD) bench/run.sh

clean:
	rm -rf $(BUILD)
