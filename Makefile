# Wrapper around CMake. Each target installs the Debian packages it needs
# first, if any is missing (scripts/install-deps.sh GROUP).
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
WEB_BUILD  ?= build-web
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
# Fuzz targets run side by side, one a core by default.
FUZZ_PARALLEL ?= $(JOBS)
WEB_PORT   ?= 8080
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX     ?= /usr/local
# Compiler warnings are errors in CI (CI=true, as .ci/run is called) or with
# WERROR=ON; WERROR=OFF turns that off again. Otherwise each build folder
# keeps what it was configured with: warnings shown, not errors, at first.
WERROR     ?= $(if $(filter true,$(CI)),ON)
WERROR_FLAG = $(if $(WERROR),-DZORB_WERROR=$(WERROR))

.PHONY: all deps deps-build deps-package deps-test deps-fuzz deps-web build play test test-asan test-tsan ci clean \
        install uninstall package web serve-web test-web fuzz

all: build

# Every group of packages (what CI installs).
deps:
	@scripts/install-deps.sh all
deps-build:
	@scripts/install-deps.sh build
deps-package:
	@scripts/install-deps.sh package
deps-test:
	@scripts/install-deps.sh test
deps-fuzz:
	@scripts/install-deps.sh fuzz
deps-web:
	@scripts/install-deps.sh build web

# The tests are built when GoogleTest is there (make test installs it).
$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(WERROR_FLAG)

build: deps-build $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/bin/zorbelmantiko

# The game and zorb-engine with their desktop entry, icons, metainfo and man
# pages under PREFIX; `make uninstall` with the same PREFIX removes them.
install: build
	cmake --install $(BUILD) --prefix $(abspath $(PREFIX))

uninstall:
	cmake -D PREFIX=$(abspath $(PREFIX)) -D BUILD=$(abspath $(BUILD)) -P scripts/uninstall.cmake

# The Debian package: dpkg-buildpackage on a clean copy of the source tree
# (scripts/build-deb.sh) gives $(BUILD)/zorbelmantiko_VERSION_ARCH.deb.
package: deps-package
	JOBS=$(JOBS) scripts/build-deb.sh $(BUILD)

test: deps-test $(BUILD)/CMakeCache.txt
	cmake -S . -B $(BUILD) -DBUILD_TESTING=ON $(WERROR_FLAG)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps-test
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORB_SANITIZE=address -DBUILD_TESTING=ON $(WERROR_FLAG)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -LE nosan

# The threaded platform code under ThreadSanitizer.
test-tsan: deps-test
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORB_SANITIZE=thread -DBUILD_TESTING=ON $(WERROR_FLAG)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target platform_tests
	cd $(TSAN_BUILD) && ctest --output-on-failure -L platform

# libFuzzer targets (fuzz/) built with clang under AddressSanitizer and UBSan
# in $(FUZZ_BUILD)/, each run for FUZZ_SECONDS; any finding fails.
$(FUZZ_BUILD)/CMakeCache.txt:
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORB_SANITIZE=fuzz

fuzz: deps-fuzz $(FUZZ_BUILD)/CMakeCache.txt
	$(if $(WERROR_FLAG),cmake $(FUZZ_BUILD) $(WERROR_FLAG))
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_PARALLEL)

# The game in a browser page (emscripten): $(WEB_BUILD)/ holds index.html, the
# program's .js (with its .wasm inside, so the page also plays from file://),
# and the engine bench's page in bench/. Emscripten's
# tools find their JavaScript modules through Debian's NODE_PATH also when the
# machine's node is another one.
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs

$(WEB_BUILD)/CMakeCache.txt:
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DZORB_ICONGEN=$(ICONGEN)

# The page's icons are drawn by the build machine's zorb-icongen.
ICONGEN = $(abspath $(BUILD))/tools/zorb-icongen

web: deps-web $(BUILD)/CMakeCache.txt $(WEB_BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target zorb-icongen
	$(EMSCRIPTEN_ENV) cmake $(WEB_BUILD) -DZORB_ICONGEN=$(ICONGEN) $(WERROR_FLAG)
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# Local play at http://127.0.0.1:$(WEB_PORT)/, gzip for browsers that take it
# (any static web server will do, or the page opened from disk).
serve-web: web
	node tests/web/serve.js $(WEB_BUILD) $(WEB_PORT)

# The page in headless Chromium against the headless machine's pictures.
tests/web/node_modules/.package-lock.json: tests/web/package-lock.json
	cd tests/web && npm ci --no-audit --no-fund

test-web: build web tests/web/node_modules/.package-lock.json
	ZORB_WEB_DIR=$(abspath $(WEB_BUILD)) ZORB_HEADLESS=$(abspath $(BUILD))/bin/zorb-headless node tests/web/web_test.js

ci: deps test test-web test-asan test-tsan fuzz

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(WEB_BUILD) $(FUZZ_BUILD)
