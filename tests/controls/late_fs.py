"""A small FUSE file system that answers late, as a network volume does: with "stop FLAG", every
request waits for as long as the file FLAG exists (a server that has gone, and comes back when
FLAG is removed); with "slow SECONDS", every request is answered after SECONDS.
It holds /game.pce and the folders /games and /games/deep, each with a game.pce.
With "uncached" after them, the kernel keeps no attributes or names of it, so that every look
at it asks the server.
Usage: late_fs.py MOUNT stop FLAG [uncached] | late_fs.py MOUNT slow SECONDS [uncached]"""
import errno
import os
import stat
import sys
import time

import fusepy

FOLDERS = {"/": ["games", "game.pce"], "/games": ["deep", "game.pce"], "/games/deep": ["game.pce"]}
FILES = {"/game.pce", "/games/game.pce", "/games/deep/game.pce"}


class Late(fusepy.Operations):
    def __init__(self, mode, argument):
        self.mode = mode
        self.argument = argument

    def __call__(self, operation, *arguments):
        if operation not in ("init", "destroy"):
            if self.mode == "stop":
                while os.path.exists(self.argument):
                    time.sleep(0.02)
            else:
                time.sleep(float(self.argument))
        return super().__call__(operation, *arguments)

    def getattr(self, path, fh=None):
        if path in FOLDERS:
            return {"st_mode": stat.S_IFDIR | 0o755, "st_nlink": 2}
        if path in FILES:
            return {"st_mode": stat.S_IFREG | 0o644, "st_nlink": 1, "st_size": 4}
        raise fusepy.FuseOSError(errno.ENOENT)

    def readdir(self, path, fh):
        return [".", ".."] + FOLDERS[path]

    def access(self, path, amode):
        return 0


uncached = {"attr_timeout": 0, "entry_timeout": 0} if sys.argv[4:5] == ["uncached"] else {}
fusepy.FUSE(Late(sys.argv[2], sys.argv[3]), sys.argv[1], foreground=True, nothreads=False,
            fsname="lateserver", **uncached)
