# Entry points for users and CI. Builds go to build/ (Release), build-sanitize/
# (ASan + UBSan), build-tsan/ (ThreadSanitizer), build-bench/, build-fuzz/
# (clang, libFuzzer) and build-deb/.
# Each command first installs the Debian packages it needs that are missing
# (the lists in packages/, through packages/install.sh).
JOBS ?= $(shell nproc)
# Recipes run in bash, where a pipe fails when any of its commands fails.
SHELL := /bin/bash
.SHELLFLAGS := -o pipefail -c
# ctest's line for each test, cut to 80 columns (run from a build directory).
CTEST_LINES = awk -f ../tests/ctest_lines.awk
SAMPLE ?= samples/sample.msg
PACKAGES = packages/install.sh

# The build tree the viewer, make test and make install use. Its first
# configure leaves the tests out unless they are asked for; later ones keep
# what the tree has. The programs link the shared libraries unless
# STATIC_LINK=ON.
BUILD ?= build
STATIC_LINK ?= OFF
configure = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DTAMRIX_WERROR=ON \
  -DTAMRIX_STATIC_LINK=$(STATIC_LINK) $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DBUILD_TESTING=OFF) $(1)

.PHONY: all build viewer run test check sanitize tsan bench fuzz deb install uninstall clean

all: build

# The viewer alone.
viewer:
	$(PACKAGES) run
	$(call configure)
	cmake --build $(BUILD) -j $(JOBS) --target tamrix

# The sample dump, with the sample's control file; what is saved with W goes
# to build/saves/.
run: viewer
	mkdir -p $(BUILD)/saves
	cd $(BUILD)/saves && TAMRIX_CTL=$(CURDIR)/samples/TAMRIX.CTL ../tamrix $(abspath $(SAMPLE))
	@saved=$$(ls $(BUILD)/saves); [ -z "$$saved" ] || echo "Saved in $(BUILD)/saves/: $$saved"

# Everything, the tests included.
build:
	$(PACKAGES) run test deb
	$(call configure,-DBUILD_TESTING=ON)
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) | $(CTEST_LINES)

check: test

# The whole suite once more with the portable vector code forced, in the
# same build.
.PHONY: test-portable
test-portable: build
	cd $(BUILD) && TAMRIX_SIMD=portable ctest --output-on-failure -j $(JOBS) | $(CTEST_LINES)

# The viewer and the unit tests cross-built for 64-bit ARM with Debian's
# cross compiler, the tests run under qemu-user (the terminal tests need
# the programs to run here). The slowest test takes a minute or two there;
# one that has not ended in ARM64_TEST_SECONDS fails with its name.
ARM64_TEST_SECONDS ?= 600
.PHONY: cross-arm64
cross-arm64:
	$(PACKAGES) run test cross-arm64
	cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DTAMRIX_WERROR=ON
	cmake --build build-arm64 -j $(JOBS)
	cd build-arm64 && ctest --output-on-failure -j $(JOBS) --timeout $(ARM64_TEST_SECONDS) | $(CTEST_LINES)

# The viewer and the tests built with clang, every warning an error, and
# the tests run.
.PHONY: clang
clang:
	$(PACKAGES) run test
	cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=Release -DTAMRIX_WERROR=ON -DCMAKE_CXX_COMPILER=clang++
	cmake --build build-clang -j $(JOBS)
	cd build-clang && ctest --output-on-failure -j $(JOBS) | $(CTEST_LINES)

sanitize:
	$(PACKAGES) run test deb
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTAMRIX_SANITIZE=ON -DTAMRIX_WERROR=ON -DTAMRIX_STATIC_LINK=OFF
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && TAMRIX_LONG_TESTS=1 ctest --output-on-failure -j $(JOBS) | $(CTEST_LINES)

# Every test but those of the programs in a terminal, then one real run of
# the replay driver on a dump loaded and searched on threads. A report of
# ThreadSanitizer fails the test or the run that made it.
TSAN_SKIPPED = e2e|^install$$|^configure$$
tsan:
	$(PACKAGES) run test deb
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMRIX_TSAN=ON -DTAMRIX_WERROR=ON -DTAMRIX_STATIC_LINK=OFF
	cmake --build build-tsan -j $(JOBS)
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j $(JOBS) \
	  -E '$(TSAN_SKIPPED)' | $(CTEST_LINES)
	TSAN_OPTIONS=halt_on_error=1 bash tests/e2e/threads_replay.sh build-tsan/tamrix-replay

bench:
	$(PACKAGES) run test
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTAMRIX_BENCH=ON -DTAMRIX_WERROR=ON -DTAMRIX_STATIC_LINK=$(STATIC_LINK)
	cmake --build build-bench -j $(JOBS)
	bench/run.sh build-bench

# Each fuzz target runs FUZZ_SECONDS on its seeds (fuzz/corpus/TARGET); what
# it finds is kept in build-fuzz/corpus/TARGET for the next run, a crash in
# build-fuzz/crashes/ (copy one into fuzz/corpus/TARGET to replay it in make test).
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = loader settings find_folded key_decoder viewer dump_input packet_reader \
  stored_message squish_reader jam_reader bundle_reader

fuzz:
	$(PACKAGES) run test
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMRIX_FUZZ=ON -DTAMRIX_WERROR=ON -DCMAKE_CXX_COMPILER=clang++-14
	cmake --build build-fuzz -j $(JOBS) --target $(addsuffix _fuzz,$(FUZZ_TARGETS))
	mkdir -p build-fuzz/crashes
	for target in $(FUZZ_TARGETS); do \
	  mkdir -p build-fuzz/corpus/$$target && \
	  build-fuzz/fuzz/$${target}_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=20 -rss_limit_mb=4096 \
	    -artifact_prefix=build-fuzz/crashes/$${target}- \
	    build-fuzz/corpus/$$target fuzz/corpus/$$target || exit 1; \
	done

# The Debian package, built with Debian's compiler and linker flags (every
# hardening), checked by lintian: build-deb/tamrix_VERSION_ARCH.deb.
deb: export DEB_BUILD_MAINT_OPTIONS = hardening=+all
deb:
	$(PACKAGES) run deb
	CXXFLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	  cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr
	cmake --build build-deb -j $(JOBS) --target tamrix
	cd build-deb && cpack -G DEB
	lintian --fail-on error build-deb/tamrix_*.deb

# The program, its manual page, the example control file, the copyright and
# NEWS under $(DESTDIR)$(PREFIX), by CMake's install rules; uninstall removes
# what the last install put in place (CMake's list of it, under the DESTDIR
# given) and the folders of Tamrix's own that are left empty.
PREFIX ?= /usr/local

install: viewer
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	@[ -f $(BUILD)/install_manifest.txt ] || { echo "uninstall: nothing was installed from $(BUILD)"; exit 1; }
	sed 's|^|$(DESTDIR)|' $(BUILD)/install_manifest.txt | xargs -d '\n' rm -f --
	sed -n 's|\(.*/tamrix\)/.*|$(DESTDIR)\1|p' $(BUILD)/install_manifest.txt | sort -u | \
	  while read -r folder; do [ ! -d "$$folder" ] || find "$$folder" -depth -type d -empty -delete; done

clean:
	rm -rf build build-sanitize build-tsan build-bench build-fuzz build-deb build-arm64 build-clang
