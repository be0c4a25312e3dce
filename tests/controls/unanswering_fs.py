"""A FUSE file system that never answers: every request but the mount's own handshake waits
for ever, as a network mount does whose server has gone away. Usage: unanswering_fs.py MOUNT"""
import sys
import threading

import fusepy


class Unanswering(fusepy.Operations):
    def __init__(self):
        self.never = threading.Event()

    def __call__(self, operation, *arguments):
        if operation in ("init", "destroy"):
            return super().__call__(operation, *arguments)
        self.never.wait()
        raise fusepy.FuseOSError(5)  # not reached


fusepy.FUSE(Unanswering(), sys.argv[1], foreground=True, nothreads=False, fsname="stuckserver")
