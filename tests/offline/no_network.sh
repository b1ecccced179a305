#!/bin/sh
# The game never waits on a network: the built program calls no function that
# opens a socket, connects or looks a name up. Any network code linked in, a
# library's included, would have to call one of these, so this fails naming
# the calls it finds. Skipped (77) where binutils' nm is missing.
#   no_network.sh PROGRAM
set -eu
program=$1
command -v nm >/dev/null 2>&1 || { echo "SKIPPED: nm (binutils) is not installed"; exit 77; }
calls=$(nm -D --undefined-only "$program" | awk '{print $NF}' | sed 's/@.*//' |
  grep -xE 'socket|connect|accept|bind|listen|send|sendto|sendmsg|recv|recvfrom|recvmsg|getaddrinfo|getnameinfo|gethostbyname2?(_r)?|gethostbyaddr(_r)?|res_n?query|curl_[a-z_]+|SSL_[A-Za-z_]+' |
  sort -u | tr '\n' ' ')
if [ -n "$calls" ]; then
  echo "FAILED: $program calls the network: $calls"
  exit 1
fi
echo "PASSED: $program calls no socket, connection or name look-up"
