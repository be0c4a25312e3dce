// Starting a program that outlives the request: POSIX only.
#pragma once

namespace kobalnch {

// Runs `path` with `argv` and `envp` as a process of its own, detached by a double fork: the
// caller waits only for the short-lived middle process, so no zombie is left behind and the
// program runs on after the front end. The program gets default signal handling, an empty
// signal mask, a session of its own, and only the standard input, output and error, and
// `handed` as descriptor `handedAs` where `handed` is not -1. A failed start is not reported.
void SpawnDetached(const char* path, const char* const argv[], char* const envp[], int handed = -1,
                   int handedAs = 3);

}  // namespace kobalnch
