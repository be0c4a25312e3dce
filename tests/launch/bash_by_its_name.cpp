// Put in the place of /bin/sh, runs bash under its own name, so that bash is not in its sh mode
// and reads what bash alone reads (BASH_ENV) when the environment still holds it.
#include <unistd.h>

int main(int, char** argv) {
  argv[0] = const_cast<char*>("bash");
  ::execv("/bin/bash", argv);
  return 127;
}
