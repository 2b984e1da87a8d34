# Front door of the build. Every target first installs missing Debian packages.
#   make run        build and start the program (the headless tour without a display)
#   make test       build and run every test (CTest)
#   make bench      build and run the benchmarks (Release; medians of BENCH_REPS runs)
#   make test-asan  build and run the tests under AddressSanitizer + UBSan
#   make fuzz       build the libFuzzer targets with clang and run each briefly
#   make docs       the reference of the public headers (Doxygen) in build-docs/html/
#   make format     clang-format the tree
#   make deb        Debian packages of the library and the demo in build-deb/ (lintian-checked)
#   make deb-test   builds the hello example against what those packages hold
# WERROR=1 turns warnings into errors (CI).

BUILD ?= build
JOBS ?= $(shell nproc)
WERROR ?= 0
CMAKE_FLAGS = -G Ninja -DQV_WERROR=$(if $(filter 1,$(WERROR)),ON,OFF)
FUZZ_SECONDS ?= 60
# A slow (10 s) or greedy (2 GB) input is a finding like a crash; inputs up to 64 KB.
FUZZ_LIMITS = -max_len=65536 -timeout=10 -rss_limit_mb=2048
# FUZZ_TARGETS picks some targets by name (fuzz_xml fuzz_color ...); all by default.
FUZZ_TARGETS ?= $(notdir $(basename $(wildcard fuzz/fuzz_*.cpp)))
# Benchmarks repeat interleaved and report the median; rows with a peer library run ours and
# the peer's call in pairs and end with the pooled paired ratios. BENCH_FILTER picks some by
# name.
BENCH_REPS ?= 5
BENCH_FILTER ?= .
BENCH_ARGS = --benchmark_repetitions=$(BENCH_REPS) --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_filter='$(BENCH_FILTER)'

.PHONY: all run test bench test-asan fuzz docs format deps clean deb deb-test

all: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@scripts/install-deps

run: all
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then $(BUILD)/varnoth; else $(BUILD)/tools/varnoth-tour out/tour; fi

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench:
	@scripts/install-deps bench
	cmake -S . -B build-bench $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_BENCH=ON >/dev/null
	cmake --build build-bench -j $(JOBS)
	@echo "== $$(date -u '+%Y-%m-%d %H:%M UTC'), commit $$(git rev-parse --short HEAD 2>/dev/null || echo unknown)$$(git diff --quiet HEAD 2>/dev/null || echo ' (modified)'), load $$(cut -d' ' -f1-3 /proc/loadavg)"
	@for b in build-bench/bench/qv_bench_*; do [ -x "$$b" ] && "$$b" $(BENCH_ARGS) || exit 1; done
	@echo "== the kernel benchmarks again at the SSE2 width (QV_SIMD=plain|sse2|avx2 caps it)"
	@for b in draw raster gdi; do QV_SIMD=sse2 build-bench/bench/qv_bench_$$b $(BENCH_ARGS) || exit 1; done

test-asan:
	@scripts/install-deps asan
	cmake -S . -B build-asan $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON >/dev/null
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

fuzz:
	@scripts/install-deps fuzz
	CC=clang CXX=clang++ cmake -S . -B build-fuzz $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON >/dev/null
	cmake --build build-fuzz -j $(JOBS)
	@mkdir -p build-fuzz/artifacts
	@for n in $(FUZZ_TARGETS); do f=build-fuzz/fuzz/$$n; [ -x "$$f" ] || exit 1; \
	  mkdir -p build-fuzz/corpus/$$n; \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0 \
	  "$$f" -max_total_time=$(FUZZ_SECONDS) $(FUZZ_LIMITS) -artifact_prefix=build-fuzz/artifacts/$$n- \
	    build-fuzz/corpus/$$n fuzz/corpus/$$n || exit 1; done

# Warnings fail it (docs/Doxyfile); doxygen and graphviz are not needed by anything else.
docs:
	@scripts/install-deps docs
	rm -rf build-docs && mkdir -p build-docs
	doxygen docs/Doxyfile
	@echo "build-docs/html/index.html"

# The packages are built from a copy of the tree's files (tracked and new, not ignored),
# since dpkg-buildpackage writes them beside the source folder. The package build runs with
# a home of its own, so the compiler cache is named to it.
deb:
	@scripts/install-deps deb
	rm -rf build-deb && mkdir -p build-deb/src
	git ls-files -co --exclude-standard -z | xargs -0 cp --parents -t build-deb/src
	cd build-deb/src && CCACHE_BASEDIR=$(CURDIR) CCACHE_DIR="$$(ccache -k cache_dir 2>/dev/null)" \
	  dpkg-buildpackage -b -us -uc
	lintian --fail-on error build-deb/*.changes

deb-test:
	@scripts/install-deps deb
	scripts/deb-test build-deb

format:
	find src tests bench tools fuzz plugins -name '*.h' -o -name '*.cpp' 2>/dev/null | xargs -r clang-format -i

clean:
	rm -rf build build-bench build-asan build-fuzz build-docs build-deb
