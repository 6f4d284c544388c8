# make run: installs what is missing, builds and plays the invitation.
# make test: installs what is missing, builds and runs every test, then the
# whole suite again built with the address and undefined-behaviour sanitizers.
BUILD ?= build
SANITIZED ?= build-sanitized
JOBS ?= $(shell nproc)

.PHONY: all setup configure build test test-sanitized run bench clean

all: build

setup:
	@tools/install-packages.sh

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-sanitized

test-sanitized: setup
	@cmake -S . -B $(SANITIZED) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON > /dev/null
	@cmake --build $(SANITIZED) -j $(JOBS)
	@cd $(SANITIZED) && LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

run: build
	./$(BUILD)/invite

bench:
	@tools/install-packages.sh bench
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@for b in $(BUILD)/bench/*_bench; do "$$b"; done

clean:
	rm -rf $(BUILD) $(SANITIZED)
