#!/bin/sh
# Writes a help2man include file with the --help of every quillon-cli subcommand, so that the man page
# holds the whole command line and not only the list of subcommands.
#   command-details.sh QUILLON_CLI OUTPUT
set -eu
cli=$1
out=$2
{
  echo "[SUBCOMMANDS IN DETAIL]"
  for command in $("$cli" --help | sed -n 's/^  \([a-z0-9][a-z0-9-]*\).*/\1/p'); do
    echo ".SS $command"
    echo ".nf"
    # Backslashes and leading dots would be read as roff.
    "$cli" "$command" --help | sed -e 's/\\/\\e/g' -e "s/^\([.']\)/\\\\\&\1/"
    echo ".fi"
  done
} >"$out"
