# SPDX-License-Identifier: GPL-3.0-or-later
# make run   — installs what is missing, builds, and starts the program
# make test  — installs what is missing, builds, and runs every test, then
#              runs them again built with AddressSanitizer and UBSan
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
# Tests run side by side, one to a core.
JOBS ?= $(shell nproc)

.PHONY: run test setup build screenshots package bench memcheck format format-check minimal

setup:
	bash tools/setup.sh

build: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build $(BUILD)

run: build
	cd $(BUILD)/run && ./ladovik

test: build
	cd $(BUILD) && ctest -j$(JOBS) --output-on-failure
	cmake -S . -B $(BUILD)-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLADOVIK_SANITIZE=ON
	cmake --build $(BUILD)-sanitize
	cd $(BUILD)-sanitize && ctest -j$(JOBS) --output-on-failure

# The program alone: no sound or MIDI module, no tests; it must build and start
minimal: setup
	bash tools/check-minimal-build.sh $(BUILD)-minimal

# The house layout (.clang-format): applied to every C++ file, or checked.
CXX_SOURCES = $(shell git ls-files '*.cpp' '*.h')

format: setup
	clang-format -i $(CXX_SOURCES)

format-check: setup
	clang-format --dry-run --Werror $(CXX_SOURCES)

screenshots: build
	bash tools/screenshots.sh $(BUILD) docs/screenshots

# A Debian package of the program, installed under /usr: build-package/ladovik_*.deb
package: setup
	cmake -S . -B $(BUILD)-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr
	cmake --build $(BUILD)-package --target ladovik run_folder
	cd $(BUILD)-package && cpack

# Start-up, memory, idle, sound, input and answer figures (see bench/run.py);
# BENCH_ARGS="--baseline OTHER_BUILD" times another build's start-up beside this one
bench: build
	bash tools/setup.sh bench
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) --target benchmarks
	python3 bench/run.py $(BUILD) $(BENCH_ARGS)

# Start-up and shut-down under valgrind memcheck
memcheck: build
	bash tools/setup.sh bench
	bash tools/memcheck.sh $(BUILD)
