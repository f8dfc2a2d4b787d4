# Entry points for users and CI. Builds go to build/ (Release), build-sanitize/
# (ASan + UBSan), build-bench/ and build-fuzz/ (clang, libFuzzer).
JOBS ?= $(shell nproc)
# Recipes run in bash, where a pipe fails when any of its commands fails.
SHELL := /bin/bash
.SHELLFLAGS := -o pipefail -c
# ctest's line for each test, cut to 80 columns (run from a build directory).
CTEST_LINES = awk -f ../tests/ctest_lines.awk
SAMPLE ?= samples/sample.msg

.PHONY: all build run test sanitize bench fuzz install uninstall clean

all: build

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTAMRIX_WERROR=ON
	cmake --build build -j $(JOBS)

run: build
	@if [ ! -x build/tamrix ]; then echo "tamrix: the viewer is not built yet"; exit 1; fi
	cd samples && ../build/tamrix $(notdir $(SAMPLE))

test: build
	cd build && ctest --output-on-failure -j $(JOBS) | $(CTEST_LINES)

sanitize:
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTAMRIX_SANITIZE=ON -DTAMRIX_WERROR=ON
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && TAMRIX_LONG_TESTS=1 ctest --output-on-failure -j $(JOBS) | $(CTEST_LINES)

bench:
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTAMRIX_BENCH=ON -DTAMRIX_WERROR=ON
	cmake --build build-bench -j $(JOBS)
	bench/run.sh build-bench

# Each fuzz target runs FUZZ_SECONDS on its seeds (fuzz/corpus/TARGET); what
# it finds is kept in build-fuzz/corpus/TARGET for the next run, a crash in
# build-fuzz/crashes/ (copy one into fuzz/corpus/TARGET to replay it in make test).
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = loader settings find_folded key_decoder viewer dump_input

fuzz:
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMRIX_FUZZ=ON -DTAMRIX_WERROR=ON -DCMAKE_CXX_COMPILER=clang++-14
	cmake --build build-fuzz -j $(JOBS) --target $(addsuffix _fuzz,$(FUZZ_TARGETS))
	mkdir -p build-fuzz/crashes
	for target in $(FUZZ_TARGETS); do \
	  mkdir -p build-fuzz/corpus/$$target && \
	  build-fuzz/fuzz/$${target}_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=20 -rss_limit_mb=4096 \
	    -artifact_prefix=build-fuzz/crashes/$${target}- \
	    build-fuzz/corpus/$$target fuzz/corpus/$$target || exit 1; \
	done

# The program, its manual page and the example control file, under
# $(DESTDIR)$(PREFIX), where cmake --install puts them too. TAMRIX_BINARY
# names another build of the program to install (make -o build skips the build).
PREFIX ?= /usr/local
TAMRIX_BINARY ?= build/tamrix
DOCDIR = $(DESTDIR)$(PREFIX)/share/doc/tamrix

install: build
	install -D -m 755 $(TAMRIX_BINARY) $(DESTDIR)$(PREFIX)/bin/tamrix
	install -D -m 644 tamrix.1 $(DESTDIR)$(PREFIX)/share/man/man1/tamrix.1
	install -D -m 644 samples/TAMRIX.CTL $(DOCDIR)/TAMRIX.CTL

uninstall:
	rm -f $(DESTDIR)$(PREFIX)/bin/tamrix $(DESTDIR)$(PREFIX)/share/man/man1/tamrix.1 \
	  $(DOCDIR)/TAMRIX.CTL
	if [ -d $(DOCDIR) ]; then rmdir --ignore-fail-on-non-empty $(DOCDIR); fi

clean:
	rm -rf build build-sanitize build-bench build-fuzz
