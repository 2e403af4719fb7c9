#!/usr/bin/env python3
"""The floor check on small trees of its own: what it lets through and what it
names. Run with the path of scripts/check_floors.py."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = None

# Files every tree starts with: one header on each floor and side.
BASE = {
    "src/platform/platform.h": "",
    "src/engine/vector.h": '#include "platform/platform.h"\n',
    "src/platform/linux/win32.h": '#include "vector.h"\n',
    "src/platform/windows/sound_windows.h": '#include "win32.h"\n#include "platform/platform.h"\n',
    "src/platform/mac/mac_files.h": '#include "win32.h"\n',
    "src/game/cell_field.h": '#include "vector.h"\n',
    "src/frontend/hud.h": '#include "cell_field.h"\n',
    "src/app/frame_update.h": '#include "hud.h"\n#include "cell_field.h"\n#include "vector.h"\n',
}


def run(extra):
    with tempfile.TemporaryDirectory() as root:
        for path, text in {**BASE, **extra}.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        faults = [line for line in done.stdout.splitlines() if not line.startswith("check_floors:")]
        return done.returncode, faults


class Floors(unittest.TestCase):
    def test_cases(self):
        cases = [
            ("includes down and across its own floor", {
                "src/game/hub.cpp": '#include "hub.h"\n#include "cell_field.h"\n#include <GL/gl.h>\n',
                "src/game/hub.h": '#include "vector.h"\n',
                "src/app/main.cpp": '#include "frame_update.h"\n#include "../game/hub.h"\n',
                "src/engine/a.cpp": '#include "not_ours.h"\n',
            }, []),
            ("the engine reaches up", {
                "src/engine/archive.cpp": '#include "vector.h"\n  #  include "frame_update.h" // quit\n',
            }, ['src/engine/archive.cpp:2: includes "frame_update.h" (src/app/frame_update.h), '
                'from the app floor above its own engine floor']),
            ("the world reaches the HUD by a relative path", {
                "src/game/hub.cpp": '#include "../frontend/hud.h"\n',
            }, ['src/game/hub.cpp:1: includes "../frontend/hud.h" (src/frontend/hud.h), '
                'from the frontend floor above its own game floor']),
            ("shared code uses a side's header", {
                "src/game/clock.cpp": '#include "win32.h"\n',
                "src/engine/sound.cpp": '#include "platform/windows/sound_windows.h"\n',
            }, ['src/engine/sound.cpp:1: includes "platform/windows/sound_windows.h" '
                '(src/platform/windows/sound_windows.h), from the platform sides floor above its own engine floor',
                'src/game/clock.cpp:1: includes "win32.h" (src/platform/linux/win32.h), '
                "a platform side's header in shared code: use platform/platform.h"]),
            ("the sides include each other", {
                "src/platform/mac/platform_mac.cpp": '#include "sound_windows.h"\n#include "win32.h"\n',
                "src/platform/linux/quicktime.cpp": '#include "mac_files.h"\n',
            }, ['src/platform/linux/quicktime.cpp:1: includes "mac_files.h" (src/platform/mac/mac_files.h), '
                'from another platform side',
                'src/platform/mac/platform_mac.cpp:1: includes "sound_windows.h" '
                '(src/platform/windows/sound_windows.h), from another platform side']),
            ("a name held twice, a file on no floor", {
                "src/frontend/cell_field.h": "",  # found beside hud.h, ambiguous elsewhere
                "src/tools/x.cpp": "",
            }, ['src/app/frame_update.h:2: includes "cell_field.h", '
                'a name held by src/frontend/cell_field.h and src/game/cell_field.h',
                'src/tools/x.cpp: is on no floor']),
        ]
        for what, files, expected in cases:
            with self.subTest(what):
                status, faults = run(files)
                self.assertEqual(faults, expected)
                self.assertEqual(status, 1 if expected else 0)


if __name__ == "__main__":
    CHECK = sys.argv.pop(1)
    unittest.main()
