// How hard a new file looks for a name of its own.
#pragma once

namespace kobalnch {

// How many taken names a new file (a batch file written anew, a private copy of one) passes
// over before its folder is taken to refuse it: a folder that answers "exists" to every name (a
// broken network or FUSE file system) must not hold the caller for ever.
inline constexpr int kNameAttempts = 100;

}  // namespace kobalnch
