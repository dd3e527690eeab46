#!/usr/bin/env python3
"""Makes the files bench_play_lists reads: set<N>/ with N empty .jpg files.

Made from outside Wine, where this takes a second instead of minutes."""
import os
import sys

base = sys.argv[1]
for count in (5000, 10000, 20000):
    folder = os.path.join(base, "set%d" % count)
    os.makedirs(folder, exist_ok=True)
    for n in range(count):
        path = os.path.join(folder, "%s %d.jpg" % ("Photo" if n % 2 else "photo", n))
        if not os.path.exists(path):
            open(path, "wb").close()
