# make run: installs what is missing, builds and plays the invitation.
# make test: installs what is missing, builds and runs every test, then the
# whole suite again built with the address and undefined-behaviour sanitizers
# (all but the minute of sound under load, a timing test).
BUILD ?= build
SANITIZED ?= build-sanitized
TSANITIZED ?= build-tsan
CLANG ?= build-clang
JOBS ?= $(shell nproc)
# CI: WERROR=ON, every compiler warning an error.
WERROR ?= OFF

WEB ?= build-web
FUZZED ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: all setup configure build build-all test test-sanitized test-tsan test-clang test-sound test-web test-package install uninstall deb run web serve bench bench-fuzz bench-peers bench-page coverage fuzz format screenshots clean

all: build

setup:
	@tools/install-packages.sh

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DWERROR=$(WERROR) > /dev/null

# What make run needs: the tools and the generators they are made with; the
# tests and benchmarks are built by make test and make bench.
build: configure
	@cmake --build $(BUILD) -j $(JOBS) --target invite invite-window gusplay gusplay-live

# Everything: the tools, the tests, the benchmarks.
build-all: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build-all
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE sound
	@$(MAKE) --no-print-directory test-sound
	@$(MAKE) --no-print-directory test-web
	@$(MAKE) --no-print-directory test-package
	@$(MAKE) --no-print-directory test-sanitized
	@$(MAKE) --no-print-directory test-tsan

test-sanitized: setup
	@cmake -S . -B $(SANITIZED) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON -DWERROR=$(WERROR) > /dev/null
	@cmake --build $(SANITIZED) -j $(JOBS)
	@cd $(SANITIZED) && LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) -LE sound

# Everything that runs on more than one thread (the tests labelled threads:
# the sound ring and queue, the mailboxes, the PNG workers, the window) under ThreadSanitizer.
test-tsan: setup
	@cmake -S . -B $(TSANITIZED) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTSAN=ON -DWERROR=$(WERROR) > /dev/null
	@cmake --build $(TSANITIZED) -j $(JOBS) --target thread_tests invite invite-window send_close check_text_window
	@cd $(TSANITIZED) && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/tsan.supp" \
	  ctest --output-on-failure -j $(JOBS) -L threads

# The same sources built and tested with clang (the sound under load aside).
test-clang:
	@tools/install-packages.sh clang
	@CC=clang CXX=clang++ cmake -S . -B $(CLANG) -DCMAKE_BUILD_TYPE=Release -DWERROR=$(WERROR) > /dev/null
	@cmake --build $(CLANG) -j $(JOBS)
	@cd $(CLANG) && ctest --output-on-failure -j $(JOBS) -LE sound

# The window's sound through a real PulseAudio server under load (60 s), alone.
test-sound: build-all
	@cd $(BUILD) && ctest --output-on-failure -L sound

run: build
	./$(BUILD)/invite

# The web page: a static folder, $(WEB)/site, for any web server, and the
# same page in one file, $(WEB)/site/invite.html. Its title picture and words
# come from a headless run of the native build.
web: build
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB) -DCMAKE_BUILD_TYPE=Release \
	  -DNATIVE_INVITE=$(CURDIR)/$(BUILD)/invite > /dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB) -j $(JOBS)

# HOST=0.0.0.0 (or one of this machine's addresses) lets other devices in,
# a phone on the same network for one; PORT= another port.
HOST ?= 127.0.0.1
PORT ?= 8000
serve: web
	@if [ "$(HOST)" = 127.0.0.1 ] || [ "$(HOST)" = localhost ]; then \
	  echo "The invitation at http://127.0.0.1:$(PORT)/ on this machine only (HOST=0.0.0.0 lets other devices in)"; \
	else \
	  for address in $$( [ "$(HOST)" = 0.0.0.0 ] && hostname -I || echo "$(HOST)"); do \
	    echo "The invitation at http://$$address:$(PORT)/"; done; \
	  echo "(from another device over plain http the sound takes the browser's simpler path)"; \
	fi; echo "Ctrl+C stops the server"
	@python3 -m http.server --bind $(HOST) $(PORT) --directory $(WEB)/site

