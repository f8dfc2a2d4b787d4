# Entry points for users and CI. Builds go to build/ (Release), build-sanitize/
# (ASan + UBSan), build-bench/ and build-fuzz/ (clang, libFuzzer).
JOBS ?= $(shell nproc)
SAMPLE ?= samples/sample.msg

.PHONY: all build run test sanitize bench fuzz install uninstall clean

all: build

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j $(JOBS)

run: build
	@if [ ! -x build/tamrix ]; then echo "tamrix: the viewer is not built yet"; exit 1; fi
	cd samples && ../build/tamrix $(notdir $(SAMPLE))

test: build
	cd build && ctest --output-on-failure -j $(JOBS)

sanitize:
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTAMRIX_SANITIZE=ON
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && TAMRIX_LONG_TESTS=1 ctest --output-on-failure -j $(JOBS)

bench:
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTAMRIX_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	bench/run.sh build-bench

clean:
	rm -rf build build-sanitize build-bench build-fuzz
