# The two commands of the README. Both install what is missing (as root, from
# Debian's archive), then build.
.PHONY: all demo test bench fuzz soak clean

all:
	tools/setup.sh
	cmake --preset win64 && cmake --build --preset win64

demo:
	tools/demo.sh

test:
	tools/test.sh

bench:
	tools/bench.sh

fuzz:
	tools/setup.sh
	cmake --preset fuzz && cmake --build --preset fuzz
	tools/fuzz.sh $${FUZZ_SECONDS:-600}

soak:
	tools/setup.sh
	tools/soak.sh

clean:
	rm -rf build
