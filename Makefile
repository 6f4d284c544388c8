# make run: installs what is missing, builds and plays the invitation.
# make test: installs what is missing, builds and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all setup configure build test run bench clean

all: build

setup:
	@tools/install-packages.sh

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

run: build
	./$(BUILD)/invite

bench: build
	@for b in $(BUILD)/bench/*_bench; do "$$b"; done

clean:
	rm -rf $(BUILD)
