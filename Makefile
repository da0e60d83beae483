# The two commands of the README. Each does all set-up itself.
.PHONY: run test test-san test-tsan dependencias build-release build-pruebas build-san bench

JOBS ?= $(shell nproc)
CCACHE = $(shell command -v ccache 2>/dev/null)
LAUNCHER = $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache,)
# ccache keys on paths relative to the checkout, so that another clone of the same sources
# (CI's) finds what this machine has already compiled.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

dependencias:
	bash scripts/instalar-dependencias

build-release: dependencias
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release $(LAUNCHER) -DTARVELA_PRUEBAS=OFF -DTARVELA_BENCH=OFF
	cmake --build build/release -j $(JOBS) --target tarvela-dj

run: build-release
	./build/release/tarvela-dj

# Tests at the optimisation of a release, with line tables only: full debug information
# cost about a quarter more compile time, and failures and stack traces still name every
# file and line. The benchmarks are built by `make bench` only, not on every test run.
PRUEBAS_FLAGS = -O2 -g1 -DNDEBUG
build-pruebas: dependencias
	cmake -S . -B build/pruebas -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LAUNCHER) -DTARVELA_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$(PRUEBAS_FLAGS)" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$(PRUEBAS_FLAGS)"
	cmake --build build/pruebas -j $(JOBS)

test: build-pruebas
	cd build/pruebas && ctest --output-on-failure -j $(JOBS)

# Every test again under AddressSanitizer and UndefinedBehaviorSanitizer (what CI also runs).
# -O1 with line tables only: much quicker to compile than -O2 -g, and the sanitizers' stack
# traces still name every function, file and line.
SAN_FLAGS = -O1 -g1 -DNDEBUG
build-san: dependencias
	cmake -S . -B build/san -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LAUNCHER) -DTARVELA_SANITIZADORES=ON -DTARVELA_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$(SAN_FLAGS)" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$(SAN_FLAGS)"
	cmake --build build/san -j $(JOBS)

test-san: build-san
	cd build/san && ctest --output-on-failure -j $(JOBS)

# Every test again under ThreadSanitizer, by hand (not in CI: it would double its time). Its
# own self-test runs against the clock, which the sanitizer slows too much: left out.
test-tsan: dependencias
	cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LAUNCHER) -DTARVELA_TSAN=ON -DTARVELA_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$(SAN_FLAGS)" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$(SAN_FLAGS)"
	cmake --build build/tsan -j $(JOBS)
	cd build/tsan && ctest --output-on-failure -j $(JOBS) -E '^autoprueba_motor$$'

bench: dependencias
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release $(LAUNCHER) -DTARVELA_PRUEBAS=OFF
	cmake --build build/bench -j $(JOBS)
