# The two commands of a new machine:
#   make run    installs what building and running need (scripts/install-deps run),
#               builds the programs, and runs the sphere intro
#   make test   installs what the tests need too, builds everything, and runs every test
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
THREAD_BUILD ?= build-thread
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
RELEASE = $(BUILD)/release
VERSION := $(shell sed -n 's/^project.bbsads VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

.PHONY: all deps deps-run deps-release configure build programs web run run-titlecard dosbox-intro dosbox-card install \
	test test-sanitize test-thread test-fuzz bench compare deb dist dos-zip web-dist check-reproducible clean

all: build

deps:
	@scripts/install-deps

deps-run:
	@scripts/install-deps run

deps-release:
	@scripts/install-deps release

configure: deps
	@$(CONFIGURE)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)
	@if command -v emcmake >/dev/null; then $(MAKE) --no-print-directory web; \
	  else echo "the web page is not built: emscripten is not installed (scripts/install-deps test)"; fi

# What running needs and no more: the three programs, the stored song and the
# DOS programs; not the tests, the benchmarks or the web page.
programs: deps-run
	@$(CONFIGURE)
	@cmake --build $(BUILD) -j $(JOBS) --target programs

# The page: $(BUILD)/web/index.html with a .js and a .wasm for each program, built
# by Debian's emscripten (whose tools find Debian's acorn only through NODE_PATH)
# from the logic, the host's model of the PC and the web presenters. The FM chip's
# source comes from npm, as package-lock.json pins it; the text font from the host build.
WEB_BUILD ?= $(BUILD)/web-cmake
web: export NODE_PATH := /usr/share/nodejs
web: configure node_modules/.package-lock.json
	@command -v emcmake >/dev/null || { echo "make web needs emscripten: scripts/install-deps installs it" >&2; exit 1; }
	@cmake --build $(BUILD) -j $(JOBS) --target vga_font
	@emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DBBSADS_WEB_OUT=$(abspath $(BUILD))/web \
	  -DBBSADS_VGA_FONT_CPP=$(abspath $(BUILD))/generated/vga_font_8x16.cpp >$(BUILD)/web-configure.log 2>&1 \
	  || { cat $(BUILD)/web-configure.log; exit 1; }
	@cmake --build $(WEB_BUILD) -j $(JOBS)

node_modules/.package-lock.json: package.json package-lock.json
	@npm ci --no-audit --no-fund --loglevel=error

# Without a display the intro says so; the hint shows a headless run to try instead.
run: programs
	@$(BUILD)/bin/sphereintro || { status=$$?; [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ] || \
	  echo "no display here: try $(BUILD)/bin/sphereintro --headless --esc-at 3000 --shot 900:page.png (README.md)" >&2; \
	  exit $$status; }

run-titlecard: programs
	@$(BUILD)/bin/titlecard

# The DOS programs in DOSBox, shown at 4:3 as a VGA monitor shows them; DOSBox
# closes when the program ends. Without a sound card SDL's dummy sound device
# keeps ALSA's complaints about the missing card off the terminal.
dosbox-intro dosbox-card: programs
	@command -v dosbox >/dev/null || { echo "make $@ needs DOSBox: apt-get install dosbox" >&2; exit 1; }
	@if ls /dev/snd/pcm* >/dev/null 2>&1; then sound=; else sound=SDL_AUDIODRIVER=dummy; fi; \
	  env $$sound dosbox -exit -conf dist/dos/dosbox.conf $(BUILD)/dos/$(if $(filter dosbox-intro,$@),SPHERE,TITLE).COM

# The programs, their data, man pages, completions, desktop entries, icons and
# AppStream metadata (and the web page, where make web has built it) under
# PREFIX; DESTDIR=D puts the tree under D instead, for packaging.
install: programs
	@cmake --build $(BUILD) -j $(JOBS) --target install_files
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

# The release files, in $(RELEASE)/: a Debian package built by debhelper from a
# copy of this tree, the source archive of the commit, the DOS programs as a BBS
# archive, the web page as an archive for a static host.
deb: deps-release
	@dist/build-deb.sh $(RELEASE)

dist:
	@mkdir -p $(RELEASE)
	@git diff --quiet HEAD || echo "make dist: the archive holds the commit $$(git rev-parse --short HEAD), not the changes since" >&2
	@git archive --format=tar.gz --prefix=bbsads-$(VERSION)/ -o $(RELEASE)/bbsads-$(VERSION).tar.gz HEAD
	@echo $(RELEASE)/bbsads-$(VERSION).tar.gz

dos-zip: deps-release
	@$(CONFIGURE)
	@cmake --build $(BUILD) -j $(JOBS) --target dos_zip
	@ls $(RELEASE)/*.ZIP

web-dist: web
	@cmake --build $(BUILD) --target web_zip
	@ls $(RELEASE)/bbsads-web-*.zip

# Two builds of the package, the DOS programs, the man pages and the web page in
# different folders at different times, compared byte for byte.
check-reproducible: deps
	@dist/check-reproducible.sh $(BUILD)/reproducible

# Every test once: a test that fails is reported, never run again to pass.
test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Every test again with AddressSanitizer and UBSan: out-of-bounds reads and
# writes, overflow and undefined shifts in the logic stop the run.
test-sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBBSADS_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS)

# The sound device's thread against the show's, under ThreadSanitizer: the
# music kit's calls, pause and the retrace's steering while the callback renders;
# and the callback's samples and writes against the thread that writes the files.
test-thread: deps
	@cmake -S . -B $(THREAD_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBBSADS_THREAD_SANITIZE=ON >/dev/null
	@cmake --build $(THREAD_BUILD) -j $(JOBS) --target audio_thread_test fm_card_test
	@SDL_AUDIODRIVER=dummy TSAN_OPTIONS=halt_on_error=1 $(THREAD_BUILD)/bin/audio_thread_test
	@TSAN_OPTIONS=halt_on_error=1 $(THREAD_BUILD)/bin/fm_card_test --gtest_filter='SpscQueue.*:CardFileThread*'

# The libFuzzer targets, built with clang, ASan and UBSan; each committed corpus
# (tests/fuzz/<target>/) is replayed once as a test, and the unpacker's tests run
# under clang's UBSan too. To fuzz on, see tests/fuzz/README.md.
test-fuzz: deps
	@CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBBSADS_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@cd $(FUZZ_BUILD) && ctest --output-on-failure -L 'fuzz|unpack' -j $(JOBS)

bench: configure
	@BUILD=$(BUILD) bench/run.sh

# The programs side by side with DOSBox and adplay on this machine (bench/README.md);
# ROUNDS=N and WINDOW_SECONDS=S make a quicker run.
compare: build
	@scripts/install-deps compare
	@BUILD=$(BUILD) bench/compare.sh

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(THREAD_BUILD) $(FUZZ_BUILD)
