# shellcheck shell=bash
# Sourced first by the scripts that run wine: the script runs again with the address space laid
# out without randomisation, and so do wine, its server and every process they start. Wine as
# Debian builds it has no preloader to reserve its own ranges before anything else is mapped, so
# now and then a process of it finds its place taken and does not start ("failed to map the
# shared user data"): a console or an emulator that never ran, at random. Where the system does
# not allow the fixed layout, the script runs as it is.
if [ -z "${KOBALNCH_FIXED_LAYOUT:-}" ]; then
  export KOBALNCH_FIXED_LAYOUT=1
  if setarch "$(uname -m)" --addr-no-randomize true 2>/dev/null; then
    exec setarch "$(uname -m)" --addr-no-randomize bash "$0" "$@"
  fi
  echo "note: the address space cannot be laid out without randomisation here; wine may fail to start a process now and then" >&2
fi