# The page in headless Chromium against the native headless runs.
test-web: build web
	@tests/web/run.sh $(WEB)/site $(BUILD)/invite $(WEB)/test

bench:
	@tools/install-packages.sh bench
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@for b in $(BUILD)/bench/*_bench; do "$$b"; done
	@xvfb-run -a -s "-screen 0 1280x1024x24" bench/window_bench.sh $(BUILD) 20 5
	@bench/video_bench.sh $(BUILD)
	@bench/terminal_bench.py $(BUILD)/invite 30

# The pictures README and docs/running.md show, remade from a scripted run.
screenshots: build
	@tools/screenshots.sh $(BUILD)

# The fuzz targets under ASan and UBSan with clang's libFuzzer, FUZZ_SECONDS each.
fuzz:
	@tools/install-packages.sh fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZED) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON -DFUZZ=ON -DWERROR=$(WERROR) \
	  -DBUILD_TESTING=OFF > /dev/null
	@cmake --build $(FUZZED) -j $(JOBS) --target fuzz_module fuzz_song fuzz_options fuzz_polygon
	@tools/fuzz.sh $(FUZZED) $(FUZZ_SECONDS)

# make install: into PREFIX (DESTDIR honoured), the web page with it; make
# uninstall removes what the last make install put there.
PREFIX ?= /usr/local
install: web
	@cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) -DWEB_SITE=$(CURDIR)/$(WEB)/site > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@DESTDIR=$(DESTDIR) cmake --install $(BUILD)

uninstall:
	@[ -f $(BUILD)/install_manifest.txt ] || { echo "nothing installed from $(BUILD)"; exit 1; }
	@sed 's|^|$(DESTDIR)|' $(BUILD)/install_manifest.txt | xargs -d '\n' rm -fv

# The Debian package, build/kymatic-invite_VERSION_amd64.deb, and its test:
# lintian, then installed into a throw-away root and run from there.
deb: web
	@tools/install-packages.sh package
	@cmake -S . -B $(BUILD) -DWEB_SITE=$(CURDIR)/$(WEB)/site > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@cd $(BUILD) && cpack -G DEB > cpack.log 2>&1 || { cat cpack.log; exit 1; }
	@ls $(BUILD)/kymatic-invite_*_amd64.deb

test-package: deb
	@tests/package/deb_test.sh $(BUILD)/kymatic-invite_*_amd64.deb

# gusplay against openmpt123 and xmp on real modules from Debian's game data packages.
bench-peers: build
	@tools/install-packages.sh bench
	@bench/real_modules.sh $(BUILD)/real-modules
	@bench/gusplay_peers.sh $(BUILD)/gusplay $(BUILD)/real-modules

# Executions a second of each fuzz target, 30 s each on one core.
# The page's CPU a frame against an idle page's, in headless Chromium.
bench-page: web
	@bench/page_bench.sh 5 $(WEB)/site

bench-fuzz:
	@tools/install-packages.sh fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZED) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON -DFUZZ=ON \
	  -DBUILD_TESTING=OFF > /dev/null
	@cmake --build $(FUZZED) -j $(JOBS) --target fuzz_module fuzz_song fuzz_options fuzz_polygon
	@bench/fuzz_bench.sh $(FUZZED) 30

# What the module fuzz corpus alone, and with the whole test suite, reaches of
# the music player, the start-up and gusplay's program: clang's source-based
# coverage, lines and branches, and every line not reached, in $(COVERED)/coverage/.
COVERED ?= build-coverage
coverage:
	@tools/install-packages.sh coverage
	@CC=clang CXX=clang++ cmake -S . -B $(COVERED) -DCMAKE_BUILD_TYPE=Debug -DCOVERAGE=ON > /dev/null
	@cmake --build $(COVERED) -j $(JOBS)
	@tools/coverage.sh $(COVERED)

# Every C++ source in the project's style (.clang-format).
format:
	@tools/install-packages.sh format
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(SANITIZED) $(TSANITIZED) $(CLANG) $(FUZZED) $(WEB)
