"""A FUSE file system whose folder answers "exists" to every new name, as a broken network or
FUSE file system may: its root is an empty folder that anyone may write, and every create fails
with EEXIST. Usage: exists_fs.py MOUNT"""
import errno
import stat
import sys

import fusepy


class ExistsEverywhere(fusepy.Operations):
    def getattr(self, path, fh=None):
        if path == "/":
            return {"st_mode": stat.S_IFDIR | 0o777, "st_nlink": 2}
        raise fusepy.FuseOSError(errno.ENOENT)

    def readdir(self, path, fh):
        return [".", ".."]

    def create(self, path, mode, fi=None):
        raise fusepy.FuseOSError(errno.EEXIST)

    def mknod(self, path, mode, dev):
        raise fusepy.FuseOSError(errno.EEXIST)


fusepy.FUSE(ExistsEverywhere(), sys.argv[1], foreground=True, nothreads=True, fsname="exists",
            allow_other=False)
